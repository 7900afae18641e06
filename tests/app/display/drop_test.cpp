// Text dragged onto the program's fields from another program, under a real
// X display. The other program is told the field's answer while its drag
// moves, before the drop, and takes its text away when told "move": it is
// told "move" only when all its text went in, "copy" when part did, and
// nothing when nothing did.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <functional>
#include <optional>

#include "MainFixture.h"
#include "Reveal.h"
#include "views/BoundedMemo.h"
#include "views/Windows1252.h"
#include "windows/InGlob.h"
#include "windows/Options.h"
#include "windows/WaveGen.h"

namespace kalvora::test {
namespace {

// The drag events a widget is sent, seen before the program's own filters
// take them.
class DragEvents : public QObject {
 public:
  explicit DragEvents(QWidget* w) : w_(w) { qApp->installEventFilter(this); }
  int Moves() const { return moves_; }
  QPoint LastMove() const { return lastMove_; }
  bool Dropped() const { return dropped_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != w_) return false;
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
        ++moves_;
        lastMove_ = static_cast<QDragMoveEvent*>(e)->position().toPoint();
        break;
      case QEvent::Drop:
        dropped_ = true;
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QPointer<QWidget> w_;
  int moves_ = 0;
  QPoint lastMove_;
  bool dropped_ = false;
};

// Another program's drag of `bytes` as `format` onto `target` at `at`: the
// answer it had while it moved there ("refused", or the action the target
// would take) and the action it was told in the end, or what went wrong.
std::string DragFromAnotherProgram(QWidget* target, QPoint at, const QString& format, const QByteArray& bytes) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QProcess source;
  source.start(QStringLiteral(KALVORA_DRAG_SOURCE),
               {QString::number(screen.right() - 60), QString::number(screen.bottom() - 60), format,
                QString::fromLatin1(bytes.toHex())});
  QByteArray said;
  // The rest of the line the source says after `start`, once it has.
  const auto saying = [&](const QByteArray& start) -> std::optional<std::string> {
    const auto line = [&]() -> std::optional<std::string> {
      const qsizetype from = said.indexOf(start);
      const qsizetype end = from < 0 ? -1 : said.indexOf('\n', from);
      if (end < 0) return std::nullopt;
      return said.mid(from + start.size(), end - from - start.size()).toStdString();
    };
    // What was said is the answer, whether or not the wait ran out.
    static_cast<void>(QTest::qWaitFor(
        [&] {
          said += source.readAllStandardOutput();
          return line() || source.state() == QProcess::NotRunning;
        },
        30000));
    return line();
  };
  const auto failed = [&](const std::string& what) {
    return "drag_source " + what + "; it said: " + said.toStdString() +
           source.readAllStandardError().toStdString();
  };
  if (!saying("ready")) return failed("never showed its window");
  source.write("drag\n");
  if (!saying("dragging")) return failed("never started its drag");

