// Another program that owns the X clipboard and the selection, as a copy made
// elsewhere does: the pasting program then sees the formats the X server
// names, not the data it set itself. Sets both to one kind of data, says
// "ready" once it owns both and waits to be ended.
//   clipboard_owner text|text-utf8|image|none TEXT
//   clipboard_owner raw FORMAT HEX      the bytes HEX as FORMAT (an X target)
//   clipboard_owner silent TEXT         text, but it never answers a request
//                                       for the clipboard: it says "asked" for
//                                       each, and "answered" for each request
//                                       for the selection, which it answers
#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>

namespace {

QMimeData* Data(const char* kind, char** args) {
  auto* d = new QMimeData;
  const QString text = QString::fromUtf8(args[0]);
  if (!std::strcmp(kind, "text") || !std::strcmp(kind, "silent")) d->setText(text);
  else if (!std::strcmp(kind, "text-utf8")) d->setData(QStringLiteral("text/plain;charset=utf-8"), text.toUtf8());
  else if (!std::strcmp(kind, "image")) d->setImageData(QImage(8, 8, QImage::Format_RGB32));
  else if (!std::strcmp(kind, "raw")) d->setData(text, QByteArray::fromHex(args[1]));
  return d;
}

// Keeps every request for the clipboard unanswered, as a program that hangs
// does, and tells of each request it sees. Requests are seen in the order
// the X server sends them, so an answered one for the selection tells that
// every request sent before it has been told.
class Silent : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST) return false;
    const bool selection = reinterpret_cast<const xcb_selection_request_event_t*>(event)->selection == XCB_ATOM_PRIMARY;
    std::puts(selection ? "answered" : "asked");
    std::fflush(stdout);
    return !selection;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (!std::strcmp(argv[1], "raw") && argc < 4)) return 2;
  QGuiApplication app(argc, argv);
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setMimeData(Data(argv[1], argv + 2), QClipboard::Clipboard);
  clipboard->setMimeData(Data(argv[1], argv + 2), QClipboard::Selection);
  if (!clipboard->ownsClipboard() || !clipboard->ownsSelection()) {
    std::fputs("could not own the clipboard and the selection\n", stderr);
    return 1;
  }
  Silent silent;
  if (!std::strcmp(argv[1], "silent")) app.installNativeEventFilter(&silent);
  std::puts("ready");
  std::fflush(stdout);
  return app.exec();
}
