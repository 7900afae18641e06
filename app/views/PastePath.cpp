#include "views/PastePath.h"

#include <algorithm>
#include <memory>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStringDecoder>
#include <QSysInfo>
#include <QValidator>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

namespace {

const QString kCompoundText = QStringLiteral("COMPOUND_TEXT");

// The charset a text/plain format names ("utf-8" where it names none);
// nothing for any other format.
std::optional<QString> PlainTextCharset(const QString& format) {
  const QList<QStringView> parts = QStringView(format).split(u';');
  if (parts.front().trimmed().compare(u"text/plain", Qt::CaseInsensitive) != 0) return std::nullopt;
  for (QStringView part : parts.mid(1)) {
    const qsizetype eq = part.indexOf(u'=');
    if (eq < 0 || part.left(eq).trimmed().compare(u"charset", Qt::CaseInsensitive) != 0) continue;
    QStringView name = part.mid(eq + 1).trimmed();
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"')) name = name.mid(1, name.size() - 2);
    return name.toString();
  }
  return QStringLiteral("utf-8");
}

// A decoder of the charset another program names, invalid for one that
// cannot be decoded here ("locale" names no charset of the data's own).
// Bytes that cannot be decoded, a character cut off at the end among them,
// each become the replacement character U+FFFD: Qt's decoders of other
// charsets keep a cut-off character back for bytes that never come, the
// UTF-16 one drops an odd last byte, the UTF-32 one makes surrogates of a
// code beyond Unicode, and ICU puts U+001A for some bad bytes.
class TCharsetDecoder {
 public:
  explicit TCharsetDecoder(const QString& charset) {
    const QByteArray name = charset.toLatin1();
    if (const std::optional<QStringConverter::Encoding> qt = QStringConverter::encodingForName(name.constData())) {
      if (*qt != QStringConverter::System) qt_ = qt;
      return;
    }
    UErrorCode error = U_ZERO_ERROR;
    icu_.reset(ucnv_open(name.constData(), &error));
    if (U_SUCCESS(error)) ucnv_setToUCallBack(icu_.get(), ToReplacement, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error)) icu_.reset();
  }

  bool IsValid() const { return qt_ || icu_; }

  QString Decode(QByteArrayView bytes) const {
    if (icu_) return FromIcu(bytes);
    switch (*qt_) {
      case QStringConverter::Utf32:
      case QStringConverter::Utf32LE:
      case QStringConverter::Utf32BE:
        return FromUtf32(bytes);
      default:
        break;
    }
    const bool utf16 = *qt_ == QStringConverter::Utf16 || *qt_ == QStringConverter::Utf16LE ||
                       *qt_ == QStringConverter::Utf16BE;
    if (!utf16 || bytes.size() % 2 == 0) return QStringDecoder(*qt_, QStringConverter::Flag::Stateless).decode(bytes);
    return QStringDecoder(*qt_, QStringConverter::Flag::Stateless).decode(bytes.chopped(1)) +
           QChar::ReplacementCharacter;
  }

