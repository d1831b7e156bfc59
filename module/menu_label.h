// The menu labels of the common window decoration (the contest list, the logging window): a
// label whose tag lies in 100..1999 is a menu entry of the left column. Menu labels share one
// width, so that their highlight forms one column; the captions that would not fit it are
// shortened.
#pragma once

#include <string>

namespace korvelant {

// Width of every menu label, in pixels: the column's band in the menu colour.
inline constexpr int kMenuLabelWidth = 156;

bool IsMenuLabelTag(int tag);

struct MenuLabelLayout {
  std::string caption;  // Windows-1252
  int width = 0;        // pixels
};

// The caption and width a label with `tag` gets, given its caption and its width (pixels) as
// built. Menu labels become kMenuLabelWidth wide; one whose tag is a multiple of 100 (a main
// entry) and that was wider than that loses four leading blanks; "Datensicherung (Backup)",
// "Datensicherung (Restore)" and "Logbuch als Liste \xF6ffnen" become "Backup", "Restore" and
// "Logbuch als Liste". Other labels stay as they are.
MenuLabelLayout MenuLabel(int tag, std::string caption, int width);

}  // namespace korvelant
