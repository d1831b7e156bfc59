// The QSO entry cycle of one open contest without windows: the state of the logging window
// (TContestLogStd) and one method per window event. The logging window, the ADIF import and
// `korvelant-cli enter` drive it; each method returns what the window shows afterwards as plain
// values (EntryView), and ShowScore() what its score area shows.
//
// The session keeps the entry it is preparing in a QsoRecord of its own, not in the QSO log's
// work buffer: the duplicate searches, the numbering and the points read the log through its file
// object and overwrite that buffer. Saving copies the complete entry (numbers, points, padded
// serials, new-multiplier marks) into the buffer and inserts it once; the QSO log flushes every
// insert, so a QSO the session reports as saved is on the disk.
//
// The running score (ContestScore) belongs to the session and follows its events: it is counted
// from the log at opening once the band is chosen; the entry being typed is evaluated on a copy
// (the multiplier display), the record about to be stored is evaluated before its insert so that
// its marks are stored with it, and the stored record then counts; clearing the entry (Esc, a
// duplicate) takes its pending values out again; a band or mode change rebuilds the tables of
// the band. Close writes the totals into the session's contest and evaluation records, which the
// caller stores.
//
// Services come in with SessionServices: the clock, the message boxes, the beep, the prefix
// choice and the data directory. Rules of the contest (checks, duplicates, points, call-book
// fill) come from an EntryRules.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/contest_definition.h"
#include "config/contest_record.h"
#include "config/evaluation_record.h"
#include "logging/entry_call_book.h"
#include "logging/entry_fields.h"
#include "logging/entry_layout.h"
#include "logging/entry_rules.h"
#include "logging/name_case.h"
#include "logging/qso_correction.h"
#include "logging/qso_numbering.h"
#include "logging/qso_record.h"
#include "logging/report_text.h"
#include "logging/score.h"
#include "radio/band.h"
#include "base/clock.h"
#include "base/dialogs.h"
#include "suite/prefix_choice.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

struct SessionServices {
  const Clock* clock = nullptr;      // nullptr: the installed clock
  Dialogs* dialogs = nullptr;        // nullptr: the installed dialogs
  std::function<void()> beep;        // empty: no sound
  PrefixChooser* prefix_chooser = nullptr;
  std::string data_directory;        // "" = the working directory
  std::string own_locator;           // the suite's own locator
  int local_time_offset_hours = 0;   // 0, or the contest's offset when the computer runs local
  NameCase name_case = NameCase::kAsTyped;  // the suite's capitalisation of names and QTHs
};

// What an event did to the entry.
enum class EntryOutcome {
  kNone,           // the entry goes on
  kSaved,          // the QSO is stored (durably) and a new entry is prepared
  kCleared,        // the entry was discarded (a duplicate, Esc) and a new one prepared
  kKept,           // a save was asked for but the save check refused: the entry stays as it is
  kStorageFailed,  // the insert failed: the entry stays, the error went the storage error path
};

// What the window shows.
struct EntryView {
  EntryFields fields;
  std::array<bool, kEntryFieldCount> editable{};
  std::array<std::string, kEntryFieldCount> captions;
  EntryField focus = EntryField::kCall;

  // Labels.
  std::string caption;   // window caption
  std::string lNummer;   // the QSO number of the prepared entry
  std::string lband;     // band name
  std::string lMode;     // mode text
  std::string lDatum;    // date (when set automatically)
  std::string lZeit;     // time (when set automatically)
  std::string lRSTs1;    // fixed sent report ("59"/"599")
  std::string lRSTs2;    // sent exchange when its parts cannot be typed
  std::string lRSTr1;    // fixed received report
  std::string lQSLs;     // "&QSL senden: nein" / "&QSL senden: ja"
  std::string lcallname; // the name found in the call-book, else "QSO-Partner"
  std::string lenter;    // "<ET> = speichern"
  bool btnBand_visible = false;
  bool btnMode_visible = false;
  bool btnNameqth_visible = false;

  uint16_t points = 0;   // the entry's points as they stand

  EntryOutcome outcome = EntryOutcome::kNone;
  QsoRecord saved;       // the QSO as stored, when outcome is kSaved
  FileStatus storage;    // the failed operation's status, when outcome is kStorageFailed
};

class ContestLogSession {
 public:
  // `definition` is the session's own copy. `contest` and `evaluation` are the contest's records
  // (copies; Close writes nothing the session did not change).
  ContestLogSession(ContestDefinition definition, ContestRecord contest,
                    EvaluationRecord evaluation, EntryRules& rules, SessionServices services);
  ~ContestLogSession();
  ContestLogSession(const ContestLogSession&) = delete;
  ContestLogSession& operator=(const ContestLogSession&) = delete;

  // Opening the window for the contest: opens its QSO log, cleans the band-change markers,
  // opens the call-book, chooses the band (first band, the period's band when the band follows
  // the time, the band of the last QSO) and the start mode, runs the clock once and prepares the
  // first entry. A storage failure is returned; the session is then not open.
  [[nodiscard]] FileStatus OpenContestLog();
  bool is_open() const { return log_ != nullptr; }

  // The QSO log while the session is open (for the rules and the window's grid).
  FileObject* log() const { return log_; }
  EntryCallBook& call_book() { return call_book_; }
  CallNumberList& call_numbers() { return call_numbers_; }

