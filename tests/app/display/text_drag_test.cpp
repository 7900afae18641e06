// A drag of the selection out of a text area under a real X display, where
// QDrag::exec runs a loop of its own and takes the button's release: once
// the drag has ended with the button up, nothing in the area starts another
// one. The description boxes, the loaded file's description and the help
// window each start a drag that way.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QMouseEvent>
#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "platform/qt/DragSafeText.h"
#include "views/BoundedMemo.h"
#include "views/SingleLineField.h"

namespace kalvora::test {
namespace {

// The intervals of the timers that run for `o`.
QList<int> TimersOf(QObject* o) {
  QList<int> intervals;
  for (const auto& t : QAbstractEventDispatcher::instance()->registeredTimers(o)) intervals.append(t.interval);
  std::sort(intervals.begin(), intervals.end());
  return intervals;
}

// Counts the drags `source` starts and ends each with a release over
// `releaseOn`, from inside the drag's own loop, as a person lets go there.
class DragWatch : public QObject {
 public:
  DragWatch(QWidget* source, QWidget* releaseOn) : source_(source), releaseOn_(releaseOn) {
    connect(&poll_, &QTimer::timeout, this, &DragWatch::Poll);
    poll_.start(0);
  }
  int Drags() const { return drags_; }

 private:
  void Poll() {
    if (!source_ || !releaseOn_) return;
    for (QDrag* d : source_->findChildren<QDrag*>()) {
      if (seen_.contains(d)) continue;
      seen_.append(d);
      ++drags_;
      QTest::mouseRelease(releaseOn_, Qt::LeftButton, {}, releaseOn_->rect().center());
    }
  }

  QPointer<QWidget> source_, releaseOn_;
  QList<QPointer<QDrag>> seen_;
  int drags_ = 0;
  QTimer poll_;
};

struct Area {
  const char* key;
  std::function<QAbstractScrollArea*()> make;
};

template <class Text>
QAbstractScrollArea* Holding(Text* area) {
  area->setPlainText(QStringLiteral("word1 word2"));
  area->selectAll();
  return area;
}

const Area kAreas[] = {
    {"DescriptionBox", [] { return Holding(new TBoundedMemo(100)); }},
    {"LoadedFileDescription",
     [] {
       auto* area = new TDragSafeText<QPlainTextEdit>;
       area->setReadOnly(true);
       return Holding(area);
     }},
    {"Help", [] { return Holding(new TDragSafeText<QTextBrowser>); }},
};

class TextDrag : public ::testing::TestWithParam<int> {};

TEST_P(TextDrag, EndedWithTheButtonUpStartsNoOtherDrag) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under an X display (xvfb-run)";
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* name = new QLineEdit;  // a voice name field, where the text goes
  BoundCharacters(name, 16);
  QAbstractScrollArea* area = kAreas[GetParam()].make();
  layout->addWidget(name);
  layout->addWidget(area);
  window.resize(600, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << "waited for the window to be shown";

  // On the selected text, where its first line is.
  QWidget* viewport = area->viewport();
  const QPoint onSelection(viewport->fontMetrics().horizontalAdvance(QStringLiteral("wor")) + 4,
                           viewport->fontMetrics().height() / 2 + 4);
  const QList<int> before = TimersOf(area);

  DragWatch watch(viewport, name);
  QTest::mousePress(viewport, Qt::LeftButton, {}, onSelection);
  // The move that starts the drag is already out of the area, as a quick
  // hand's is; it returns when the drag has ended.
  QTest::mouseMove(viewport, QPoint(-40, onSelection.y()));
  ASSERT_EQ(watch.Drags(), 1) << "the move out of the area started no drag";
  ASSERT_FALSE(QGuiApplication::mouseButtons() & Qt::LeftButton) << "the drag did not take the release";

  // A timer left running would start a drag on each tick, and try to start
  // one inside every drag that follows.
  const bool timerLeft = TimersOf(area) != before;
  EXPECT_FALSE(timerLeft) << "a timer of the area runs on after the drag";
  if (timerLeft) {
    EXPECT_FALSE(QTest::qWaitFor([&] { return watch.Drags() > 1; }, 5000))
        << "the area's timer started a drag with the button up";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTextArea, TextDrag, ::testing::Range(0, static_cast<int>(std::size(kAreas))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kAreas[info.param].key); });

// A word dragged within a description box, the box at or near its bound,
// as a person drags it: pressed on the selection, moved to the end of its
// line and let go there, from inside the drag's own loop. A move moves the
// word whatever room is left, and the drag is told so while it moves; a
// copy is cut to the room, as a paste is, so in a full box it brings
// nothing and changes nothing.
TEST(DragWithinADescriptionBox, MovesAtEveryFillAndCopiesWhatFits) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under an X display (xvfb-run)";
  const QString kLine = QStringLiteral("hello world");
  const QString kFill = QStringLiteral("\n") + QString(30, QLatin1Char('x'));
  const struct {
    const char* key;
    int room;  // characters left beside the text
    Qt::KeyboardModifiers modifiers;
    QString line;  // the first line after the drop
  } cases[] = {
      {"MoveInAFullBox", 0, Qt::NoModifier, QStringLiteral(" worldhello")},
      {"MoveWithRoomForLessThanTheWord", 3, Qt::NoModifier, QStringLiteral(" worldhello")},
      {"CopyInAFullBox", 0, Qt::ControlModifier, kLine},
      {"CopyWithRoomForPartOfTheWord", 3, Qt::ControlModifier, kLine + QStringLiteral("hel")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const QString before = kLine + kFill;
    TBoundedMemo memo(static_cast<int>(before.size()) + c.room);
    memo.setLineWrapMode(QPlainTextEdit::NoWrap);
    memo.setPlainText(before);
    memo.resize(400, 200);
    memo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo)) << "waited for the box to be shown";
    QTextCursor word(memo.document());
    word.setPosition(5, QTextCursor::KeepAnchor);
    memo.setTextCursor(word);
    QWidget* viewport = memo.viewport();
    const auto at = [&memo](int position) {
      QTextCursor c(memo.document());
      c.setPosition(position);
      return memo.cursorRect(c).center();
    };

    // Inside the drag's loop: over the end of the line, then let go there.
    QList<Qt::DropAction> told;
    QTimer inDrag;
    QObject::connect(&inDrag, &QTimer::timeout, [&] {
      const QList<QDrag*> drags = viewport->findChildren<QDrag*>();
      if (drags.isEmpty()) return;
      inDrag.stop();
      QObject::connect(drags.front(), &QDrag::actionChanged, [&told](Qt::DropAction a) { told.append(a); });
      const QPoint end = at(static_cast<int>(kLine.size()));
      QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                       c.modifiers);
      QApplication::sendEvent(viewport, &move);
      QTest::mouseRelease(viewport, Qt::LeftButton, c.modifiers, end);
    });
    inDrag.start(0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(2));
    // Far enough to start the drag, on the word's own line.
    QTest::mouseMove(viewport, at(8));
    ASSERT_FALSE(inDrag.isActive()) << "the move started no drag";

    EXPECT_EQ(memo.Text().toStdString(), (c.line + kFill).toStdString());
    if (c.modifiers == Qt::NoModifier) {
      // The last answer before the drop; none is a refusal.
      EXPECT_EQ(told.isEmpty() ? Qt::IgnoreAction : told.back(), Qt::MoveAction) << "as it moved";
    }
  }
}

}  // namespace
}  // namespace kalvora::test
