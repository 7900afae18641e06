// Another program that drags data onto the program's window, as a text
// dragged out of another program's text area: copy and move allowed, move
// proposed, and the text taken away there only when it is told "move".
//   drag_source X Y FORMAT HEX [FORMAT HEX ...]
// Shows a small window at X, Y (global) and says "ready"; then takes one
// command a line on its standard input:
//   drag        starts the drag; it says "dragging"
//   move X Y    moves the drag to X, Y (global)
//   drop        lets go where the drag is, once it has read every answer
//               the X server had for it; it says "told ACTION", the action
//               its drag was told (move, copy, link or ignore)
// It answers requests for the data until its input ends.
#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QRasterWindow>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

void Say(const char* what) {
  std::puts(what);
  std::fflush(stdout);
}

class Source : public QRasterWindow {
 public:
  explicit Source(QMimeData* data) : data_(data) {}

  void Command(const QByteArray& line) {
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.value(0) == "drag") {
      // The drag runs a loop of its own, inside which the other commands
      // arrive; it starts once this command's handler has returned.
      QMetaObject::invokeMethod(this, &Source::Drag, Qt::QueuedConnection);
    } else if (words.value(0) == "move" && words.size() == 3) {
      at_ = QPoint(words[1].toInt(), words[2].toInt());
      Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    } else if (words.value(0) == "drop") {
      // A round trip to the X server: the target's last answer, sent before
      // the target asked for this drop, has been read and taken.
      QGuiApplication::sync();
      Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    } else {
      std::fprintf(stderr, "unknown command: %s\n", line.constData());
    }
  }

 protected:
  // Shown: the X server knows the window, and a drag can start over it.
  void exposeEvent(QExposeEvent* e) override {
    QRasterWindow::exposeEvent(e);
    if (isExposed() && !ready_) {
      ready_ = true;
      Say("ready");
    }
  }

 private:
  void Drag() {
    auto* drag = new QDrag(this);
    drag->setMimeData(data_);
    Say("dragging");
    const Qt::DropAction told = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    const char* name = told == Qt::MoveAction   ? "told move"
                       : told == Qt::CopyAction ? "told copy"
                       : told == Qt::LinkAction ? "told link"
                                                : "told ignore";
    // What the drag last sent (its drop, or its leaving) is with the X
    // server before the test hears of it.
    QGuiApplication::sync();
    Say(name);
  }

  // The drag follows the mouse events of the application, wherever they
  // are delivered; it reads their global position.
  void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, mapFromGlobal(at_), mapFromGlobal(at_), at_, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &e);
  }

  QMimeData* data_;
  QPoint at_;
  bool ready_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || (argc - 3) % 2 != 0) {
    std::fputs("usage: drag_source X Y FORMAT HEX [FORMAT HEX ...]\n", stderr);
    return 2;
  }
  QGuiApplication app(argc, argv);
  auto* data = new QMimeData;
  for (int i = 3; i + 1 < argc; i += 2) data->setData(QString::fromUtf8(argv[i]), QByteArray::fromHex(argv[i + 1]));
  Source source(data);
  source.setGeometry(std::atoi(argv[1]), std::atoi(argv[2]), 40, 40);
  source.show();
  // The pointer rests on this window, so that the drag starts over it.
  QCursor::setPos(source.geometry().center());

  QByteArray pending;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      input.setEnabled(false);
      QCoreApplication::quit();
      return;
    }
    pending.append(buffer, n);
    for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
      const QByteArray line = pending.left(end);
      pending.remove(0, end + 1);
      source.Command(line);
    }
  });
  return app.exec();
}
