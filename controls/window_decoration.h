// The common window decoration's menu labels on real widgets: every QLabel of a window that
// carries a "tag" property in 100..1999 is laid out by the menu-label rule (module/menu_label.h).
#pragma once

#include <QWidget>

namespace korvelant {

// The property that carries a label's tag.
inline constexpr char kTagProperty[] = "tag";

// Applies the menu-label rule to every tagged label of `window`; a label's width as built is the
// width its caption needs.
void ApplyMenuLabels(QWidget* window);

}  // namespace korvelant
