#include "views/BoundedMemo.h"

#include <algorithm>

#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QToolTip>

#include "views/Windows1252.h"

TBoundedMemo::TBoundedMemo(int maxLength, QWidget* parent)
    : TDragSafeText<QPlainTextEdit>(parent), maxLength_(maxLength) {
  connect(document(), &QTextDocument::contentsChange, this, [this] { pasteLast_ = false; });
}

template <class Typing>
void TBoundedMemo::OwnStepAfterPaste(Typing typing) {
  if (!pasteLast_) return typing();
  // The document adds text typed right after a paste to the paste's undo
  // step; typed in an edit block, it starts one of its own.
  QTextCursor c = textCursor();
  c.beginEditBlock();
  typing();
  c.endEditBlock();
}

QString TBoundedMemo::BoundText() const {
  return QStringLiteral("This field holds at most %1 characters.").arg(maxLength_);
}

namespace {

// The raw text marks a paragraph's end with U+2029 and keeps the line
// separator of Shift+Return; both show as line breaks. The frame marks never
// occur in a plain-text document, but would show as breaks too.
bool ShowsAsLineBreak(QChar c) {
  return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

}  // namespace

QString TBoundedMemo::Text() const {
  QString text = document()->toRawText();
  std::replace_if(text.begin(), text.end(), ShowsAsLineBreak, QLatin1Char('\n'));
  return text;
}

TPasted TBoundedMemo::Taken(QStringView text, QStringView fitted) {
  if (fitted.isEmpty()) return TPasted::Nothing;
  if (fitted.size() < text.size()) return TPasted::Part;
  // A line break of any kind is kept as one.
  const bool kept = std::all_of(text.begin(), text.end(),
                                [](QChar c) { return ShowsAsLineBreak(c) || InWindows1252(QStringView(&c, 1)); });
  return kept ? TPasted::Whole : TPasted::Part;
}

bool TBoundedMemo::FromItself(const QDropEvent* e) const { return e->source() == viewport() || e->source() == this; }

int TBoundedMemo::Room(const QTextCursor& c) const {
  // Cursor positions index the raw text: one unit a paragraph break.
  const QString raw = document()->toRawText();
  const qsizetype kept = CharacterCount(QStringView(raw).left(c.selectionStart())) +
                         CharacterCount(QStringView(raw).mid(c.selectionEnd()));
  return static_cast<int>(std::max<qsizetype>(0, maxLength_ - kept));
}

QString TBoundedMemo::Fitted(QString text) {
  const int room = Room(textCursor());
  if (CharacterCount(text) <= room) return text;
  text = FirstCharacters(text, room).toString();
  QApplication::beep();
  QToolTip::showText(viewport()->mapToGlobal(cursorRect().bottomLeft()), BoundText(), this);
  return text;
}

void TBoundedMemo::keyPressEvent(QKeyEvent* e) {
  // Each paste key reads where it does in a line edit.
  if (const std::optional<QClipboard::Mode> source = PasteSource(e); source && !isReadOnly()) {
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData(*source)) insertFromMimeData(data);
    return e->accept();
  }
  const QString t = e->text();
  // Control characters (Ctrl+V and the like) are commands, not text.
  const bool inserts = !isReadOnly() && !t.isEmpty() &&
                       ((t.at(0).unicode() >= 0x20 && t.at(0).unicode() != 0x7F) || t == QLatin1String("\r") ||
                        t == QLatin1String("\n") || (t == QLatin1String("\t") && !tabChangesFocus()));
  if (inserts && Fitted(t).size() < t.size()) return e->accept();
  if (inserts) return OwnStepAfterPaste([&] { QPlainTextEdit::keyPressEvent(e); });
  QPlainTextEdit::keyPressEvent(e);
}

bool TBoundedMemo::canInsertFromMimeData(const QMimeData* source) const {
  // A drag brings the text read as it entered; the menu offers Paste only
  // when the paste would bring text.
  return inDrag_ ? !dragText_.isEmpty() : !PastedText(source).isEmpty();
}

