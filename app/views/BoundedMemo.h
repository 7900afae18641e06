// A description box that takes at most a number of characters from the
// person, so that what is typed there fits the file that keeps it. The files
// keep one byte for each character, so a character beyond 16 bits (two
// UTF-16 units) counts once and is never cut in half.
#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/qt/DragSafeText.h"
#include "views/PastePath.h"

// A memo: typing stops at the bound and a paste, drop or input-method text
// is cut to the room left; the field then says so in a tip at the caret. A
// drag from elsewhere is answered as it moves, from the text its drop
// brings: one cut to fit, or with characters the files do not keep as they
// are, is a copy, and one that brings nothing is refused, so what the box
// does not keep stays where it came from. A drag of the box's own text is
// Qt's at every fill: a move moves, a copy is cut to the room.
// Text the program sets (one read from a file of an earlier version may be
// longer) is shown whole: it can be shortened, not lengthened.
class TBoundedMemo : public TDragSafeText<QPlainTextEdit> {
  Q_OBJECT

 public:
  explicit TBoundedMemo(int maxLength, QWidget* parent = nullptr);

  int MaxLength() const { return maxLength_; }
  // "This field holds at most N characters."
  QString BoundText() const;
  // The text as the person sees it, lines ending in '\n'. Every other
  // character is kept: toPlainText() would turn a no-break space into a
  // blank, and a text read from a file would change where nobody typed.
  QString Text() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  // Only text goes in: data without text changes nothing.
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;

 private:
  // Whether the drag is of the box's own text: the viewport starts it.
  bool FromItself(const QDropEvent* e) const;
  // Characters that may still go in, in place of the cursor's selection.
  int Room(const QTextCursor& c) const;
  // How much of `text` goes in whole, as the files keep it, when `fitted`
  // of it does.
  static TPasted Taken(QStringView text, QStringView fitted);
  // The text cut to the room left; tells the person when it was cut.
  QString Fitted(QString text);
  // The answer to a drag over the box: nothing, a copy, or the action
  // proposed, as its drop would take the text read as it entered.
  Qt::DropAction DragAnswer(const QDropEvent* e) const;
  // Runs `typing`, as an undo step of its own when it follows a paste.
  template <class Typing>
  void OwnStepAfterPaste(Typing typing);

  const int maxLength_;
  // How much the last insertFromMimeData took.
  TPasted pasted_ = TPasted::Nothing;
  // Whether the last change of the text was a paste.
  bool pasteLast_ = false;
  // Whether a drag's data is being judged rather than the clipboard's.
  bool inDrag_ = false;
  // The text the drag over the box brings, read as it entered.
  QString dragText_;
};
