// Pastes into every kind of text box the program has, under a real X display
// (the offscreen platform's clipboard is never empty the way X's is): with
// nothing copied, data with no formats, only an image, only a list of
// files, or text with or without a charset, set here or by another program;
// by Ctrl+V, Shift+Insert, Ctrl+Shift+Insert, a middle click and the
// context menu's Paste. The program lives, data without text changes
// nothing, text goes in, each way reads its own source and reads it once;
// a drop a field refuses leaves its source whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QImage>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

#include "MainFixture.h"
#include "Reveal.h"
#include "platform/qt/QtPrompts.h"
#include "views/BoundedMemo.h"
#include "windows/FreeEdit.h"
#include "windows/InGlob.h"
#include "windows/MacroRec.h"
#include "windows/ManagM.h"
#include "windows/Options.h"
#include "windows/PresetWindows.h"
#include "windows/WaveGen.h"
#include "windows/dialogs/LoadInst.h"

namespace kalvora::test {
namespace {

// What a box holds before each paste, all of it selected, and the text pasted.
const QString kBefore = QStringLiteral("abc");
const QString kPasted = QStringLiteral("12");
// What the source a way does not read holds: a way that reads the wrong
// one brings it.
const QString kElsewhere = QStringLiteral("99");

// A box as the pastes reach it. Its window may close it (a table closes a
// cell editor), so it is held by guarded pointers.
struct Target {
  QPointer<QWidget> keys;   // where the paste keys and the menu key go
  QPointer<QWidget> mouse;  // where the middle click goes
  std::function<void()> reset;  // kBefore (or the number 3), all selected
  std::function<QString()> text;
};

template <class Edit>
Target TextTarget(Edit* e) {
  Reveal(e);
  return {e, e->viewport(),
          [e = QPointer<Edit>(e)] {
            if (!e) return;
            e->setPlainText(kBefore);
            e->selectAll();
          },
          [e = QPointer<Edit>(e)] { return e ? e->toPlainText() : QString(); }};
}

Target LineTarget(QLineEdit* e) {
  Reveal(e);
  return {e, e,
          [e = QPointer<QLineEdit>(e)] {
            if (!e) return;
            e->setText(kBefore);
            e->selectAll();
          },
          [e = QPointer<QLineEdit>(e)] { return e ? e->text() : QString(); }};
}

// Keys go to the spin box, the mouse to the line edit inside it.
Target SpinTarget(QSpinBox* s) {
  Reveal(s);
  return {s, s->findChild<QLineEdit*>(),
          [s = QPointer<QSpinBox>(s)] {
            if (!s) return;
            s->setValue(3);
            s->selectAll();
          },
          [s = QPointer<QSpinBox>(s)] { return s ? s->text() : QString(); }};
}

class Pastes;
using InBox = std::function<void(const Target&)>;

struct Box {
  const char* key;
  // Opens the box's window from the program and runs `fn` on the box.
  std::function<void(Pastes&, TfMain&, const InBox&)> in;
  // What the box holds after kPasted goes in by a key or the menu, by a
  // middle click (at the box's left edge); kBefore for a read-only box.
  QString keyed, middle;
  // Whether its context menu is the standard one, with Paste.
  bool pasteMenu = true;
};

// Editable text boxes paste the middle button's text at the caret (the end
// of the selection), line edits where the click is.
const QString kMemoKeyed = kPasted, kMemoMiddle = kBefore + kPasted;
const QString kLineKeyed = kPasted, kLineMiddle = kPasted + kBefore;

// Data that counts how often it is asked for the bytes of a format.
class CountingMimeData : public QMimeData {
 public:
  mutable int reads = 0;