Qt::DropAction TBoundedMemo::DragAnswer(const QDropEvent* e) const {
  // A drop goes in at its own place and replaces no selection.
  const int room = Room(QTextCursor(document()));
  const TPasted pasted = Taken(dragText_, FirstCharacters(dragText_, room));
  return DropAnswer(pasted, e->proposedAction(), e->possibleActions());
}

void TBoundedMemo::dragEnterEvent(QDragEnterEvent* e) {
  dragText_ = PastedText(e->mimeData());
  dragMoveEvent(e);
}

void TBoundedMemo::dragMoveEvent(QDragMoveEvent* e) {
  inDrag_ = true;
  if (e->type() == QEvent::DragEnter) QPlainTextEdit::dragEnterEvent(static_cast<QDragEnterEvent*>(e));
  else QPlainTextEdit::dragMoveEvent(e);
  inDrag_ = false;
  // Another program takes its text away when told "move", before it drops:
  // the answer is what the drop will do. A drag of the box's own text is
  // the box's.
  if (!e->isAccepted() || FromItself(e)) return;
  if (const Qt::DropAction answer = DragAnswer(e); answer == Qt::IgnoreAction) {
    e->ignore();
  } else {
    e->setDropAction(answer);
  }
}

void TBoundedMemo::dragLeaveEvent(QDragLeaveEvent* e) {
  dragText_.clear();
  QPlainTextEdit::dragLeaveEvent(e);
}

void TBoundedMemo::insertFromMimeData(const QMimeData* source) {
  // Never the base class's paste: Qt 6.4 ends the program there on data
  // without any format, which an empty X clipboard or selection gives.
  pasted_ = TPasted::Nothing;
  const QString text = inDrag_ ? dragText_ : PastedText(source);
  if (isReadOnly() || text.isEmpty()) return;
  const QString fitted = Fitted(text);
  if (fitted.isEmpty()) return;
  // An edit block of its own: the document would merge a bare insert with
  // the characters typed before and after it into one undo step.
  QTextCursor c = textCursor();
  c.beginEditBlock();
  c.insertText(fitted);
  c.endEditBlock();
  pasteLast_ = true;
  setTextCursor(c);
  ensureCursorVisible();
  pasted_ = Taken(text, fitted);
}

void TBoundedMemo::dropEvent(QDropEvent* e) {
  pasted_ = TPasted::Nothing;
  // A drop from elsewhere does what its drag was told.
  if (!FromItself(e) && DragAnswer(e) == Qt::IgnoreAction) {
    dragText_.clear();
    return e->ignore();
  }
  inDrag_ = true;
  QPlainTextEdit::dropEvent(e);
  inDrag_ = false;
  dragText_.clear();
  // The drop's edit block, around the paste's, ends only now.
  pasteLast_ = pasted_ != TPasted::Nothing;
  if (!e->isAccepted()) return;
  // The box's own text is kept as it was; a copy that brought nothing is
  // no copy.
  if (FromItself(e)) {
    if (pasted_ == TPasted::Nothing) e->ignore();
    return;
  }
  const Qt::DropAction answer = DropAnswer(pasted_, e->dropAction(), e->possibleActions());
  if (answer == Qt::IgnoreAction) e->ignore();
  else e->setDropAction(answer);
}

void TBoundedMemo::inputMethodEvent(QInputMethodEvent* e) {
  const QString commit = e->commitString();
  if (commit.isEmpty()) return QPlainTextEdit::inputMethodEvent(e);
  QInputMethodEvent fitted(e->preeditString(), e->attributes());
  fitted.setCommitString(Fitted(commit), e->replacementStart(), e->replacementLength());
  OwnStepAfterPaste([&] { QPlainTextEdit::inputMethodEvent(&fitted); });
}
