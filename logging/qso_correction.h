// Correcting logged QSOs without windows: what the QSO edit dialog ("QSO ändern") shows for a
// QSO, what accepting it writes back, and deleting a QSO with its information text and
// question. The logging window, the QSO list and `korvelant-cli enter` (edit, delete) call these
// with the open contest's log, rules, running score and dialogs.
//
// Every change that can affect the score ends in renumbering (renumber_log.h), a recount of the
// running score from the renumbered log and the stored summary (contest and evaluation records
// given) written from it: ContestScore::StoreTotals stores what Recalculate would, so the log is
// read once; without a running score Recalculate reads it. An edit that cannot affect the score
// (name, QTH, frequency, QSL marks, date and time ...) is written back alone, and the running
// score follows it in memory.
//
// A field of the dialog that is left as it was filled keeps the stored value exactly (date, time
// and frequency do not go through their texts again). After a change of the call, a prefix
// field left as it was filled holds the old call's prefix: the prefix found for the new call
// stands instead. A received part emptied in the dialog clears what it had set (DOK, locator,
// region, member number), as a fresh entry starts from a clear record.
//
// The edit dialog:
//   "Nummer:   " + QsoNo; eCall; eCall2 (caption "Call2", listener logs only, where the
//   received caption reads "RST2"); the reports as signal report and parts 2..4 (in a listener
//   log the rows swap as in the logging window: the first row is the received report); for
//   contest types '7', 'i', 'k' received part 2 shows Call2, for 'f' received part 3; eFreq;
//   the mode combo (or, when the mode list holds "DIGITAL", the free mode field emode); the band
//   combo; date "dd.mm.yyyy" and time "hh:mm:ss"; QSL sent and QSL received (one character
//   each); the prefix field (PrefixEdit under "Präfix" in prefix-counting contests, else
//   MultiPrefix under "DXCC"); name and QTH. Closing the dialog always accepts it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/contest_definition.h"
#include "config/contest_record.h"
#include "config/evaluation_record.h"
#include "logging/entry_fields.h"
#include "logging/entry_rules.h"
#include "logging/qso_record.h"
#include "logging/renumber_log.h"
#include "logging/score.h"
#include "radio/band.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

class Dialogs;
class FileObject;

// The deletion's information text and question.
inline constexpr char kDeleteInformation[] =
    "Durch das L\xF6schen eines Eintrages werden die Nummern aller nachfolgenden Eintr\xE4ge um 1 "
    "verringert.";
// "Eintrag " + call + " löschen?"
std::string DeleteQuestion(std::string_view call);

// The open contest the corrections work on. `log` and `definition` and `contest` are required;
// the rest may be null. Pointers must stay valid for the call.
struct QsoCorrectionContext {
  FileObject* log = nullptr;  // the open QSO log
  const ContestDefinition* definition = nullptr;
  // The contest record (its type and class for the rules); recalculation stores the summary in
  // it and in `evaluation` when both are given.
  ContestRecord* contest = nullptr;
  EvaluationRecord* evaluation = nullptr;
  EntryRules* rules = nullptr;    // prefix, exchange parsing and points; required for EditQso
  ContestScore* score = nullptr;  // the running score: follows every change, counted again
                                  // after a renumbering
  BandCode band = kNoBand;        // the window's current band (the tables after a recount)
  Dialogs* dialogs = nullptr;     // nullptr: the installed dialogs
  RenumberProgress progress;      // progress of renumbering and recalculation
};

// The edit dialog's fields. `fields` holds the texts of the controls the logging window also has
// (eCall, eCall2, eRSTs1..4, eRSTr1..4, eFreq, eName, eQTH, eDatum, ezeit, emode).
struct QsoEditForm {
  std::string number_caption;  // "Nummer:   " + QsoNo
  EntryFields fields;
  BandCode band = kNoBand;       // the band combo
  std::string mode;              // the mode combo
  bool free_mode = false;        // the mode list holds "DIGITAL": emode stands for the combo
  char qsl_send = ' ';           // "&QSL s"
  char qsl_rcvd = ' ';           // "QSL r"
  std::string prefix;            // the prefix field
  std::string prefix_caption;    // "Präfix" or "DXCC"
  bool call2_shown = false;      // eCall2 and its caption "Call2" (listener logs)
  std::string received_caption;  // "RST2" in a listener log, else ""
};

// Fills the dialog for `qso` (a contact, not a band-change marker).
QsoEditForm FillQsoEditForm(const QsoRecord& qso, const ContestDefinition& definition,
                            char contest_type);

// The dialog's keys (they change only the form):
// Choosing a mode: "CW" appends "9" to a two-character signal report and turns a blank third
// character into "9"; "SSB" and "FM" turn the final "9" of a three-character signal report into
// a blank (both signal reports).
void SelectEditMode(QsoEditForm& form, std::string_view mode);
// Choosing a band: a frequency outside it becomes the band's nominal frequency.
void SelectEditBand(QsoEditForm& form, BandCode band);
// Leaving the frequency field: the value is normalised and selects the band it lies in (among
// the contest's bands).
void LeaveEditFrequency(QsoEditForm& form, const ContestDefinition& definition);

// The edit changes something that can change the score: Call (multiplier kind 10), MultiPrefix
// (2), RegionCode (12, 15), Call2 (16, 19), Locator (5, 6), the DOK (4, 8, 17), PrefixEdit (1),
// the sent report text, Band or Mode; in contest types '7', 'f', 'k' every edit.
bool IsScoreRelevantEdit(const QsoRecord& before, const QsoRecord& after,
                         const ContestDefinition& definition, char contest_type);

// What a correction did.
struct CorrectionResult {
  // ok, or the failed storage operation's status (reported by the file layer; a failed
  // renumbering also showed its message).
  FileStatus status;
  bool found = false;           // the QSO exists and is a contact
  bool changed = false;         // written back (edit) or deleted (delete)
  bool score_relevant = false;  // renumbered and recalculated
  // The edited QSO as stored afterwards, its points, and where it stands now (the grid
  // positions on it): record number and QSO number after a renumbering.
  QsoRecord record;
  uint16_t points = 0;
  int32_t record_no = 0;
  int32_t qso_no = 0;
  RenumberResult renumber;
};

// Accepts the edit dialog for the stored QSO `record_no` (index 4): the fields are written into
// the record as the dialog's accept does (call, second call, reports, the Call2 part, prefix and
// points refreshed, the received parts parsed, mode, date, time, QSL marks, prefix field, band,
// points again, name and QTH, frequency) and the record is written back. When the edit is score
// relevant, the log is renumbered, the summary recalculated and the running score counted
// again; otherwise the running score follows the change. A band-change marker or a missing
// record is not edited (found false).
CorrectionResult EditQso(QsoCorrectionContext& context, int32_t record_no, const QsoEditForm& form);

// Deletes the stored QSO `record_no` after the information text and the question (answered No:
// nothing happens). The running score loses its QSO and points, the log is renumbered, the
// summary recalculated and the running score counted again. Band-change markers are not
// deleted (found false, no question).
CorrectionResult DeleteQso(QsoCorrectionContext& context, int32_t record_no);

// The record number of the contact with QSO number `qso_no` (index 13), or 0 when there is none
// (a read failure is returned as its status).
[[nodiscard]] FileStatus FindQsoByNumber(FileObject* log, int32_t qso_no, int32_t* record_no);

}  // namespace korvelant
