// Another program that drags data onto the program's window, as a text
// dragged out of another program's text area: copy and move allowed, move
// proposed, and the text taken away there only when it is told "move".
//   drag_source X Y FORMAT HEX [FORMAT HEX ...]
// Shows a small window at X, Y (global) and says "ready"; then takes one
// command a line on its standard input:
//   drag        starts the drag over its own window; it says "dragging"
//               once that window has had it
//   move X Y    moves the drag to X, Y (global); it says "answered ANSWER"
//               once the window there has answered: refused, or the
//               action it would take (move, copy, link)
//   drop        lets go where the drag is; it says "told ACTION", the
//               action its drag was told in the end (move, copy, link or
//               ignore)
// It answers requests for the data until its input ends.
#include <QAbstractNativeEventFilter>
#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QMimeData>
#include <QMouseEvent>
#include <QRasterWindow>
#include <QSocketNotifier>

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

namespace {

void Say(const QByteArray& what) {
  std::puts(what.constData());
  std::fflush(stdout);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
  std::free(reply);
  return atom;
}

// Each answer a drop target sends the drag (an XdndStatus message), said
// once Qt has taken it.
class Answers : public QAbstractNativeEventFilter {
 public:
  Answers() {
    auto* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    status_ = Atom(c, "XdndStatus");
    for (const auto& [name, word] : {std::pair{"XdndActionMove", "move"}, {"XdndActionCopy", "copy"},
                                     {"XdndActionLink", "link"}})
      actions_.append({Atom(c, name), word});
  }
  // Passes on the next answer another program's window sends.
  void Await(std::function<void(QByteArray)> said) { awaited_ = std::move(said); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (m->type != status_) return false;
    QByteArray answer = "refused";
    if (m->data.data32[1] & 1) {
      answer = "unknown";
      for (const auto& [atom, word] : actions_)
        if (atom == m->data.data32[4]) answer = word;
    }
    if (auto said = std::exchange(awaited_, {})) {
      QMetaObject::invokeMethod(qApp, [said, answer] { said(answer); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  xcb_atom_t status_ = XCB_ATOM_NONE;
  QList<std::pair<xcb_atom_t, QByteArray>> actions_;
  std::function<void(QByteArray)> awaited_;
};

class Source : public QRasterWindow {
 public:
  Source(QMimeData* data, Answers* answers) : data_(data), answers_(answers) {}

  void Command(const QByteArray& line) {
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.value(0) == "drag") {
      // The drag runs a loop of its own, inside which the other commands
      // arrive; it starts once this command's handler has returned.
      QMetaObject::invokeMethod(this, &Source::Drag, Qt::QueuedConnection);
    } else if (words.value(0) == "move" && words.size() == 3) {
      at_ = QPoint(words[1].toInt(), words[2].toInt());
      answers_->Await([](const QByteArray& answer) { Say("answered " + answer); });
      Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    } else if (words.value(0) == "drop") {
      Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    } else {
      std::fprintf(stderr, "unknown command: %s\n", line.constData());
    }
  }

 protected:
  // The drag starts where the pointer is, over this window, which answers
  // at once: the drag is then free to move on.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::DragMove && !dragging_) {
      dragging_ = true;
      QMetaObject::invokeMethod(this, [] { Say("dragging"); }, Qt::QueuedConnection);
    }
    return QRasterWindow::event(e);
  }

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
  Answers* answers_;
  QPoint at_;
  bool ready_ = false;
  bool dragging_ = false;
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
  Answers answers;
  app.installNativeEventFilter(&answers);
  Source source(data, &answers);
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
