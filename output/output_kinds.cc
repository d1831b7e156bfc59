/*
 * Holds one constant table of all sixteen outputs and answers every lookup by a linear search of
 * it: by kind, by number, or by command-line name or number as text. It also maps menu output
 * codes to kinds, tells whether a contest's menu offers a kind, and builds file-name parts and the
 * German dialog texts from a row and the own call. In the table the first fourteen rows carry
 * their enum value as number and the two modern exports carry 0. Nothing here reads the log.
 */
#include "output/output_kinds.h"

#include <array>
#include <charconv>

namespace korvelant {
namespace {

using M = OutputMenuEntry;
constexpr auto kPrinter = OutputTarget::kPrinter;
constexpr auto kFile = OutputTarget::kFile;

// clang-format off
constexpr std::array<ExportKindInfo, 16> kKinds = {{
  {ExportKind::kPaperCover, 1, "paper-cover", kPrinter, M::kPaperCover, "", "", "", "", false, false},
  {ExportKind::kPaperMultiList, 3, "paper-multi", kPrinter, M::kPaperMultiList, "", "", "", "", false, false},
  {ExportKind::kPaperBandList, 4, "paper-bands", kPrinter, M::kPaperBandList, "", "", "", "", false, false},
  {ExportKind::kPaperQsoList, 5, "paper-qso", kPrinter, M::kPaperQsoList, "", "", "", "", false, false},
  {ExportKind::kCoverFile, 7, "cover", kFile, M::kElogCover, ".SUM", "SUM",
   "E-Log - Deckblattdatei ", "E-Log Deckblatt (*.SUM)|", false, true},
  {ExportKind::kQsoListFile, 8, "qso-list", kFile, M::kElogQsoList, ".ALL", "ALL",
   "E-Log - Listendatei ", "E-Log Liste (*.ALL)|", true, true},
  {ExportKind::kStf, 9, "stf", kFile, M::kStf, ".STF", "STF",
   "STF - Listendatei ", "STF-Liste (*.STF)|", true, true},
  {ExportKind::kAdif, 10, "adif", kFile, M::kAdif, ".ADI", "ADI",
   "ADIF - Listendatei ", "ADIF-Liste (*.ADI)|", true, false},
  {ExportKind::kCabrillo, 11, "cabrillo", kFile, M::kCabrillo, ".CAB", "CAB",
   "Cabrillo - Datei ", "Cabrillo-Datei (*.CAB)|", true, false},
  {ExportKind::kBandListFile, 12, "band-list", kFile, M::kElogBandList, ".BND", "BND",
   "E-Log - Bandlistendatei ", "E-Log Bandliste (*.BND)|", true, true},
  {ExportKind::kTotalFile, 13, "total", kFile, std::nullopt, ".TXT", "TXT",
   "E-Log - Gesamtdatei ", "E-Log Gesamtdatei (*.TXT)|", true, false},
  {ExportKind::kCsv, 14, "csv", kFile, std::nullopt, ".CSV", "CSV",
   "CSV - Listendatei ", "CSV-Liste (*.CSV)|", true, false},
  {ExportKind::kMultiListFile, 15, "multi-list", kFile, M::kElogMultiList, "-multi.txt", "txt",
   "E-Log - Multi-Checkliste ", "E-Log Multicheckliste (*.txt)|", true, false},
  {ExportKind::kEdi, 16, "edi", kFile, M::kEdi, ".EDI", "EDI",
   "EDI - Datei ", "EDI-Datei (*.EDI)|", true, false},
  // The modern exports: not in the contest's menu, written for every contest.
  {ExportKind::kCabrillo3, 0, "cabrillo3", kFile, std::nullopt, ".log", "log",
   "Cabrillo-3.0-Datei ", "Cabrillo 3.0 (*.log)|", true, false},
  {ExportKind::kAdif3, 0, "adif3", kFile, std::nullopt, ".adi", "adi",
   "ADIF-3-Datei ", "ADIF 3 (*.adi)|", true, false},
}};
// clang-format on

}  // namespace

// The span covers the whole table in its row order: the numbered kinds first, then the two modern
// exports.
std::span<const ExportKindInfo> ExportKinds() {
  return kKinds;
}

// A kind missing from the table falls back to the first row, the paper cover.
const ExportKindInfo& KindInfo(ExportKind kind) {
  for (const auto& info : kKinds) {
    if (info.kind == kind) return info;
  }
  return kKinds.front();  // unreachable for a value of the enum
}

std::optional<ExportKind> ExportKindFromNumber(int number) {
  // Zero and negatives are refused first, since the two modern exports carry number 0 and would
  // otherwise match.
  if (number <= 0) return std::nullopt;
  for (const auto& info : kKinds) {
    if (info.number == number) return info.kind;
  }
  return std::nullopt;
}

std::optional<ExportKind> ExportKindFromText(std::string_view text) {
  // Names are tried first; only then is the whole text parsed as a decimal number.
  for (const auto& info : kKinds) {
    if (info.name == text) return info.kind;
  }
  int number = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  // The number must use up the whole text: "7" gives the cover file, while "7x", " 7" and "" give
  // nullopt.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return ExportKindFromNumber(number);
}

ExportKind TotalFileKindFor(char contest_type) {
  return contest_type == '5' || contest_type == 'P' ? ExportKind::kStf : ExportKind::kTotalFile;
}

// The total-file code depends on the contest type and the two modern codes map directly; every
// other code goes through its number, so a number no row carries, such as 2 or 6, gives nullopt.
std::optional<ExportKind> ExportKindOf(OutputKind output, char contest_type) {
  if (output == OutputKind::kTotalFile) return TotalFileKindFor(contest_type);
  if (output == OutputKind::kCabrillo3) return ExportKind::kCabrillo3;
  if (output == OutputKind::kAdif3) return ExportKind::kAdif3;
  return ExportKindFromNumber(Number(output));
}

bool MenuOffers(const ContestDefinition& definition, ExportKind kind) {
  const ExportKindInfo& info = KindInfo(kind);
  // A kind without a menu entry is offered whatever the definition lists.
  if (!info.menu_entry) return true;
  return definition.OutputKinds.Contains(Element(*info.menu_entry));
}

std::string OwnCallForFile(std::string_view own_call) {
  std::string text(own_call);
  for (char& c : text) {
    if (c == '/') c = '_';
  }
  return text;
}

// Example: "A.1/B:" becomes "-A-1_B", the dot turned into "-", the slash into "_" and the colon
// dropped.
std::string ClassForFile(std::string_view class_name) {
  if (class_name.empty()) return "";
  std::string text = "-";
  for (char c : class_name) {
    switch (c) {
      case ':':
        break;
      case '.':
        text += '-';
        break;
      case '/':
      case '\\':
      case ',':
        text += '_';
        break;
      default:
        text += c;
    }
  }
  return text;
}

std::string ProposedFileName(ExportKind kind, std::string_view own_call,
                             const ContestDefinition& definition, uint8_t participation_type) {
  const ExportKindInfo& info = KindInfo(kind);
  // Printer kinds have no file, so no name is proposed.
  if (info.target == OutputTarget::kPrinter) return "";
  std::string name = OwnCallForFile(own_call);
  // A participation type the definition does not know adds nothing; unlike chosen_class, the
  // class's InUse flag is not checked. Example: call "DL1ABC/P", class "A.1" and the STF kind give
  // "DL1ABC_P-A-1.STF".
  if (kind != ExportKind::kCabrillo && participation_type != 0) {
    if (const ContestClass* c = definition.Class(participation_type)) name += ClassForFile(c->Name);
  }
  return name + std::string(info.extension);
}

std::string SaveHintText(ExportKind kind, std::string_view own_call) {
  const ExportKindInfo& info = KindInfo(kind);
  // The description ends in a blank so the file name follows directly; the text is always German.
  return "Geben Sie im folgenden Dialog an, wohin die " + std::string(info.description) +
         OwnCallForFile(own_call) + std::string(info.extension) + " gespeichert werden soll.";
}

std::string SaveFilterText(ExportKind kind, std::string_view own_call) {
  const ExportKindInfo& info = KindInfo(kind);
  // The filter text ends in "|", so the file name after it forms the pattern part of the dialog's
  // entry.
  return std::string(info.filter) + OwnCallForFile(own_call) + std::string(info.extension);
}

std::string CannotCreateText(std::string_view file_name) {
  return "Die Datei " + std::string(file_name) + " konnte nicht erstellt werden.";
}

std::string CreatedText(std::string_view file_name) {
  return "Datei " + std::string(file_name) + " wurde erstellt.";
}

}  // namespace korvelant