 private:
  static void ToReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                            UConverterCallbackReason reason, UErrorCode* error) {
    if (reason > UCNV_IRREGULAR) return;  // a reset, close or clone: nothing to write
    *error = U_ZERO_ERROR;
    const UChar replacement = QChar::ReplacementCharacter;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
  }

  QString FromIcu(QByteArrayView bytes) const {
    ucnv_resetToUnicode(icu_.get());
    QString text;
    const char* from = bytes.data();
    const char* const end = from + bytes.size();
    UErrorCode error = U_BUFFER_OVERFLOW_ERROR;
    for (qsizetype room = 2 * bytes.size() + 16; error == U_BUFFER_OVERFLOW_ERROR; room *= 2) {
      const qsizetype done = text.size();
      text.resize(done + room);
      auto* to = reinterpret_cast<UChar*>(text.data() + done);
      auto* const start = to;
      error = U_ZERO_ERROR;
      // Flushed: a character cut off at the end goes to the callback too.
      ucnv_toUnicode(icu_.get(), &to, to + room, &from, end, nullptr, true, &error);
      text.resize(done + (to - start));
    }
    return U_FAILURE(error) ? QString(QChar::ReplacementCharacter) : text;
  }

  // In the order a byte order mark gives, else the one Qt's decoder takes.
  QString FromUtf32(QByteArrayView bytes) const {
    bool big = *qt_ == QStringConverter::Utf32BE ||
               (*qt_ == QStringConverter::Utf32 && QSysInfo::ByteOrder == QSysInfo::BigEndian);
    if (bytes.startsWith(QByteArrayView("\0\0\xfe\xff", 4))) {
      big = true;
      bytes = bytes.sliced(4);
    } else if (bytes.startsWith(QByteArrayView("\xff\xfe\0\0", 4))) {
      big = false;
      bytes = bytes.sliced(4);
    }
    QString text;
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4) {
      const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i);
      const char32_t code = big ? char32_t(b[0]) << 24 | char32_t(b[1]) << 16 | char32_t(b[2]) << 8 | b[3]
                                : char32_t(b[3]) << 24 | char32_t(b[2]) << 16 | char32_t(b[1]) << 8 | b[0];
      if (code > 0x10FFFF || QChar::isSurrogate(code)) text += QChar::ReplacementCharacter;
      else text += QString::fromUcs4(&code, 1);
    }
    if (bytes.size() % 4 != 0) text += QChar::ReplacementCharacter;
    return text;
  }

  struct TClose {
    void operator()(UConverter* c) const { ucnv_close(c); }
  };
  std::optional<QStringConverter::Encoding> qt_;
  std::unique_ptr<UConverter, TClose> icu_;
};

// The UTF-16 and UTF-32 decoders pass on a surrogate that pairs with
// nothing; a field would keep half a character. It becomes a replacement
// character, as any other code that cannot be decoded does.
QString WithoutLoneSurrogates(QString text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      text[i] = QChar::ReplacementCharacter;
    }
  }
  return text;
}

// The forms QMimeData::text() reads.
bool QtReadsText(const QStringList& formats) {
  return formats.contains(QStringLiteral("text/plain")) || formats.contains(QStringLiteral("text/plain;charset=utf-8"));
}

// X's compound text in the forms read here: Latin-1, as it starts and as
// its escapes choose it again, UTF-8 segments, and direction marks, which
// are dropped. Nothing for text in any other character set.
std::optional<QString> FromCompoundText(QByteArrayView bytes) {
  QString text;
  const auto at = [&](qsizetype i, QByteArrayView what) { return i <= bytes.size() && bytes.sliced(i).startsWith(what); };
  for (qsizetype i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1B) {
      if (at(i, "\x1b(B") || at(i, "\x1b-A")) {
        i += 3;
      } else if (at(i, "\x1b%G")) {
        const qsizetype end = bytes.indexOf(QByteArrayView("\x1b%@"), i + 3);
        const qsizetype stop = end < 0 ? bytes.size() : end;
        text += QString::fromUtf8(bytes.sliced(i + 3, stop - i - 3));
        i = end < 0 ? stop : stop + 3;
      } else {
        return std::nullopt;
      }
    } else if (c == 0x9B) {
      if (at(i + 1, "]")) i += 2;
      else if (at(i + 1, "1]") || at(i + 1, "2]")) i += 3;
      else return std::nullopt;
    } else if ((c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c < 0xA0)) {
      return std::nullopt;
    } else {
      text += QChar(c);
      ++i;
    }
  }
  return text;
}

}  // namespace

