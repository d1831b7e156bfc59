// Walks a window's accessibility tree the way a screen reader meets it: every visible control
// that a user can reach (field, button, list, table, choice, label with a text) must have a name.
#pragma once

#include <QAccessible>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <set>
#include <vector>

namespace korvelant {

struct AccessibleWalk {
  std::set<QString> names;         // the names of every visible node
  std::vector<QString> unnamed;    // the controls a screen reader could not name
  int controls = 0;                // the named and unnamed controls met
};

namespace accessibility_detail {

inline bool IsControl(QAccessible::Role role) {
  switch (role) {
    case QAccessible::EditableText:
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::Table:
    case QAccessible::StaticText:
    case QAccessible::Graphic:
      return true;
    default:
      return false;
  }
}

inline QString Describe(QAccessibleInterface* node) {
  QWidget* widget = qobject_cast<QWidget*>(node->object());
  if (!widget) return QStringLiteral("?");
  return widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName() +
         QStringLiteral(" '") + node->text(QAccessible::Value) + QStringLiteral("' in ") +
         (widget->parentWidget() ? widget->parentWidget()->metaObject()->className()
                                 : QStringLiteral("-"));
}

inline void Walk(QAccessibleInterface* node, AccessibleWalk& walk) {
  if (!node) return;
  if (node->state().invisible) return;
  const QAccessible::Role role = node->role();
  const QString name = node->text(QAccessible::Name);
  if (!name.isEmpty()) walk.names.insert(name);
  // A label that shows nothing (no text, no picture) is no control.
  bool nothing_shown = false;
  if (role == QAccessible::StaticText) {
    auto* label = qobject_cast<QLabel*>(node->object());
    nothing_shown = node->text(QAccessible::Value).isEmpty() &&
                    (!label || (label->text().isEmpty() && label->pixmap().isNull()));
  }
  if (IsControl(role) && !nothing_shown) {
    ++walk.controls;
    if (name.trimmed().isEmpty()) walk.unnamed.push_back(Describe(node));
  }
  // The cells of a table are its data, named by their texts.
  if (role == QAccessible::Table) return;
  for (int i = 0; i < node->childCount(); ++i) Walk(node->child(i), walk);
}

}  // namespace accessibility_detail

inline AccessibleWalk WalkAccessibility(QWidget* window) {
  AccessibleWalk walk;
  accessibility_detail::Walk(QAccessible::queryAccessibleInterface(window), walk);
  return walk;
}

}  // namespace korvelant
