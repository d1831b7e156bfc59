#include "module/menu_label.h"

#include <string_view>

namespace korvelant {
namespace {

struct Shortening {
  std::string_view caption;
  std::string_view shortened;
};

// The long captions of the suite's menus that do not fit the column.
constexpr Shortening kShortenings[] = {
    {"Datensicherung (Backup)", "Backup"},
    {"Datensicherung (Restore)", "Restore"},
    {"Logbuch als Liste \xF6"
     "ffnen",
     "Logbuch als Liste"},
};

constexpr std::string_view kLeadingBlanks = "    ";

}  // namespace

bool IsMenuLabelTag(int tag) {
  return tag >= 100 && tag <= 1999;
}

MenuLabelLayout MenuLabel(int tag, std::string caption, int width) {
  if (!IsMenuLabelTag(tag)) return {std::move(caption), width};
  // A main entry is indented by four blanks; one too wide for the column gives up the indent.
  if (tag % 100 == 0 && width > kMenuLabelWidth && caption.starts_with(kLeadingBlanks)) {
    caption.erase(0, kLeadingBlanks.size());
  }
  // The shortened captions keep whatever indent they still have.
  const size_t text_start = caption.find_first_not_of(' ');
  if (text_start != std::string::npos) {
    std::string_view text = std::string_view(caption).substr(text_start);
    for (const Shortening& s : kShortenings) {
      if (text == s.caption) {
        caption = caption.substr(0, text_start) + std::string(s.shortened);
        break;
      }
    }
  }
  return {std::move(caption), kMenuLabelWidth};
}

}  // namespace korvelant