  DragEvents events(target);
  const QPoint global = target->mapToGlobal(at);
  source.write(QStringLiteral("move %1 %2\n").arg(global.x()).arg(global.y()).toLatin1());
  const std::optional<std::string> answered = saying("answered ");
  if (!answered) return failed("moved its drag and never had an answer");
  if (events.Moves() == 0 || events.LastMove() != at) return failed("had an answer from elsewhere than the field");
  source.write("drop\n");
  const std::optional<std::string> told = saying("told ");
  if (!told) return failed("never ended its drag");
  if (*told != "ignore" && !QTest::qWaitFor([&] { return events.Dropped(); }, 30000))
    return failed("was told " + *told + ", and the field never saw the drop");
  source.closeWriteChannel();
  if (!source.waitForFinished(30000)) return failed("never ended when its input did");
  return *answered + ", " + *told;
}

// The global settings' description is the real one, whose text the
// instrument keeps; the other description box has little room.
enum class Field { VoiceName, SettingsField, Description, GlobalDescription };

class DropsFromAnotherProgram : public MainTest {};

TEST_F(DropsFromAnotherProgram, AreToldMoveOnlyWhenAllTheTextWentIn) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under an X display (xvfb-run)";
  const QString kName22(22, QLatin1Char('n'));
  const QString k40 = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCD");
  const QString kFull(static_cast<int>(TVoice::kMaxName), QLatin1Char('f'));
  const QString kPlain = QStringLiteral("text/plain");
  const QString kUtf8 = QStringLiteral("text/plain;charset=utf-8");
  const struct {
    const char* key;
    Field on;
    QString before;
    QString format;
    QByteArray bytes;
    QString after;
    const char* told;  // what the source had as an answer while it moved, and in the end
  } cases[] = {
      {"TwoLinesOntoTheVoiceName", Field::VoiceName, "Pad", kPlain, "two\nlines", "Pad", "refused, ignore"},
      {"MoreThanTheRoomOfTheVoiceName", Field::VoiceName, kName22, kPlain, k40.toUtf8(),
       kName22 + k40.left(static_cast<int>(TVoice::kMaxName) - 22), "copy, copy"},
      {"NoRoomInTheVoiceName", Field::VoiceName, kFull, kPlain, "Bass", kFull, "refused, ignore"},
      {"ALineThatFitsOntoTheVoiceName", Field::VoiceName, "Pad", kPlain, "Bass", "PadBass", "move, move"},
      {"ALineInLatin1OntoTheVoiceName", Field::VoiceName, "Pad", "text/plain;charset=ISO-8859-1", "Caf\xe9",
       QString::fromUtf8("PadCaf\u00e9"), "move, move"},
      {"LineBreakOntoASettingsField", Field::SettingsField, "sox", kPlain, "-r\n44100", "sox", "refused, ignore"},
      {"ALineOntoASettingsField", Field::SettingsField, "sox", "text/plain;charset=utf-8", " -q", "sox -q", "move, move"},
      {"UnreadableCompoundTextOntoTheDescription", Field::Description, "1234567", "COMPOUND_TEXT",
       QByteArray::fromHex("1b2428423021"), "1234567", "refused, ignore"},
      {"MoreThanTheRoomOfTheDescription", Field::Description, "1234567", kPlain, "abcdef", "1234567abc", "copy, copy"},
      {"NoRoomInTheDescription", Field::Description, "1234567890", kPlain, "ab", "1234567890", "refused, ignore"},
      {"TextThatFitsOntoTheDescription", Field::Description, "1234567", kPlain, "a\nb", "1234567a\nb", "move, move"},
      // Names and descriptions are kept in Windows-1252, where a character
      // without a code becomes '?': the source keeps such a character.
      {"ACharacterKeptAsAQuestionMarkOntoTheVoiceName", Field::VoiceName, kName22, kUtf8, "\xe4\xb8\xad",
       kName22 + "?", "copy, copy"},
      {"ACharacterKeptAsAQuestionMarkOntoTheDescription", Field::GlobalDescription, "keep", kUtf8, "\xe4\xb8\xad",
       "keep?", "copy, copy"},
      {"CharactersWindows1252HasOntoTheVoiceName", Field::VoiceName, "Pad", kUtf8, "\xe2\x82\xac\xc3\xa9",
       QString::fromUtf8("Pad\u20ac\u00e9"), "move, move"},
      {"AnEmojiIntoTheRoomForOneCharacter", Field::VoiceName, kFull.chopped(1), kUtf8, "\xf0\x9f\x8e\xb5",
       kFull.chopped(1) + "?", "copy, copy"},
  };
  TfMain& main = Start();
  main.move(0, 0);
  // The Options window is modal: it is shown only for its own field.
  TfOptions options(&main, &dialogs_, &midi_);
  options.move(0, 0);
  if (!options.cbAutoConvert->isChecked()) options.cbAutoConvert->click();
  TBoundedMemo memo(10);  // a description box with little room
  memo.setGeometry(0, 0, 300, 200);
  QLineEdit* name = windows_.WaveGen->ePartName;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    QWidget* target = nullptr;
    std::function<QString()> text;
    options.setVisible(c.on == Field::SettingsField);
    if (c.on == Field::Description) {
      memo.setPlainText(c.before);
      memo.show();
      memo.raise();
      target = memo.viewport();
      text = [&memo] { return memo.Text(); };
    } else if (c.on == Field::GlobalDescription) {
      // As the instrument keeps it.
      TfInGlob& globals = *windows_.InGlob;
      globals.SetDescription({c.before.toStdString()});
      globals.show();
      Reveal(globals.memoDescription);
      target = globals.memoDescription->viewport();
      text = [&globals] {
        QStringList lines;
        for (const std::string& line : globals.GetDescription()) lines.append(FromWindows1252(line));
        return lines.join('\n');
      };
    } else {
      QLineEdit* e = c.on == Field::VoiceName ? name : options.eAutoConvertProgram;
      e->setText(c.before);
      e->window()->show();
      Reveal(e);
      target = e;
      text = [e] { return e->text(); };
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(target->window())) << "waited for the field's window to be shown";
    // At the end of the text, where the drop puts it.
    const QPoint at(target->width() - 4, c.on == Field::GlobalDescription ? 8 : target->height() / 2);
    EXPECT_EQ(DragFromAnotherProgram(target, at, c.format, c.bytes), c.told);
    EXPECT_EQ(text().toStdString(), c.after.toStdString());
    memo.hide();
  }
  main.SetInstrumentUpToDate(true);
}

}  // namespace
}  // namespace kalvora::test