 protected:
  QVariant retrieveData(const QString& format, QMetaType type) const override {
    ++reads;
    return QMimeData::retrieveData(format, type);
  }
};

CountingMimeData* CountedText(const QString& format) {
  auto* d = new CountingMimeData;
  d->setData(format, kPasted.toUtf8());
  return d;
}

struct Content {
  const char* key;
  std::function<QMimeData*()> make;  // null: nothing copied, or copied by `owner`
  // What another program offers (see clipboard_owner.cpp); the X server
  // then names the formats.
  const char* owner;
  bool text;
};

const Content kContents[] = {
    {"Nothing", nullptr, nullptr, false},
    {"NoFormats", [] { return new QMimeData; }, nullptr, false},
    {"OnlyAnImage",
     [] {
       auto* d = new QMimeData;
       d->setImageData(QImage(8, 8, QImage::Format_RGB32));
       return d;
     },
     nullptr, false},
    {"OnlyAListOfFiles",
     [] {
       auto* d = new QMimeData;
       d->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/song.kvi"))});
       return d;
     },
     nullptr, false},
    {"Text", [] { return CountedText(QStringLiteral("text/plain")); }, nullptr, true},
    {"TextWithCharset", [] { return CountedText(QStringLiteral("text/plain;charset=utf-8")); }, nullptr, true},
    // Another program's list of files can not be had here: Qt offers one
    // as text too.
    {"NothingFromAnotherProgram", nullptr, "none", false},
    {"ImageFromAnotherProgram", nullptr, "image", false},
    {"TextFromAnotherProgram", nullptr, "text", true},
    {"TextWithCharsetFromAnotherProgram", nullptr, "text-utf8", true},
};

// Whether this program sees what another program's data of `kind` (see
// clipboard_owner.cpp) offers, as the X server names its formats. Only
// another program's data has TARGETS; each kind differs from the one
// before it in the table, so formats this program still holds from the
// previous owner never pass for the new one's.
bool SeesOwner(const char* kind, const QMimeData* data) {
  const QStringList formats = data ? data->formats() : QStringList();
  if (!formats.contains(QStringLiteral("TARGETS"))) return false;
  const bool plain = formats.contains(QStringLiteral("text/plain"));
  const bool utf8 = formats.contains(QStringLiteral("text/plain;charset=utf-8"));
  const bool image = formats.contains(QStringLiteral("image/png"));
  const std::string k = kind;
  if (k == "text") return plain && !utf8 && !image;
  if (k == "text-utf8") return utf8 && !plain && !image;
  if (k == "image") return image && !plain && !utf8;
  return !plain && !utf8 && !image;  // "none"
}

// What this program sees of both modes, for a message.
std::string SeenFormats() {
  std::string seen;
  for (QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    seen += (mode == QClipboard::Clipboard ? "clipboard [" : "; selection [");
    seen += (data ? data->formats().join(QStringLiteral(", ")) : QStringLiteral("no data")).toStdString() + "]";
  }
  return seen;
}

// Another program that owns the clipboard and the selection while this
// lives. Ready once this program sees its data in both, not on the first
// change signal: the previous owner's exit signals a change too.
class ForeignOwner {
 public:
  // clipboard_owner with `args`; ready once `sees` holds for what this
  // program sees of each of `modes`.
  ForeignOwner(const QStringList& args, const std::function<bool(const QMimeData*)>& sees,
               std::initializer_list<QClipboard::Mode> modes = {QClipboard::Clipboard, QClipboard::Selection})
      : what_(args.join(QLatin1Char(' ')).toStdString()) {
    process_.start(QStringLiteral(KALVORA_CLIPBOARD_OWNER), args);
    if (!QTest::qWaitFor([&] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; }, 30000) ||
        process_.readLine().trimmed() != "ready") {
      failure_ = "clipboard_owner " + what_ + " never said it owns both: " + process_.readAllStandardError().toStdString();
      return;
    }
    auto seen = [&] {
      return std::all_of(modes.begin(), modes.end(),
                         [&](QClipboard::Mode mode) { return sees(QGuiApplication::clipboard()->mimeData(mode)); });
    };
    if (!QTest::qWaitFor(seen, 30000))
      failure_ = "this program never saw the data of clipboard_owner " + what_ + "; it sees " + SeenFormats();
  }
  explicit ForeignOwner(const char* kind)
      : ForeignOwner({QString::fromLatin1(kind), kPasted}, [kind](const QMimeData* d) { return SeesOwner(kind, d); }) {}
  // Gone once this program sees no other owner: the next row starts from
  // a clipboard and a selection that nobody owns or this program does.
  ~ForeignOwner() {
    process_.kill();
    process_.waitForFinished();
    auto foreign = [](QClipboard::Mode mode) {
      const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
      return data && data->formats().contains(QStringLiteral("TARGETS"));
    };
    if (!QTest::qWaitFor([&] { return !foreign(QClipboard::Clipboard) && !foreign(QClipboard::Selection); }, 30000))
      ADD_FAILURE() << "the data of clipboard_owner " << what_ << " outlived it; this program sees " << SeenFormats();
  }
  // Empty when ready; else what it waited for in vain.
  const std::string& Failure() const { return failure_; }
  QProcess& Process() { return process_; }

