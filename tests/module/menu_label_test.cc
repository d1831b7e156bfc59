#include "module/menu_label.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelant {
namespace {

TEST(MenuLabel, MenuTagsGetTheColumnWidthAndShortCaptions) {
  struct Case {
    int tag;
    const char* caption;
    int width;
    const char* want_caption;
    int want_width;
  };
  const Case cases[] = {
      // Not menu labels: unchanged.
      {0, "    Beenden", 200, "    Beenden", 200},
      {99, "Datensicherung (Backup)", 200, "Datensicherung (Backup)", 200},
      {2000, "    Beenden", 200, "    Beenden", 200},
      // Main entries (multiples of 100) lose their indent only when they were too wide.
      {100, "    Beenden", 80, "    Beenden", 156},
      {100, "    Beenden", 157, "Beenden", 156},
      {1900, "    Beenden", 156, "    Beenden", 156},
      {1999, "    Beenden", 300, "    Beenden", 156},  // not a main entry
      {300, "   Drei", 300, "   Drei", 156},           // fewer than four blanks: kept
      // The three long captions, with or without their indent.
      {200, "    Datensicherung (Backup)", 190, "Backup", 156},
      {200, "    Datensicherung (Restore)", 120, "    Restore", 156},
      {150,
       "Logbuch als Liste \xF6"
       "ffnen",
       170, "Logbuch als Liste", 156},
      {150, "Logbuch als Liste", 130, "Logbuch als Liste", 156},
      {400, "", 0, "", 156},
  };
  for (const Case& c : cases) {
    MenuLabelLayout got = MenuLabel(c.tag, c.caption, c.width);
    EXPECT_EQ(got.caption, c.want_caption) << c.tag << " \"" << c.caption << "\"";
    EXPECT_EQ(got.width, c.want_width) << c.tag << " \"" << c.caption << "\"";
  }
}

}  // namespace
}  // namespace korvelant
