// What a paste brings into a text field, and the one way every line edit of
// the program takes it: the paste keys, the middle button, the context
// menu's Paste and a drop from elsewhere all read their source once and
// follow one rule. Data that offers text in any form pastes its text; data
// that offers none (nothing copied, the copying program gone, only an image
// or a list of files) brings nothing and changes nothing.
#pragma once

#include <optional>

#include <QClipboard>
#include <QString>

class QEvent;
class QLineEdit;
class QMimeData;

// The text of the data, decoded from its charset; empty for data without
// text, or whose text cannot be read (an unknown charset, compound text in
// a character set not read here). Bytes that cannot be decoded, a character
// cut off at the end among them, each become the replacement character
// U+FFFD. Whether Paste is offered follows it; Qt's own hasText() also
// counts a list of files, whose text it makes up.
QString PastedText(const QMimeData* source);

// Where the event asks to paste from: a paste key reads the clipboard, but
// Ctrl+Shift+Insert the selection where the system has one; the middle
// button's release reads the selection, and nothing without one. Nothing
// for any other event.
std::optional<QClipboard::Mode> PasteSource(const QEvent* e);

// A line edit's validator that takes a long paste cut to fit rather than
// refusing it whole, for a field that keeps its text in a form of its own.
class TPasteFitter {
 public:
  // What of `text` goes in beside `kept`, the text the paste leaves.
  virtual QString Fitted(const QString& text, QStringView kept) const = 0;
  // Whether the field keeps every character of `text` as it is; where it
  // does not, a drop leaves the text with its source too.
  virtual bool KeepsAsIs(QStringView text) const = 0;

 protected:
  ~TPasteFitter() = default;
};

// How much of a text went in: all of it as it is, only part of it (or all,
// but with characters the field does not keep as they are), or nothing.
enum class TPasted { Nothing, Part, Whole };

// Puts `text` in place of the edit's selection (or at its caret) as a paste
// does: one undo step of its own, cut to fit where the edit's validator is
// a TPasteFitter, refused whole where the validator refuses it. Tells how
// much went in.
TPasted PasteInto(QLineEdit* edit, const QString& text);

// How much of `text` a drop at position `at` would put in the edit, found
// without changing it: as PasteInto would, with the caret there.
TPasted DropOutcome(const QLineEdit* edit, const QString& text, int at);

// What a drop that brings `pasted` of its text answers its source, which
// takes the text away on a move: the move or copy proposed when all of it
// went in, a copy when part did, nothing when nothing did, or where the
// source does not allow a copy of a part. A drag is told the same answer
// while it moves, before the drop, and another program acts on that one.
Qt::DropAction DropAnswer(TPasted pasted, Qt::DropAction proposed, Qt::DropActions possible);

// Whether a drop is being judged rather than made: a validator then takes
// the text as the person's, and says nothing of a refusal.
bool JudgingDrop();

// The text a paste or drop brings while the edit's validator judges it;
// null for any other change (typed text, an undo, the edit's own drag).
const QString* BroughtText();

// Makes every editable line edit of the application, also those inside spin
// boxes, table cell editors and Qt's own dialogs, paste through PasteInto.
// Installed once for the application; later calls do nothing.
void GuardPastes();