 private:
  std::string what_;
  QProcess process_;
  std::string failure_;
};

// Opens the box's context menu as the menu key does and clicks Paste when
// the menu offers it; whether it did. `armed` runs just before the click.
bool ClickMenuPaste(QWidget* w, const std::function<void()>& armed) {
  struct State {
    bool done = false, offered = false;
  };
  auto state = std::make_shared<State>();
  QTimer::singleShot(0, [state, armed] {
    state->done = true;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return ADD_FAILURE() << "no context menu";
    for (QAction* a : menu->actions()) {
      if (!a->text().startsWith(QLatin1String("&Paste")) || !a->isEnabled()) continue;
      state->offered = true;
      armed();
      a->trigger();
    }
    menu->close();
  });
  QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(w, &e);
  EXPECT_TRUE(QTest::qWaitFor([state] { return state->done; }, 30000)) << "waited for the context menu to show";
  QApplication::processEvents();
  return state->offered;
}

struct Way {
  const char* key;
  QClipboard::Mode mode;
  // Pastes into the box; `armed` runs just before the paste itself. For
  // the menu, whether it offered Paste.
  std::function<std::optional<bool>(const Target&, const std::function<void()>& armed)> paste;
  bool atTheClick;  // pastes where the click is rather than over the selection
  bool menu;
};

std::function<std::optional<bool>(const Target&, const std::function<void()>&)> Keys(Qt::Key key,
                                                                                   Qt::KeyboardModifiers modifiers) {
  return [=](const Target& t, const std::function<void()>& armed) -> std::optional<bool> {
    armed();
    QTest::keyClick(t.keys, key, modifiers);
    return std::nullopt;
  };
}

const Way kWays[] = {
    {"CtrlV", QClipboard::Clipboard, Keys(Qt::Key_V, Qt::ControlModifier), false, false},
    {"ShiftInsert", QClipboard::Clipboard, Keys(Qt::Key_Insert, Qt::ShiftModifier), false, false},
    {"CtrlShiftInsert", QClipboard::Selection, Keys(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier), false,
     false},
    {"MiddleClick", QClipboard::Selection,
     [](const Target& t, const std::function<void()>& armed) -> std::optional<bool> {
       armed();
       QTest::mouseClick(t.mouse, Qt::MiddleButton, {}, QPoint(2, t.mouse->height() / 2));
       return std::nullopt;
     },
     true, false},
    {"MenuPaste", QClipboard::Clipboard,
     [](const Target& t, const std::function<void()>& armed) -> std::optional<bool> {
       return ClickMenuPaste(t.keys, armed);
     },
     false, true},
};

const Way& WayOf(const std::string& key) {
  return *std::find_if(std::begin(kWays), std::end(kWays), [&](const Way& w) { return w.key == key; });
}

class Pastes : public MainTest, public ::testing::WithParamInterface<int> {
 public:
  TKalvoraWindows& Windows() { return windows_; }
  QString Folder() const { return QString::fromStdString(dir_.string()); }
};

// Runs `fn` in a dialog that a command of the main window runs, then
// leaves it without keeping anything.
template <class Dialog>
void InDialog(TfMain& main, void (TfMain::*command)(), std::function<void(Dialog&)> fn) {
  WhenShown<Dialog>([fn](Dialog& d) {
    fn(d);
    d.reject();
  });
  (main.*command)();
}

const Box kBoxes[] = {
    {"InstrumentDescription",
     [](Pastes& p, TfMain&, const InBox& fn) { fn(TextTarget(p.Windows().InGlob->memoDescription)); }, kMemoKeyed,
     kMemoMiddle},
    {"DefaultDescription",
     [](Pastes&, TfMain& main, const InBox& fn) {
       InDialog<TfOptions>(main, &TfMain::RunOptions, [&](TfOptions& o) { fn(TextTarget(o.memoDescription)); });
     },
     kMemoKeyed, kMemoMiddle},
    {"MacroRecordingDescription",
     [](Pastes&, TfMain& main, const InBox& fn) {
       InDialog<TfMacroRec>(main, &TfMain::StartRecordingCommand,
                            [&](TfMacroRec& d) { fn(TextTarget(d.memoDescription)); });
     },
     kMemoKeyed, kMemoMiddle},
    {"MacroManagerDescription",
     [](Pastes&, TfMain& main, const InBox& fn) {
       InDialog<TfManagM>(main, &TfMain::MacroManagerCommand, [&](TfManagM& m) {
         m.FillMacroList(1);
         m.ShowMacroSteps();
         fn(TextTarget(m.memoDescription));
       });
     },
     kMemoKeyed, kMemoMiddle},
    // The voice's name and repeats have a menu of the program's own.
    {"VoiceName", [](Pastes& p, TfMain&, const InBox& fn) { fn(LineTarget(p.Windows().WaveGen->ePartName)); },
     kLineKeyed, kLineMiddle, false},
    {"PresetName",
     [](Pastes&, TfMain& main, const InBox& fn) {
       TfFreeEdit w(PresetWindowHost(main));
       w.FormActivate();
       w.show();
       fn(LineTarget(w.eName));
     },
     kLineKeyed, kLineMiddle},
    {"SettingsField",
     [](Pastes&, TfMain& main, const InBox& fn) {
       InDialog<TfOptions>(main, &TfMain::RunOptions, [&](TfOptions& o) {
         o.pcOptions->setCurrentIndex(0);
         if (!o.cbAutoConvert->isChecked()) o.cbAutoConvert->click();
         fn(LineTarget(o.eAutoConvertProgram));
       });
     },
     kLineKeyed, kLineMiddle},
    {"VoiceRepeats", [](Pastes& p, TfMain&, const InBox& fn) { fn(SpinTarget(p.Windows().WaveGen->seRepeats)); },
     QStringLiteral("12"), QStringLiteral("123"), false},
    {"DefaultVoiceNameCell",
     [](Pastes&, TfMain& main, const InBox& fn) {
       InDialog<TfOptions>(main, &TfMain::RunOptions, [&](TfOptions& o) {
         o.pcOptions->setCurrentIndex(2);
         // A persistent editor: the table closes an ordinary one when its
         // window loses the focus, which a busy display may do at any time.
         QTableWidgetItem* cell = o.sgVoiceNames->item(4, 1);
         o.sgVoiceNames->setCurrentItem(cell);
         o.sgVoiceNames->openPersistentEditor(cell);
         auto* editor = qobject_cast<QLineEdit*>(o.sgVoiceNames->indexWidget(o.sgVoiceNames->model()->index(4, 1)));
         if (editor) fn(LineTarget(editor));
         else ADD_FAILURE() << "no cell editor";
         o.sgVoiceNames->closePersistentEditor(cell);
       });
     },
     kLineKeyed, kLineMiddle},
    // Qt's own dialog, in an empty folder so that no name completes.
    {"FileDialogName",
     [](Pastes& p, TfMain& main, const InBox& fn) {
       QFileDialog d(&main, QString(), p.Folder());
       d.setOption(QFileDialog::DontUseNativeDialog);
       d.setAcceptMode(QFileDialog::AcceptSave);
       d.show();
       auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
       if (name) fn(LineTarget(name));
       else ADD_FAILURE() << "no name field";
     },
     kLineKeyed, kLineMiddle},
    {"LoadedFileDescription",
     [](Pastes&, TfMain& main, const InBox& fn) {
       InDialog<TfLoadInst>(main, &TfMain::LoadInstrumentCommand,
                            [&](TfLoadInst& d) { fn(TextTarget(d.mDescription)); });
     },
     kBefore, kBefore, false},
    {"Help",
     [](Pastes&, TfMain&, const InBox& fn) {
       kalvora::platform::QtHelp help("/nonexistent/kalvora.hlp");
       help.showContents();
       for (QWidget* w : QApplication::topLevelWidgets())
         if (auto* browser = qobject_cast<QTextBrowser*>(w); browser && browser->isVisible()) return fn(TextTarget(browser));
       ADD_FAILURE() << "no help window";
     },
     kBefore, kBefore, false},
};

const Box& BoxOf(const std::string& key) {
  return *std::find_if(std::begin(kBoxes), std::end(kBoxes), [&](const Box& b) { return b.key == key; });
}

TEST_P(Pastes, WithoutTextChangeNothingAndTextGoesIn) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under an X display (xvfb-run)";
  ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
  const Box& box = kBoxes[GetParam()];
  const bool editable = box.keyed != kBefore;  // a read-only box keeps what it holds
  TfMain& main = Start();
  box.in(*this, main, [&](const Target& t) {
    ASSERT_TRUE(t.mouse) << "no widget takes the middle click";
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const Content& content : kContents) {
      std::unique_ptr<ForeignOwner> owner;
      if (content.owner) {
        owner = std::make_unique<ForeignOwner>(content.owner);
        if (!owner->Failure().empty()) {
          ADD_FAILURE() << content.key << ": " << owner->Failure();
          continue;
        }
      }
      for (const Way& way : kWays) {
        SCOPED_TRACE(std::string(content.key) + " by " + way.key);
        ASSERT_TRUE(t.keys && t.mouse) << "the box closed before this paste";
        t.reset();
        const QString before = t.text();
        main.SetInstrumentUpToDate(true);
        QMimeData* data = content.make ? content.make() : nullptr;
        if (!content.owner) {
          if (data) clipboard->setMimeData(data, way.mode);
          else clipboard->clear(way.mode);
          clipboard->setText(kElsewhere, way.mode == QClipboard::Clipboard ? QClipboard::Selection
                                                                          : QClipboard::Clipboard);
        }
        auto* counted = dynamic_cast<CountingMimeData*>(data);
        const std::optional<bool> offered = way.paste(t, [counted] {
          if (counted) counted->reads = 0;
        });
        const bool pastes = !way.menu || box.pasteMenu;
        if (content.text && pastes) {
          EXPECT_EQ(t.text(), way.atTheClick ? box.middle : box.keyed);
        } else {
          EXPECT_EQ(t.text(), before);
          EXPECT_TRUE(main.IsInstrumentUpToDate());
        }
        if (offered) {
          EXPECT_EQ(*offered, editable && box.pasteMenu && content.text) << "the menu's Paste";
        }
        // The paste reads what one text() of the data reads, no more.
        if (counted && editable && pastes) {
          std::unique_ptr<QMimeData> fresh(content.make());
          fresh->text();
          EXPECT_EQ(counted->reads, static_cast<CountingMimeData*>(fresh.get())->reads);
        }
      }
    }
  });
  main.SetInstrumentUpToDate(true);
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfBox, Pastes, ::testing::Range(0, static_cast<int>(std::size(kBoxes))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kBoxes[info.param].key); });

