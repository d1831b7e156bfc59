// The contest configuration dialog (TEingContestStd) without pixels: every field of the dialog as
// a plain value, the opening steps, the summary rows and totals, the class click with its period
// presets, date and time completion on leaving a field, the save with its checks, the extras of
// the contest types and the Escape question. The window moves values between its widgets and
// this class and nothing else.
//
// Texts are Windows-1252 as stored. Messages and questions go to the installed dialogs (ShowInfo,
// AskYesNo) already chosen by language. Storage is reached through ContestConfigStorage, which
// the window binds to the contest file, the statistics file and the suite's own-station record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/contest_definition.h"
#include "config/contest_record.h"
#include "config/evaluation_record.h"

namespace korvelant {

// What the dialog's text fields take, in characters. A field that is stored somewhere takes what
// that place holds (the contest record's capacities, the suite's own-station record); the others
// are the dialog's own.
inline constexpr size_t kDateFieldLength = 10;  // "dd.mm.yyyy"
inline constexpr size_t kTimeFieldLength = 5;   // "hh:mm"
inline constexpr size_t kSwlFieldLength = 14;
inline constexpr size_t kDokFieldLength = 8;
inline constexpr size_t kQslDefaultLength = 1;
// eJahre until the contest type sets its own length (ContestConfigFields::eJahre_length).
inline constexpr size_t kExtraFieldLength = contest::kClubCode.capacity;
// Name, street, "PLZ+Ort" and country in the suite's own-station record.
inline constexpr size_t kStationTextLength = 50;
inline constexpr size_t kStationDokLength = 10;
inline constexpr size_t kStationLocatorLength = 6;
// "PLZ+Ort" is stored as the postcode, one blank and the place.
inline constexpr size_t kPlaceFieldLength = kStationTextLength - contest::kOwnPostcode.capacity - 1;

// The fields a failed check marks light red (RGB 255, 128, 128) and focuses.
enum class ConfigField {
  kNone,
  kName,          // eName
  kDateFrom,      // eDatumvon
  kDateTo,        // eDatumbis
  kTimeFrom,      // eZeitvon
  kTimeTo,        // eZeitbis
  kCall,          // eCall
  kSwl,           // eSWL
  kDok,           // eDOK
  kLocator,       // eLoc
  kPostcode,      // ePLZ
  kClass,         // eteilnahmeart
  kComputerTime,  // the group "Computerzeit"
  kExtra,         // eJahre of groupZusatz
  kStationText,   // the station text of the group "Station"
};

// What started a save. Only a button save shows messages and asks questions; the silent save
// (the class click) skips every check that would.
enum class SaveTrigger { kSilent, kClose, kStart, kOutput };

enum class SaveResult {
  kSaved,          // both records written
  kRefused,        // a check failed or a question was answered No; nothing written
  kStorageFailed,  // a write failed; the storage message has been shown
};

// How the dialog closes after Escape or a button.
enum class CloseResult { kStay, kStart, kClose, kCancel };

// kNone when the chosen button was disabled by the class's modes.
enum class StartMode { kNone, kCw, kSsb, kFm, kPr };

// The suite's own-station data the dialog shows and writes back.
struct ConfigStationData {
  std::string name;
  std::string street;
  std::string postcode_place;  // "PLZ+Ort": postcode, one blank, place
  std::string country;
  std::string dok;
  std::string locator;
  std::string own_call;    // the program-wide own call
  std::string swl_number;  // the own listener number
};

// Where a save writes. Every call returns false on a storage failure.
class ContestConfigStorage {
 public:
  virtual ~ContestConfigStorage() = default;
  // Adds a new contest record; on success the record holds the number the file assigned.
  virtual bool InsertContest(ContestRecord& contest) = 0;
  virtual bool UpdateContest(const ContestRecord& contest) = 0;
  virtual bool InsertEvaluation(const EvaluationRecord& evaluation) = 0;
  virtual bool UpdateEvaluation(const EvaluationRecord& evaluation) = 0;
  // Writes the suite's own-station record (creating it when missing).
  virtual bool WriteOwnStation(const ConfigStationData& station) = 0;
  // The member number the suite's call-book holds for `call`: the DIG number for contest type
  // '7', the AGCW number for 'f'. Empty when there is none.
  virtual std::string MemberNumberOf(std::string_view call, char contest_type) = 0;
};

// One row of the summary ("Auswertung"); values right-aligned in 5 positions.
struct SummaryRow {
  bool visible = false;
  std::string label;  // compact band name
  std::string qso;
  std::string multi;
  std::string points;
};

struct SummaryView {
  std::array<SummaryRow, kContestSlots> rows;
  bool band_rows_hidden = false;     // type 'E' with a multiplier scope: totals at the top
  bool multi_column_visible = true;  // MultiplierScope 0 or 2
  bool multi_enabled = true;         // false without multiplier kinds: totals full width, centred
  std::string qso_total;             // "12 QSO"
  std::string multi_total;           // "3 Multi x", empty without multiplier kinds
  std::string points_total;          // "40 Punkte =", empty without multiplier kinds
  bool points_label_visible = true;
  std::string score;  // "120 Pkt."
  bool score_visible = true;
  int64_t score_value = 0;
};

// One entry of the output menu and the output it runs.
struct OutputMenuItem {
  std::string caption;
  bool enabled = false;
  OutputKind output = OutputKind::kTotalFile;
};

// Every value of the dialog. Members are named after the controls they stand for.
struct ContestConfigFields {
  std::string eName, eDatumvon, eDatumbis, eZeitvon, eZeitbis;
  std::string eCall, eSWL, eDOK, eLoc, ecname, eStrasse, eLand, ePLZ, eOrt;
  DistrictLabel district_label = DistrictLabel::kDok;  // the caption of eDOK: Caption(label)