namespace {

QString DecodedText(const QMimeData* source) {
  const QStringList formats = source->formats();
  if (QtReadsText(formats)) return source->text();
  for (const QString& format : formats) {
    const std::optional<QString> charset = PlainTextCharset(format);
    if (!charset) continue;
    if (const TCharsetDecoder decoder(*charset); decoder.IsValid()) return decoder.Decode(source->data(format));
  }
  if (formats.contains(kCompoundText)) return FromCompoundText(source->data(kCompoundText)).value_or(QString());
  return QString();
}

}  // namespace

QString PastedText(const QMimeData* source) {
  return source ? WithoutLoneSurrogates(DecodedText(source)) : QString();
}

std::optional<QClipboard::Mode> PasteSource(const QEvent* e) {
  const bool selection = QGuiApplication::clipboard()->supportsSelection();
  if (e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<const QKeyEvent*>(e);
    if (!k->matches(QKeySequence::Paste)) return std::nullopt;
    if (selection && k->keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Insert))
      return QClipboard::Selection;
    return QClipboard::Clipboard;
  }
  if (e->type() == QEvent::MouseButtonRelease && static_cast<const QMouseEvent*>(e)->button() == Qt::MiddleButton &&
      selection)
    return QClipboard::Selection;
  return std::nullopt;
}

namespace {

bool judgingDrop = false;
const QString* brought = nullptr;

// Tells the edit's validator what a paste or drop brings while it judges.
class TBringing {
 public:
  explicit TBringing(const QString& text) { brought = &text; }
  ~TBringing() { brought = nullptr; }
  TBringing(const TBringing&) = delete;
  TBringing& operator=(const TBringing&) = delete;
};

// What a validator that fits a paste lets in of `text` beside `kept`.
QString FittedBeside(const QLineEdit* edit, const QString& text, QStringView kept) {
  const auto* fitter = dynamic_cast<const TPasteFitter*>(edit->validator());
  return fitter ? fitter->Fitted(text, kept) : text;
}

// How much of `text` went in at `from`, seen in what the edit holds now:
// whole only where the edit keeps every character as it is.
TPasted Taken(const QLineEdit* edit, const QString& before, qsizetype from, qsizetype to, const QString& text,
              const QString& after) {
  if (after == before.left(from) + text + before.mid(to)) {
    const auto* fitter = dynamic_cast<const TPasteFitter*>(edit->validator());
    return !fitter || fitter->KeepsAsIs(text) ? TPasted::Whole : TPasted::Part;
  }
  return after == before ? TPasted::Nothing : TPasted::Part;
}

}  // namespace

TPasted PasteInto(QLineEdit* edit, const QString& text) {
  const QString before = edit->text();
  const bool selected = edit->hasSelectedText();
  const int from = selected ? edit->selectionStart() : edit->cursorPosition();
  const int to = selected ? edit->selectionEnd() : from;
  const QString fitted = FittedBeside(edit, text, QString(before.left(from) + before.mid(to)));
  if (fitted.isEmpty()) return TPasted::Nothing;
  // Moving the caret away and back ends the undo step of what was typed
  // before, as QLineEdit's own paste does; after the insert, it ends the
  // paste's own step, so the keys typed next make one of theirs.
  const auto separate = [edit] {
    const int caret = edit->cursorPosition();
    edit->setCursorPosition(caret ? 0 : static_cast<int>(edit->text().size()));
    edit->setCursorPosition(caret);
  };
  if (!selected) separate();
  {
    const TBringing bringing(fitted);
    edit->insert(fitted);
  }
  separate();
  return Taken(edit, before, from, to, text, edit->text());
}