// With little room left in a name, each way pastes from its own source and
// cuts what it read: the selection is not the clipboard.
TEST_F(Pastes, EachWayCutsWhatItReadsToFit) {
  const struct {
    const char* way;
    QString selection;
    QString added;
  } cases[] = {
      {"CtrlShiftInsert", "sel", "sel"},
      {"CtrlShiftInsert", "SELECTIONTEXT", "SELEC"},
      {"MiddleClick", "sel", "sel"},
      {"MiddleClick", "SELECTIONTEXT", "SELEC"},
      {"CtrlV", "sel", "CLIPB"},
      {"ShiftInsert", "sel", "CLIPB"},
  };
  TfMain& main = Start();
  QLineEdit* name = Windows().WaveGen->ePartName;
  const QString before(static_cast<int>(TVoice::kMaxName) - 5, QLatin1Char('a'));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.way) + " of " + c.selection.toStdString());
    name->setText(before);
    name->setCursorPosition(0);  // where the middle click at the left edge puts it too
    QGuiApplication::clipboard()->setText(QStringLiteral("CLIPBOARDTEXT"));
    QGuiApplication::clipboard()->setText(c.selection, QClipboard::Selection);
    WayOf(c.way).paste(LineTarget(name), [] {});
    EXPECT_EQ(name->text(), c.added + before);
  }
  main.SetInstrumentUpToDate(true);
}

