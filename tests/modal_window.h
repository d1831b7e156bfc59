// Window tests drive modal windows: a dialog's exec() returns only once the test has closed it, so
// the test's part runs from a timer as soon as the window shows.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace korvelant {

// Runs `handle` on the first modal window of type W as soon as it runs, made the active window
// first so that keys reach it.
template <typename W>
inline void OnModal(std::function<void(W*)> handle) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, handle] {
    auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!window || !window->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    handle(window);
  });
  timer->start();
}

// Types `text` into `edit` over what it held, as a user who selects the field first.
inline void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Lets the event loop run until `done` (at most about five seconds).
inline void WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 1000 && !done(); ++i) QTest::qWait(5);
}

}  // namespace korvelant
