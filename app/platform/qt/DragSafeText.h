// A text area of Qt's (QPlainTextEdit, QTextEdit, QTextBrowser) whose drag of
// the selection leaves no scrolling behind. A move that starts the drag
// already outside the area starts the area's scrolling timer too, and the
// drag takes the button's release that would stop it: each tick then fakes
// a move with the button down, which starts a drag with the button up, or
// tries to inside the next real one.
#pragma once

#include <QDragLeaveEvent>
#include <QGuiApplication>
#include <QMouseEvent>

template <class TextArea>
class TDragSafeText : public TextArea {
 public:
  using TextArea::TextArea;

 protected:
  void mouseMoveEvent(QMouseEvent* e) override {
    TextArea::mouseMoveEvent(e);
    // The button is up on return only when a drag took its release.
    if (!(e->buttons() & Qt::LeftButton) || (QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
    // A drag's leave stops the timer and changes no text.
    QDragLeaveEvent leave;
    TextArea::dragLeaveEvent(&leave);
  }
};