// A paste is one undo step of its own, by every way and in every kind of
// box: the first Ctrl+Z takes back only the keys typed after it, the
// second only the paste, and the keys typed before it stay.
TEST_F(Pastes, EachPasteIsOneUndoStep) {
  const Box* boxes[] = {&BoxOf("VoiceName"), &BoxOf("PresetName"), &BoxOf("InstrumentDescription")};
  // A drop from another program, as the box sees it.
  auto drop = [](const Target& t) {
    QMimeData data;
    data.setText(kPasted);
    const QPoint at(t.mouse->width() - 2, t.mouse->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.mouse, &enter);
    QDropEvent e(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.mouse, &e);
  };
  TfMain& main = Start();
  for (const Box* box : boxes) {
    box->in(*this, main, [&](const Target& t) {
      ASSERT_TRUE(t.keys && t.mouse) << "no box";
      for (int way = 0; way <= static_cast<int>(std::size(kWays)); ++way) {
        const bool dropped = way == static_cast<int>(std::size(kWays));
        if (!dropped && kWays[way].menu && !box->pasteMenu) continue;
        SCOPED_TRACE(std::string(box->key) + " by " + (dropped ? "Drop" : kWays[way].key));
        t.reset();
        QTest::keyClick(t.keys, Qt::Key_Backspace);
        QTest::keyClicks(t.keys, QStringLiteral("cd"));
        QGuiApplication::clipboard()->setText(kPasted);
        QGuiApplication::clipboard()->setText(kPasted, QClipboard::Selection);
        if (dropped) drop(t);
        else kWays[way].paste(t, [] {});
        const QString pasted = t.text();
        ASSERT_TRUE(pasted.size() == 4 && pasted.contains(kPasted) && QString(pasted).remove(kPasted) == QLatin1String("cd"))
            << "pasted: " << t.text().toStdString();
        QTest::keyClick(t.keys, Qt::Key_W, Qt::ShiftModifier);
        QTest::keyClick(t.keys, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(t.text().toStdString(), pasted.toStdString()) << "the first undo takes back the W alone";
        QTest::keyClick(t.keys, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(t.text().toStdString(), "cd") << "the second undo takes back the paste alone";
      }
    });
  }
  main.SetInstrumentUpToDate(true);
}

// Text another program offers only in another charset, or as X's compound
// text, pastes decoded by the keys and by the menu; text that cannot be read
// is no text: nothing pastes and the menu does not offer Paste.
TEST_F(Pastes, TextInAnyCharsetThatCanBeReadPastesDecoded) {
  const struct {
    const char* what;
    QString format;
    QByteArray bytes;
    QString text;  // empty: cannot be read
  } cases[] = {
      {"Latin-1", "text/plain;charset=ISO-8859-1", "caf\xe9", QString::fromUtf8("caf\u00e9")},
      {"Windows-1252", "text/plain;charset=windows-1252", "\x93q\x94 \x80", QString::fromUtf8("\u201cq\u201d \u20ac")},
      {"UTF-16 with a byte order mark", "text/plain;charset=utf-16", QByteArray("\xff\xfe" "c\0a\0f\0\xe9\0", 10),
       QString::fromUtf8("caf\u00e9")},
      {"UTF-8 named in capitals and quoted", "text/plain; charset=\"UTF-8\"", "caf\xc3\xa9",
       QString::fromUtf8("caf\u00e9")},
      {"a charset nobody knows", "text/plain;charset=x-no-such-charset", "cafe", ""},
      {"compound text in Latin-1", "COMPOUND_TEXT", "caf\xe9", QString::fromUtf8("caf\u00e9")},
      {"compound text with a UTF-8 segment", "COMPOUND_TEXT", "a\x1b%G\xe2\x82\xac\x1b%@b",
       QString::fromUtf8("a\u20acb")},
      {"compound text in a character set not read here", "COMPOUND_TEXT", "\x1b$(B\x30\x21", ""},
  };
  TfMain& main = Start();
  for (const char* key : {"VoiceName", "PresetName", "InstrumentDescription"}) {
    const Box& box = BoxOf(key);
    box.in(*this, main, [&](const Target& t) {
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(key) + ", " + c.what);
        ForeignOwner owner({QStringLiteral("raw"), c.format, QString::fromLatin1(c.bytes.toHex())},
                           [&](const QMimeData* d) {
                             return d && d->formats().contains(c.format) && d->formats().contains("TARGETS");
                           });
        ASSERT_EQ(owner.Failure(), "");
        const QString after = c.text.isEmpty() ? kBefore : c.text;
        t.reset();
        QTest::keyClick(t.keys, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(t.text().toStdString(), after.toStdString()) << "by Ctrl+V";
        if (!box.pasteMenu) continue;
        t.reset();
        EXPECT_EQ(ClickMenuPaste(t.keys, [] {}), !c.text.isEmpty()) << "the menu's Paste";
        EXPECT_EQ(t.text().toStdString(), after.toStdString()) << "by the menu";
      }
    });
  }
  main.SetInstrumentUpToDate(true);
}

// Reads the owner's output up to an answer to a request for the selection,
// which the X server sends after every request made before: how often the
// clipboard's owner has been asked in all.
int AskedSoFar(ForeignOwner& owner, QByteArray& output) {
  const int answered = static_cast<int>(output.count("answered"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection), kPasted);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        output += owner.Process().readAllStandardOutput();
        return output.count("answered") > answered;
      },
      30000))
      << "the owner never told of the request for the selection";
  return static_cast<int>(output.count("asked"));
}

