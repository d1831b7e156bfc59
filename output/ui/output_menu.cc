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

// The kind a menu entry runs. "E-Log Gesamtdatei" depends on the contest type.
std::optional<ExportKind> KindOfCaption(std::string_view caption, char contest_type) {
  struct Entry {
    std::string_view caption;
    ExportKind kind;
  };
  static constexpr Entry kEntries[] = {
      {"STF-Datei (empfohlen)", ExportKind::kStf},
      {"EDI-Datei (empfohlen)", ExportKind::kEdi},
      {"E-Log Deckblatt", ExportKind::kCoverFile},
      {"E-Log QSO-Liste", ExportKind::kQsoListFile},
      {"E-Log Band-Liste", ExportKind::kBandListFile},
      {"E-Log Multi-Checkliste", ExportKind::kMultiListFile},
      {"Cabrillo-Datei", ExportKind::kCabrillo},
      {"ADIF- Exportdatei der QSO-Liste", ExportKind::kAdif},
      {"CSV- Exportdatei der QSO-Liste", ExportKind::kCsv},
      {"Papierlog - Deckblatt", ExportKind::kPaperCover},
      {"Papierlog - QSO-Liste", ExportKind::kPaperQsoList},
      {"Papierlog - Band-Liste", ExportKind::kPaperBandList},
      {"Papierlog - Multi-Checkliste", ExportKind::kPaperMultiList},
  };
  if (caption == "E-Log Gesamtdatei") return TotalFileKindFor(contest_type);
  for (const Entry& e : kEntries) {
    if (e.caption == caption) return e.kind;
  }
  for (ExportKind kind : {ExportKind::kCabrillo3, ExportKind::kAdif3}) {
    if (ExtraCaption(kind) == caption) return kind;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> ExtraExportCaptions() {
  return {ExtraCaption(ExportKind::kCabrillo3), ExtraCaption(ExportKind::kAdif3)};
}

bool IsOutputMenuCaption(std::string_view caption) {
  return KindOfCaption(caption, 'I').has_value();
}

bool RunOutputMenuEntry(std::string_view caption, const std::string& data_directory,
                        int32_t contest_number, OutputWindows& windows) {
  if (!IsOutputMenuCaption(caption)) return false;
  const DayTime now = CurrentClock().UtcNow();
  ExportSource source;
  if (!source.Open(data_directory, contest_number, now.day, now.seconds).ok()) return false;
  const std::optional<ExportKind> kind = KindOfCaption(caption, source.context().contest_type());
  RunOutput(*kind, source.context(), source.qsos(), windows);
  return true;
}

}  // namespace korvelant