  // The window's events.
  EntryView PrepareNextEntry();
  // The text of a field changed to `text` (as typed; it is upper-cased and cut as the field
  // does). A call ending in '#' gets "/P" unless it has one and is then left as with Enter.
  EntryView FieldChanged(EntryField field, std::string_view text);
  // The field loses the focus; `enter` when Enter moved it on.
  EntryView LeaveField(EntryField field, bool enter);
  // Esc: clears the entry.
  EntryView Escape();
  // Makes `band` current (from the band list, F8, the frequency or the clock).
  EntryView SwitchBand(BandCode band);
  // Makes `mode` current (a text of the mode list).
  EntryView SwitchMode(std::string_view mode);
  // F8 / F7: with exactly two entries the other one becomes current; otherwise nothing changes
  // (the window opens its list). True when the switch was made.
  bool ToggleBand();
  bool ToggleMode();
  // The save button: the entry is saved as Enter on its last field saves it (save check,
  // insert, call-book, next entry); kKept when the save check refuses it.
  EntryView Save();
  // Without its mode and band checks the ADIF import takes the band and the mode a file gives
  // even when the contest does not list them: SwitchBand and SwitchMode then accept any band
  // code and any mode text.
  void AcceptUnlistedBandsAndModes(bool accept) { accept_unlisted_ = accept; }
  // Alt+Q or a click on lQSLs.
  EntryView ToggleQsl();
  // F9.
  EntryView ToggleNameQth();
  // The one-second timer.
  EntryView ClockTick();
  // Corrections of stored QSOs, as the edit dialog and the QSO list make them (the QSO is named
  // by its RecordNo, index 4; FindQsoByNumber maps a QSO number). The running score follows;
  // a score-relevant change renumbers the log and recalculates the summary into contest() and
  // evaluation(). Afterwards a new entry is prepared, since the next numbers may have changed.
  // The edit dialog of a stored contact; nullopt when there is none (or it cannot be read).
  std::optional<QsoEditForm> EditForm(int32_t record_no);
  CorrectionResult EditQso(int32_t record_no, const QsoEditForm& form);
  // Asks the deletion's information and question through the session's dialogs.
  CorrectionResult DeleteQso(int32_t record_no);

  // Closing the window; always allowed. The entry being typed is dropped and the totals are
  // written into contest() and evaluation() as recalculation stores them (the caller writes the
  // records to their files); then the log is renumbered in date/time order (RenumberLog) and
  // closed. Returns the status of a failed renumbering (the log is then the old or the new one,
  // whole), else of closing the QSO log.
  FileStatus Close();

  EntryView View() const;
  // What the score area shows: the figures of the current band, the band table, the totals
  // and the matrix, with the entry being typed.
  ScoreView ShowScore() const { return score_.ShowScore(); }
  // The running score (totals, multiplier tables) while the session is open.
  const ContestScore& score() const { return score_; }

  // State, for the window and for tests.
  BandCode current_band() const { return band_; }
  const std::string& current_mode() const { return mode_; }
  const QsoNumbers& next_numbers() const { return numbers_; }
  const QsoRecord& entry() const { return entry_; }
  const EntryFields& fields() const { return fields_; }
  const EntryLayout& layout() const { return layout_; }
  const ContestDefinition& definition() const { return definition_; }
  // The contest's records; after Close they hold the stored totals.
  const ContestRecord& contest() const { return contest_; }
  const EvaluationRecord& evaluation() const { return evaluation_; }
  int32_t last_date() const { return last_date_; }
  int32_t last_time() const { return last_time_; }
  float last_frequency() const { return last_freq_; }

  // The texts a sent serial number shows and is stored as: three digits with leading zeros
  // ("007"); the display of a number above 999 does not fit ("***"), the stored text is the
  // number in full ("1000").
  static std::string SerialDisplay(int32_t number);
  static std::string SerialStored(int32_t number);

 private:
  class Scope;

  const Clock& clock() const;
  void Beep();
  void Inform(std::string_view text);

  // Steps of the cycle.
  void CollectEntry(int focused_part = 0);
  void DropRejectedDoks(ReportParts& received);
  void ShowEntry();
  EntryView SaveEntry();
  void CallTyped();
  void ExchangeTyped(EntryField field);
  EntryView LeaveCall(bool enter);
  void LeaveFrequency();
  FileStatus CleanMarkers();
  void ChooseStartMode();
  std::optional<BandCode> PeriodBand() const;
  void ApplyNumbers();
  void ApplyClockDateTime();
  std::string SignalPreset() const;
  std::string SentExchangePreset(bool stored) const;
  void PresetReports();
  void ApplyBand(BandCode band);
  bool FreeModeShown() const { return free_mode_; }
  std::string EntryMode() const;
  EntryView Result(EntryOutcome outcome);
  void ShowMultipliers();
  QsoCorrectionContext Corrections();

  ContestDefinition definition_;
  ContestRecord contest_;
  EvaluationRecord evaluation_;
  ContestScore score_;
  EntryRules& rules_;
  SessionServices services_;
  EntryLayout layout_;
  EntryCallBook call_book_;
  CallNumberList call_numbers_;

  FileObject* log_ = nullptr;
  QsoRecord entry_;
  EntryFields fields_;
  EntryField focus_ = EntryField::kCall;

  BandCode band_ = kNoBand;
  std::optional<BandCode> pending_band_;
  std::string mode_;
  bool free_mode_ = false;
  QsoNumbers numbers_;
  char qsl_send_ = 'N';
  int32_t last_date_ = -1;
  int32_t last_time_ = -1;
  float last_freq_ = 0;
  std::string last_prefix_;
  std::string looked_up_name_;
  std::string looked_up_qth_;
  std::string last_examined_call_;
  bool enter_ = false;
  bool filling_ = false;
  bool accept_unlisted_ = false;
};

}  // namespace korvelant
