// Renumbering a QSO log: every contact (band-change markers are dropped) in date/time order
// (index 1) gets QsoNo 1..N, RecordNo 1..N, BandSeqA = BandSeqB = its position within its band
// and ModeSeq its position within its mode code; the multipliers are evaluated again record by
// record in that order, so that the new-multiplier marks stand at the first QSO of each value.
// Contests that send the QSO number on the air (a sent exchange part of kind 7) are never
// renumbered: their numbers went out over the air.
//
// The log is never at risk. The renumbered log is built completely beside the log as the file
// set "KVLKTEMP" (the QSO log's definition under the scratch name), made durable, and then put
// in place of the log's files as a rebuild does it:
//   1. the log's index file is deleted, the directory synced;
//   2. the new data file is renamed over the log's data file, the new index file renamed to the
//      log's index file name, the directory synced.
// A crash before step 2 leaves the old data file without an index, which the next open rebuilds
// from it: the old log, whole. A crash inside step 2 leaves the new data file without an index:
// the new log, whole, once the open has rebuilt its index. The data file alone decides which,
// and it is replaced by one rename. A failure before step 2 removes the scratch set and leaves
// the log as it was; a scratch set left by a crash is replaced by the next renumbering (one that
// someone has open is left alone, and that renumbering fails).
//
// A renumbering that would give every record the bytes it already has (the usual case after
// deleting the last QSO, or at closing a log that is in order) writes nothing at all.
//
// The file names and the byte format of the log do not change: the suite's other programs read
// the same files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "catalogue/contest_definition.h"
#include "logging/multiplier_rules.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

class FileObject;

// The title of the renumbering's progress window and its error messages (shown through the
// installed dialogs).
inline constexpr char kRenumberTitle[] = "Neunummerierung";
inline constexpr char kRenumberScratchError[] = "Fehler beim Aufbau der tempor\xE4ren Datenbank";
inline constexpr char kRenumberRebuildError[] = "Fehler beim Neuaufbau der Datenbank";

// Progress: the window title and the part done, 0..100. It is also called while the engine builds
// the new log's indexes, where a call into the engine would fail (10446): it only shows.
using RenumberProgress = std::function<void(std::string_view title, int percent)>;

struct RenumberOptions {
  RenumberProgress progress;
  // A stored QSO (its record number) whose record number and QSO number after the renumbering
  // the caller wants to know (the grid positions on it). 0: none.
  int32_t follow_record_no = 0;
};

struct RenumberResult {
  // ok, or the failed operation's status; the message was shown.
  FileStatus status;
  // The contest sends its QSO numbers: nothing was renumbered.
  bool serial_numbers = false;
  // The log's files were replaced by the renumbered ones.
  bool rewritten = false;
  // Contacts in the log afterwards, and band-change markers the renumbering dropped.
  int64_t contacts = 0;
  int64_t markers_dropped = 0;
  // The followed QSO after the renumbering (unchanged when nothing was rewritten; 0 when it
  // was not found).
  int32_t followed_record_no = 0;
  int32_t followed_qso_no = 0;
};

// A sent exchange part of the contest is the QSO number (kind 7).
bool SendsQsoNumbers(const ContestDefinition& definition);

// Renumbers the open QSO log `log` (the session's file object; it stays acquired and usable, its
// current record is undefined afterwards). `rules` decide the new-multiplier marks and Call2 as
// the logging window's evaluation does (MultiplierTables::EvaluateMultipliers on fresh tables).
//
// Serial-number contests: nothing is renumbered; a log without any record is only emptied (its
// files created anew, so that no free slot stays behind).
//
// Errors: reading the log fails, its date/time index misses a record (10010: copying through it
// would lose that record), or building or flushing the scratch set fails: kRenumberScratchError
// is shown and the log is unchanged. Closing, replacing or reopening the log fails:
// kRenumberRebuildError is shown, and the log is the old one or the new one (see above), never a
// mixture. Failed reads and the reopening of the log also went the file object's own reporting
// (error trail, retries). The caller counts the score again after a rewrite (RecomputeTotals,
// Recalculate).
[[nodiscard]] RenumberResult RenumberLog(FileObject* log, const ContestDefinition& definition,
                                         const MultiplierRules& rules,
                                         const RenumberOptions& options = {});

// The path of the scratch set next to the log `log_path` (a file set path without extension).
std::string RenumberScratchPath(const std::string& log_path);

}  // namespace korvelant