TPasted DropOutcome(const QLineEdit* edit, const QString& text, int at) {
  const QString before = edit->text();
  at = std::clamp(at, 0, static_cast<int>(before.size()));
  const QString fitted = FittedBeside(edit, text, before);
  if (fitted.isEmpty()) return TPasted::Nothing;
  // As QLineEdit inserts: no further than its length in UTF-16 units, then
  // past its validator, which may refuse the text or change it.
  QString after = before;
  const qsizetype room = std::max<qsizetype>(0, edit->maxLength() - before.size());
  after.insert(at, QStringView(fitted).left(room));
  if (const QValidator* validator = edit->validator()) {
    int caret = at + static_cast<int>(std::min(room, fitted.size()));
    judgingDrop = true;
    const TBringing bringing(fitted);
    const QValidator::State state = validator->validate(after, caret);
    judgingDrop = false;
    if (state == QValidator::Invalid) return TPasted::Nothing;
  }
  return Taken(edit, before, at, at, text, after);
}

Qt::DropAction DropAnswer(TPasted pasted, Qt::DropAction proposed, Qt::DropActions possible) {
  switch (pasted) {
    case TPasted::Whole:
      return proposed;
    case TPasted::Part:
      return possible.testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::IgnoreAction;
    case TPasted::Nothing:
      break;
  }
  return Qt::IgnoreAction;
}

bool JudgingDrop() { return judgingDrop; }

const QString* BroughtText() { return brought; }

