// Helpers of the window tests of the outputs: waiting for a modal window, typing (shared with the
// other window tests) and the accessible names of a window's controls.
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "modal_window.h"

namespace korvelant::testing {

// Runs `handle` on the modal window of type W as soon as it shows.
template <class W>
void OnModal(std::function<void(W*)> handle) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, handle] {
    auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!window || !window->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    handle(window);
  });
  timer->start();
}

inline void WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 1000 && !done(); ++i) QTest::qWait(5);
}

using korvelant::Type;

// The accessible names of the controls below `iface` (editable texts, combo boxes, buttons,
// menu items) with their count.
inline void CollectControls(QAccessibleInterface* iface, std::vector<QString>* names, int* unnamed) {
  if (!iface) return;
  const QAccessible::Role role = iface->role();
  const bool control = role == QAccessible::EditableText || role == QAccessible::ComboBox ||
                       role == QAccessible::PushButton || role == QAccessible::MenuItem;
  if (control) {
    QString name = iface->text(QAccessible::Name);
    // On Linux a combo box reads its value as its name; a screen reader names it by the label
    // that the relations link to it.
    if (role == QAccessible::ComboBox) {
      name.clear();
      for (const auto& [label, relation] : iface->relations(QAccessible::Label)) {
        if (label && qobject_cast<QLabel*>(label->object())) name = label->text(QAccessible::Name);
      }
    }
    if (name.isEmpty()) {
      ++*unnamed;
    } else {
      names->push_back(name);
    }
  }
  // A combo box's own children (its list and line edit) are part of it.
  if (role == QAccessible::ComboBox) return;
  for (int i = 0; i < iface->childCount(); ++i) CollectControls(iface->child(i), names, unnamed);
}


}  // namespace korvelant::testing