  std::vector<std::string> classes;  // descriptions of eteilnahmeart
  int class_index = -1;              // -1 = none
  bool class_enabled = true;
  bool class_two_columns = false;

  StartMode start_mode = StartMode::kCw;
  std::array<bool, 4> mode_enabled{true, true, true, true};  // CW, SSB, FM, PR
  std::string pr_caption = "PR";                             // "PR", "DIGI" or "FSK441"

  bool date_auto = false, time_auto = false, band_auto = false;
  bool band_auto_visible = true;
  bool auto_options_enabled = true;
  bool rst_sent_fixed = false, rst_rcvd_fixed = false;
  bool report_options_visible = true, report_options_enabled = true;
  std::string eQSLw, eqslr;
  bool rst_not_locked = false;
  bool rst_not_locked_visible = true;
  bool log_uncounted_dupes = false;

  bool time_buttons_visible = true;
  bool local_time_checked = false, utc_time_checked = false;

  // Extras of the contest types.
  bool zusatz_visible = false;
  std::string zusatz_caption1, zusatz_caption2;
  int eJahre_length = 0;
  std::string eJahre;
  bool party_visible = false;
  std::string party_caption, party_question;
  bool party_yes = false;
  bool group_visible = false;  // "Wertungsgruppe"
  int group_choice = 0;        // 0 S, 1 M, 2 SWL
  bool station_visible = false;
  std::string station_text;
  bool station_selfbuilt = false, station_unique = false;

  std::string caption;
  bool start_visible = true, cancel_visible = true, ok_default = false;
};

// What the DOK field asks for: the district code ("LDK") for contest type 'A' and with the LDK
// multiplier, the area with the area multiplier, else the DOK.
DistrictLabel DistrictLabelOf(const ContestDefinition& definition, char contest_type);

class ContestConfigForm {
 public:
  // `contest` and `evaluation` are the current records (work buffers); both must outlive the
  // form. `definition` is the contest definition built for the record; the form rebuilds it after
  // every save and class click. `data_directory` holds the station text files.
  ContestConfigForm(ContestRecord& contest, EvaluationRecord& evaluation,
                    ContestDefinition& definition, ContestConfigStorage& storage,
                    std::string data_directory);

  // The opening steps. `contest_type` is the code of a new contest (an existing one keeps its
  // own); `station` the suite's own-station data; `local_time_offset` the program-wide offset.
  void Open(bool is_existing, char contest_type, bool change_only, ConfigStationData station,
            int32_t local_time_offset, std::string_view own_locator);

  ContestConfigFields& fields() { return f_; }
  const ContestConfigFields& fields() const { return f_; }
  bool is_existing() const { return existing_; }
  const ConfigStationData& station() const { return station_; }
  int32_t local_time_offset() const { return local_time_offset_; }
  // The fields currently marked light red.
  bool IsMarked(ConfigField field) const;
  // The field a failed check focused last.
  ConfigField focus() const { return focus_; }

  // The summary of the current records and definition.
  SummaryView Summary() const;

  // eteilnahmeart click with the new selection.
  void ClassClick(int index);

  // Entering and leaving a field. Date and time fields (kDateFrom .. kTimeTo) are completed on
  // leaving; leaving the call field of types '7' and 'f' fills in the member number from the
  // call-book while the number field reads "0".
  void FieldEnter(ConfigField field);
  void FieldExit(ConfigField field);
  // Any edit of name, call, DOK, locator, postcode or a date field resets its warning colour;
  // for type 'U' a DOK edit also stores the DOK and re-evaluates the district question.
  void FieldChanged(ConfigField field);

  // The save of the dialog.
  [[nodiscard]] SaveResult Save(SaveTrigger trigger);
  // "Contest starten" and "Beenden": save, then the close result (kStay when the save failed).
  CloseResult StartClick();
  CloseResult CloseClick();
  // Escape: "Änderungen übernehmen?"; Yes presses "Beenden", No closes without saving.
  CloseResult EscapePressed();
  // "Drucken / E-Log": saves and returns the menu (empty when the save failed).
  std::vector<OutputMenuItem> OutputClick();
  std::vector<OutputMenuItem> OutputMenu() const;

  // The station text file of types 'b' and 'j' for the current contest number.
  std::string StationFilePath() const;

 private:
  bool Refuse(SaveTrigger trigger, ConfigField field, std::string_view german,
              std::string_view english);
  bool AsksLdk() const;
  bool CheckExtras(SaveTrigger trigger);
  void ApplyModes();
  void ApplyPeriodPresets(int class_number);
  void RebuildDefinition();
  void OpenExtras();
  void EvaluateDistrictQuestion();
  std::string& FieldText(ConfigField field);

  ContestRecord& contest_;
  EvaluationRecord& evaluation_;
  ContestDefinition& definition_;
  ContestConfigStorage& storage_;
  std::string dir_;
  ContestConfigFields f_;
  ConfigStationData station_;
  std::string own_locator_;
  int32_t local_time_offset_ = 0;
  bool existing_ = false;
  bool evaluation_stored_ = false;
  bool change_only_ = false;
  char type_ = 0;
  bool filling_ = false;
  std::array<std::string, 4> entry_texts_;
  std::vector<ConfigField> marked_;
  ConfigField focus_ = ConfigField::kNone;
};

}  // namespace korvelant
