// Brings a widget of the program's windows in sight, as a person would
// before clicking it or dropping on it.
#pragma once

#include <QApplication>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QWidget>

namespace kalvora::test {

// Brings the page, tab or child frame that holds `w` to the front, and its
// window above the others, so that a click or a drop lands on it.
inline void Reveal(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget()) {
    if (auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget())) stack->setCurrentWidget(p);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(p)) {
      frame->showNormal();
      frame->raise();
    }
  }
  w->window()->raise();
  QApplication::processEvents();
}

}  // namespace kalvora::test
