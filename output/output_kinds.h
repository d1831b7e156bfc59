// The outputs of a contest: the output kinds that the output menu runs (printer or file), the two
// exports in today's standard formats (Cabrillo 3.0 and ADIF 3), and everything about a kind that
// does not depend on the log: its target, file extension, the texts of the save dialog, the
// proposed file name and whether the contest's output menu offers it.
//
// Numbers are the output kind numbers (OutputKind, 1..16) where a kind has one; the two modern
// exports have no number and are named only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/contest_codes.h"
#include "catalogue/contest_definition.h"

namespace korvelant {

// Every output the writers produce. The first fourteen carry their output kind number.
enum class ExportKind : uint8_t {
  kPaperCover = 1,
  kPaperMultiList = 3,
  kPaperBandList = 4,
  kPaperQsoList = 5,
  kCoverFile = 7,
  kQsoListFile = 8,
  kStf = 9,
  kAdif = 10,
  kCabrillo = 11,
  kBandListFile = 12,
  kTotalFile = 13,
  kCsv = 14,
  kMultiListFile = 15,
  kEdi = 16,
  kCabrillo3 = 101,  // Cabrillo 3.0 as contest robots take it
  kAdif3 = 102,      // ADIF 3.1, UTF-8
};

// Where an output goes.
enum class OutputTarget : uint8_t { kPrinter, kFile };

// The fixed facts of one output.
struct ExportKindInfo {
  ExportKind kind;
  int number;             // output kind number, 0 for the modern exports
  std::string_view name;  // command-line name: "paper-cover", "qso-list", "cabrillo3", ...
  OutputTarget target;
  // The menu entry that offers the kind; nullopt: the menu offers it always (kinds 13 and 14) or
  // it is not in the menu (the modern exports, which are always available).
  std::optional<OutputMenuEntry> menu_entry;
  std::string_view extension;          // ".SUM", "-multi.txt"; empty for printer kinds
  std::string_view default_extension;  // of the save dialog: "SUM", "txt"
  std::string_view description;        // "E-Log - Deckblattdatei " (save hint)
  std::string_view filter;             // "E-Log Deckblatt (*.SUM)|"
  // "Datei ... wurde erstellt." is shown after writing (QSO-list, band-list and multi-list files).
  bool reports_created;
  // The written file is then shown in the text viewer (kinds 7, 8, 9 and 12).
  bool shown_in_viewer;
};

// All outputs: the output kinds in number order, then the modern exports.
std::span<const ExportKindInfo> ExportKinds();

// The facts of a kind (never nullptr for a value of the enum).
const ExportKindInfo& KindInfo(ExportKind kind);

// The kind of an output kind number (1, 3, 4, 5, 7..16), or nullopt.
std::optional<ExportKind> ExportKindFromNumber(int number);
// The kind named on the command line ("cover", "cabrillo3") or given by its number as text
// ("7"); nullopt for anything else.
std::optional<ExportKind> ExportKindFromText(std::string_view text);

// The output kind that the menu entry "E-Log Gesamtdatei" runs for a contest type: the STF file
// for types '5' and 'P', the total file otherwise.
ExportKind TotalFileKindFor(char contest_type);

// The kind a menu entry's output code runs for a contest type (OutputKind::kTotalFile by
// TotalFileKindFor); nullopt for a code that names no output.
std::optional<ExportKind> ExportKindOf(OutputKind output, char contest_type);

// True when the contest's output menu offers the kind (its menu entry is in the definition's
// OutputKinds, or the kind is always offered).
bool MenuOffers(const ContestDefinition& definition, ExportKind kind);

// The own call as it goes into file names: every "/" replaced by "_" ("DL1ABC/P" -> "DL1ABC_P").
std::string OwnCallForFile(std::string_view own_call);

// The class part of a file name: empty for an empty class name, else "-" followed by the name
// with every ":" removed, every "." replaced by "-" and every "/", "\" and "," by "_".
std::string ClassForFile(std::string_view class_name);

// The proposed file name of a file kind: OwnCallForFile, then (when a class is chosen, that is
// `participation_type` above 0) ClassForFile of the class's name, then the extension. The
// Cabrillo-style file is always OwnCallForFile + ".CAB". Empty for printer kinds.
std::string ProposedFileName(ExportKind kind, std::string_view own_call,
                             const ContestDefinition& definition, uint8_t participation_type);

// The text of the information shown before the save dialog ("Geben Sie im folgenden Dialog an,
// wohin die E-Log - Deckblattdatei DL1ABC.SUM gespeichert werden soll.") and its title.
inline constexpr char kFileOutputTitle[] = "Dateiausgabe:";
std::string SaveHintText(ExportKind kind, std::string_view own_call);
// The one filter entry of the save dialog: the kind's filter text, OwnCallForFile and the
// extension ("E-Log Deckblatt (*.SUM)|DL1ABC.SUM").
std::string SaveFilterText(ExportKind kind, std::string_view own_call);
// "Die Datei <name> konnte nicht erstellt werden."
std::string CannotCreateText(std::string_view file_name);
// "Datei <name> wurde erstellt."
std::string CreatedText(std::string_view file_name);

}  // namespace korvelant
