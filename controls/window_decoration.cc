/*
 * Walks every QLabel child of a window and, for each whose tag property is a menu-label tag, sets
 * the caption and fixed width that MenuLabel computes from its text and size-hint width.
 */
#include "controls/window_decoration.h"

#include <QLabel>
#include <QVariant>

#include "controls/text_convert.h"
#include "module/menu_label.h"

namespace korvelant {

void ApplyMenuLabels(QWidget* window) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    const QVariant tag = label->property(kTagProperty);
    if (!tag.isValid() || !IsMenuLabelTag(tag.toInt())) continue;
    MenuLabelLayout layout =
        MenuLabel(tag.toInt(), ToWindows1252(label->text()), label->sizeHint().width());
    label->setText(FromWindows1252(layout.caption));
    label->setFixedWidth(layout.width);
  }
}

}  // namespace korvelant