namespace {

// The line edit a widget's keys go to: a spin box passes its own to the
// one inside.
QLineEdit* LineEditOf(QObject* o) {
  if (auto* edit = qobject_cast<QLineEdit*>(o)) return edit;
  if (qobject_cast<QAbstractSpinBox*>(o)) return o->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  return nullptr;
}

QLineEdit* Editable(QLineEdit* edit) { return edit && !edit->isReadOnly() ? edit : nullptr; }

// The one read of a paste's source. The middle button pastes at the caret
// its press put there, so its selection goes first; data without text keeps
// the selection as well.
void PasteFrom(QLineEdit* edit, QClipboard::Mode mode, bool deselect = false) {
  const QString text = PastedText(QGuiApplication::clipboard()->mimeData(mode));
  if (text.isEmpty()) return;
  if (deselect) edit->deselect();
  PasteInto(edit, text);
}

class TPasteGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
        return Paste(e, LineEditOf(watched));
      case QEvent::MouseButtonRelease:
        return Paste(e, qobject_cast<QLineEdit*>(watched));
      case QEvent::DragEnter:
      case QEvent::DragMove:
        return DragOver(qobject_cast<QLineEdit*>(watched), static_cast<QDragMoveEvent*>(e));
      case QEvent::DragLeave:
        DragLeft(watched);
        return false;
      case QEvent::Drop:
        return Drop(qobject_cast<QLineEdit*>(watched), static_cast<QDropEvent*>(e));
      case QEvent::ContextMenu:
        menuAsked_.start();
        return false;
      case QEvent::Show:
        MenuShown(watched);
        return false;
      default:
        return false;
    }
  }

 private:
  // A paste key or the middle button: the source is read once, and data
  // without text changes nothing (the line edit itself would delete its
  // selection, and take a list of files as text).
  static bool Paste(QEvent* e, QLineEdit* edit) {
    if (!Editable(edit)) return false;
    const std::optional<QClipboard::Mode> source = PasteSource(e);
    if (!source) return false;
    PasteFrom(edit, *source, e->type() == QEvent::MouseButtonRelease);
    return true;
  }

  // A drag from elsewhere is answered while it moves, from the text its
  // drop would bring, read once as it enters the edit: another program
  // takes its text away when told "move", before it drops. A drag of the
  // edit's own text is the edit's.
  bool DragOver(QLineEdit* edit, QDragMoveEvent* e) {
    if (!Editable(edit) || e->source() == edit) return false;
    if (e->type() == QEvent::DragEnter || dragEdit_ != edit) {
      dragEdit_ = edit;
      dragText_ = PastedText(e->mimeData());
    }
    const int at = edit->cursorPositionAt(e->position().toPoint());
    const TPasted pasted = dragText_.isEmpty() ? TPasted::Nothing : DropOutcome(edit, dragText_, at);
    const Qt::DropAction answer = DropAnswer(pasted, e->proposedAction(), e->possibleActions());
    // The edit draws its drop caret for plain text only; straight to it,
    // past this filter.
    if (answer != Qt::IgnoreAction) {
      static_cast<QObject*>(edit)->event(e);
      e->setDropAction(answer);
      e->accept();
    } else {
      QDragLeaveEvent leave;
      static_cast<QObject*>(edit)->event(&leave);
      e->ignore();
    }
    return true;
  }

  void DragLeft(QObject* watched) {
    if (watched == dragEdit_) Forget();
  }

  void Forget() {
    dragEdit_ = nullptr;
    dragText_.clear();
  }

  // The drop does what its drag was told: it puts in the text read as the
  // drag entered, as a paste does. One that brings nothing ends ignored,
  // so its source keeps the text; one cut to fit is a copy, so the part cut
  // off stays there.
  bool Drop(QLineEdit* edit, QDropEvent* e) {
    if (!Editable(edit) || e->source() == edit) return false;
    const QString text = dragEdit_ == edit ? dragText_ : PastedText(e->mimeData());
    Forget();
    // The edit's drag caret goes, as after its own drop.
    QDragLeaveEvent leave;
    static_cast<QObject*>(edit)->event(&leave);
    const int at = edit->cursorPositionAt(e->position().toPoint());
    const auto answer = [e](TPasted pasted) { return DropAnswer(pasted, e->proposedAction(), e->possibleActions()); };
    Qt::DropAction action = Qt::IgnoreAction;
    if (!text.isEmpty() && answer(DropOutcome(edit, text, at)) != Qt::IgnoreAction) {
      edit->setCursorPosition(at);
      action = answer(PasteInto(edit, text));
    }
    if (action == Qt::IgnoreAction) {
      e->ignore();
    } else {
      e->setDropAction(action);
      e->accept();
    }
    return true;
  }

  // Every line edit's own context menu (a spin box's too, built from its
  // edit's): Paste reads the clipboard as the keys do, and is offered only
  // when that brings text. Qt's own check has just read the clipboard's
  // text in the forms it reads itself (its formats are kept, once the owner
  // answered); only other forms are read again.
  void MenuShown(QObject* watched) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || menu->objectName() != QLatin1String("qt_edit_menu")) return;
    QLineEdit* edit = qobject_cast<QLineEdit*>(menu->parent());
    if (!edit) return;
    // An owner that kept Qt's check waiting has not answered: asking it
    // again would freeze the menu as long again.
    const bool silentOwner = menuAsked_.isValid() && menuAsked_.elapsed() >= kSilentOwnerMs;
    for (QAction* a : menu->actions()) {
      if (!QObject::disconnect(a, SIGNAL(triggered()), edit, SLOT(paste())) &&
          !QObject::disconnect(a, &QAction::triggered, edit, &QLineEdit::paste))
        continue;
      QObject::connect(a, &QAction::triggered, edit, [edit] {
        if (Editable(edit)) PasteFrom(edit, QClipboard::Clipboard);
      });
      const bool qtFoundText = a->isEnabled();
      bool offered = false;
      if (Editable(edit) && (qtFoundText || !silentOwner)) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        offered = data && QtReadsText(data->formats()) ? qtFoundText : !PastedText(data).isEmpty();
      }
      a->setEnabled(offered);
    }
  }

  // Far beyond the time an owner takes to answer, far below the time Qt
  // waits for one that does not.
  static constexpr qint64 kSilentOwnerMs = 2500;
  // The edit a drag from elsewhere is over, and the text its drop brings.
  QPointer<QLineEdit> dragEdit_;
  QString dragText_;
  // Since the last context menu was asked for.
  QElapsedTimer menuAsked_;
};

}  // namespace

void GuardPastes() {
  static QPointer<QObject> guard;
  if (guard) return;
  guard = new TPasteGuard(qApp);
  qApp->installEventFilter(guard);
}
