#include "output/ui/output_menu.h"

#include <optional>

#include "base/clock.h"
#include "output/export_source.h"
#include "output/output_kinds.h"
#include "output/ui/output_run.h"

namespace korvelant {
namespace {

// The caption of a modern export: its save hint description without the trailing blank.
std::string ExtraCaption(ExportKind kind) {
  std::string caption(KindInfo(kind).description);
  while (!caption.empty() && caption.back() == ' ') caption.pop_back();
  return caption;
}

}  // namespace

std::vector<OutputMenuItem> ExtraExportEntries() {
  return {{ExtraCaption(ExportKind::kCabrillo3), true, OutputKind::kCabrillo3},
          {ExtraCaption(ExportKind::kAdif3), true, OutputKind::kAdif3}};
}

bool RunOutputMenuEntry(const OutputMenuItem& entry, const std::string& data_directory,
                        int32_t contest_number, OutputWindows& windows) {
  if (!entry.enabled) return false;
  // Whether the code names an output does not depend on the contest type.
  if (!ExportKindOf(entry.output, '\0')) return false;
  const DayTime now = CurrentClock().UtcNow();
  ExportSource source;
  if (!source.Open(data_directory, contest_number, now.day, now.seconds).ok()) return false;
  const std::optional<ExportKind> kind =
      ExportKindOf(entry.output, source.context().contest_type());
  RunOutput(*kind, source.context(), source.qsos(), windows);
  return true;
}

}  // namespace korvelant
