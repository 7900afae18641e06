#include "views/PastePath.h"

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
#include <QValidator>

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

// A decoder of the charset another program names; invalid for one that
// cannot be decoded here. "locale" names no charset of the data's own.
QStringDecoder Decoder(const QString& charset) {
  if (QStringConverter::encodingForName(charset.toLatin1().constData()) == QStringConverter::System) return {};
  return QStringDecoder(charset.toLatin1().constData());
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

bool OffersText(const QMimeData* source) {
  if (!source) return false;
  for (const QString& format : source->formats()) {
    if (format == kCompoundText) return true;
    if (const std::optional<QString> charset = PlainTextCharset(format); charset && Decoder(*charset).isValid())
      return true;
  }
  return false;
}

QString PastedText(const QMimeData* source) {
  if (!source) return QString();
  const QStringList formats = source->formats();
  if (QtReadsText(formats)) return source->text();
  for (const QString& format : formats) {
    const std::optional<QString> charset = PlainTextCharset(format);
    if (!charset) continue;
    if (QStringDecoder decoder = Decoder(*charset); decoder.isValid()) return decoder.decode(source->data(format));
  }
  if (formats.contains(kCompoundText)) return FromCompoundText(source->data(kCompoundText)).value_or(QString());
  return QString();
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

TPasted PasteInto(QLineEdit* edit, const QString& text) {
  const QString before = edit->text();
  const bool selected = edit->hasSelectedText();
  const int from = selected ? edit->selectionStart() : edit->cursorPosition();
  const int to = selected ? edit->selectionEnd() : from;
  const auto* fitter = dynamic_cast<const TPasteFitter*>(edit->validator());
  const QString fitted = fitter ? fitter->Fitted(text) : text;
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
  edit->insert(fitted);
  separate();
  const QString after = edit->text();
  if (after == before.left(from) + text + before.mid(to)) return TPasted::Whole;
  return after == before ? TPasted::Nothing : TPasted::Part;
}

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

  // The line edit takes a drag only when it offers exactly text/plain;
  // text with a charset is text as well.
  static bool DragOver(QLineEdit* edit, QDragMoveEvent* e) {
    if (!Editable(edit) || e->mimeData()->hasFormat(QStringLiteral("text/plain")) || !OffersText(e->mimeData()))
      return false;
    e->acceptProposedAction();
    return true;
  }

  // A drop from elsewhere is taken as a paste. One that brings nothing
  // ends ignored, so its source keeps the text; one cut to fit is a copy,
  // so the part cut off stays there. A move inside the field is the
  // edit's own.
  static bool Drop(QLineEdit* edit, QDropEvent* e) {
    if (!Editable(edit) || e->source() == edit) return false;
    // The edit's drag caret goes, as after its own drop.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(edit, &leave);
    const QString text = PastedText(e->mimeData());
    TPasted pasted = TPasted::Nothing;
    if (!text.isEmpty()) {
      edit->setCursorPosition(edit->cursorPositionAt(e->position().toPoint()));
      pasted = PasteInto(edit, text);
    }
    switch (pasted) {
      case TPasted::Nothing:
        e->ignore();
        break;
      case TPasted::Part:
        e->setDropAction(Qt::CopyAction);
        e->accept();
        break;
      case TPasted::Whole:
        e->acceptProposedAction();
        break;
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