// An owner that never answers keeps a menu waiting for as long as Qt's own
// check of the clipboard makes it wait; the menu does not ask it again.
TEST_F(Pastes, TheMenuAsksASilentOwnerNoMoreThanQtDoes) {
  TfMain& main = Start();
  for (const char* key : {"PresetName", "InstrumentDescription"}) {
    BoxOf(key).in(*this, main, [&](const Target& t) {
      SCOPED_TRACE(key);
      ForeignOwner owner({QStringLiteral("silent"), kPasted},
                         [](const QMimeData* d) { return SeesOwner("text", d); }, {QClipboard::Selection});
      ASSERT_EQ(owner.Failure(), "");
      QByteArray output;
      const int before = AskedSoFar(owner, output);
      // Qt's own menu of the same kind of box, built but not shown.
      if (qobject_cast<QLineEdit*>(t.keys.data())) delete QLineEdit().createStandardContextMenu();
      else delete QPlainTextEdit().createStandardContextMenu();
      const int qt = AskedSoFar(owner, output) - before;
      EXPECT_GT(qt, 0) << "Qt's check asks the owner";
      EXPECT_FALSE(ClickMenuPaste(t.keys, [] {})) << "the menu's Paste";
      EXPECT_LE(AskedSoFar(owner, output) - before - qt, qt) << "the menu asks the owner no more than Qt's check does";
    });
  }
  main.SetInstrumentUpToDate(true);
}

// Drops from elsewhere (or another box) as a drag's target sees them, told
// as the drag enters what its drop then does: a drop a field refuses or
// that brings nothing is refused, so the drag leaves its source whole; one
// cut to fit is a copy, so the part cut off stays there; one taken whole is
// the move proposed.
class Drops : public MainTest {
 public:
  TKalvoraWindows& Windows() { return windows_; }
};

QMimeData* TextData(const QString& format, const QString& text) {
  auto* d = new QMimeData;
  d->setData(format, text.toUtf8());
  return d;
}
QMimeData* FileList() {
  auto* d = new QMimeData;
  d->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/song.kvi"))});
  return d;
}
QMimeData* Image() {
  auto* d = new QMimeData;
  d->setImageData(QImage(8, 8, QImage::Format_RGB32));
  return d;
}

enum class DropOn { VoiceName, SettingsField, Description };

TEST_F(Drops, RefusedLeaveTheSourceWholeAndCutOnesCopy) {
  const QString kNearlyFull(static_cast<int>(TVoice::kMaxName) - 5, QLatin1Char('a'));
  const QString kPlain = QStringLiteral("text/plain");
  const struct {
    const char* key;
    DropOn on;
    QString before;
    std::function<QMimeData*()> data;
    QString after;
    Qt::DropAction result;  // what the drag that dropped it ends with
  } cases[] = {
      {"BothLinesOfADescriptionOntoTheVoiceName", DropOn::VoiceName, "Pad",
       [&] { return TextData(kPlain, "line one\nline two"); }, "Pad", Qt::IgnoreAction},
      {"LineBreakOntoASettingsField", DropOn::SettingsField, "sox", [&] { return TextData(kPlain, "-r\n44100"); },
       "sox", Qt::IgnoreAction},
      {"FilesOntoTheVoiceName", DropOn::VoiceName, "Pad", FileList, "Pad", Qt::IgnoreAction},
      {"ImageOntoASettingsField", DropOn::SettingsField, "sox", Image, "sox", Qt::IgnoreAction},
      {"NoRoomInTheVoiceName", DropOn::VoiceName, kNearlyFull + "bbbbb", [&] { return TextData(kPlain, "Pad"); },
       kNearlyFull + "bbbbb", Qt::IgnoreAction},
      {"CutToFitTheVoiceName", DropOn::VoiceName, kNearlyFull, [&] { return TextData(kPlain, "0123456789"); },
       kNearlyFull + "01234", Qt::CopyAction},
      {"WholeOntoTheVoiceName", DropOn::VoiceName, "Pad", [&] { return TextData(kPlain, "Bass"); }, "PadBass",
       Qt::MoveAction},
      {"TextWithCharsetOntoASettingsField", DropOn::SettingsField, "sox",
       [&] { return TextData(QStringLiteral("text/plain;charset=utf-8"), " -q"); }, "sox -q", Qt::MoveAction},
      {"FilesOntoTheDescription", DropOn::Description, "1234567", FileList, "1234567", Qt::IgnoreAction},
      {"NoRoomInTheDescription", DropOn::Description, "1234567890", [&] { return TextData(kPlain, "ab"); },
       "1234567890", Qt::IgnoreAction},
      {"CutToFitTheDescription", DropOn::Description, "1234567", [&] { return TextData(kPlain, "abcdef"); },
       "1234567abc", Qt::CopyAction},
      {"WholeOntoTheDescription", DropOn::Description, "1234567", [&] { return TextData(kPlain, "a\nb"); },
       "1234567a\nb", Qt::MoveAction},
      // A character the files keep as '?' stays with its source too.
      {"ACharacterKeptAsAQuestionMarkOntoTheVoiceName", DropOn::VoiceName, "Pad",
       [&] { return TextData(kPlain, QString::fromUtf8("\u4e2d")); }, "Pad?", Qt::CopyAction},
      {"ACharacterKeptAsAQuestionMarkOntoTheDescription", DropOn::Description, "1234567",
       [&] { return TextData(kPlain, QString::fromUtf8("\u4e2d")); }, QString::fromUtf8("1234567\u4e2d"),
       Qt::CopyAction},
  };
  TfMain& main = Start();
  TfOptions options(&main, &dialogs_, &midi_);
  options.show();
  if (!options.cbAutoConvert->isChecked()) options.cbAutoConvert->click();
  TBoundedMemo memo(10);  // a description box with little room
  memo.resize(300, 200);
  memo.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    QWidget* target = nullptr;
    std::function<QString()> text;
    if (c.on == DropOn::Description) {
      memo.setPlainText(c.before);
      target = memo.viewport();
      text = [&memo] { return memo.Text(); };
    } else {
      QLineEdit* e = c.on == DropOn::VoiceName ? Windows().WaveGen->ePartName : options.eAutoConvertProgram;
      e->setText(c.before);
      Reveal(e);
      target = e;
      text = [e] { return e->text(); };
    }
    std::unique_ptr<QMimeData> data(c.data());
    const QPoint at(target->width() - 2, target->height() - 2);
    // A text's drag proposes a move, as Shift does.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(target, &enter);
    // The drag is told as it enters what its drop will do.
    EXPECT_EQ(enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction, c.result) << "as the drag entered";
    QDropEvent drop(at, actions, data.get(), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(drop.proposedAction(), Qt::MoveAction);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(text(), c.after);
    // As QDrag::exec reports it to the source, which takes the text away
    // only on a move.
    EXPECT_EQ(drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction, c.result);
  }
  main.SetInstrumentUpToDate(true);
}

// Keys that paste elsewhere are still keys to a hot key field.
class HotKey : public MainTest {};

TEST_F(HotKey, TakesCtrlVWithNothingCopied) {
  TfMain& main = Start();
  InDialog<TfMacroRec>(main, &TfMain::StartRecordingCommand, [](TfMacroRec& d) {
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(d.HotKey, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d.HotKey->keySequence(), QKeySequence(Qt::ControlModifier | Qt::Key_V));
  });
}

}  // namespace
}  // namespace kalvora::test
