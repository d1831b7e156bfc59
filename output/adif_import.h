// Importing the QSOs of an ADIF file into the open contest through the logging window's entry
// cycle (ContestLogSession), so that every record is checked, duplicate-tested, scored and
// stored exactly like a typed QSO.
//
// Three pieces:
//   AdifMapping     the two lists of the import dialog: the tags of the file ("Felder der
//                   ADIF-Datei") and the fields of the log ("Felder im Log"); a tag dropped on a
//                   field tells which tag that field reads. Mouse and keyboard use the same
//                   operations (Drop, or PickTag / PickField / Assign).
//   AdifFieldValue  the text an entry field takes from one record.
//   ImportAdif      the import: the mode and band checks, the entry of every record, the counts
//                   and the final message; the QSO log is flushed in batches.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/contest_definition.h"
#include "output/adif_reader.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

class ContestLogSession;

// The logging window's button that opens the dialog, and the texts of the dialog.
inline constexpr char kAdifImportButtonCaption[] = "Import von ADIF-Dateien";
inline constexpr char kAdifImportCaption[] = "ADIF-Import";
inline constexpr char kAdifFileMissing[] = "Datei existiert nicht";
inline constexpr char kAdifOpenFilter[] = "ADIF-Datei (*.adi, *.adif)|*.ADI;*.ADIF";
inline constexpr char kAdifDefaultExtension[] = "*.adi";
inline constexpr char kAdifNoCheckCaption[] =
    "keine Mode/Band-\xDC"
    "berpr\xFC"
    "fung";
inline constexpr char kAdifImportIntro[] =
    "Mit dieser Funktion k\xF6nnen ADIF-Dateien anderer Logb\xFC"
    "cher eingelesen werden.";
inline constexpr char kAdifChooseFileCaption[] = "ADIF-Datei ausw\xE4hlen";
inline constexpr char kAdifMappingPage[] = "Feldzuordnung";
inline constexpr char kAdifMappingHint[] =
    "Ziehen Sie mit der Maus die gew\xFCnschten Eintr\xE4ge aus der linken in die rechte Liste.";
inline constexpr char kAdifTagListCaption[] = "Felder der ADIF-Datei";
inline constexpr char kAdifFieldListCaption[] = "Felder im Log";
inline constexpr char kAdifStartCaption[] = "Start";
inline constexpr char kAdifCancelCaption[] = "Abbruch";

// What an item of the field list stands for.
enum class AdifLogField {
  kCall,
  kQsoDate,
  kTimeOn,
  kRstSent,
  kRstRcvd,
  kBand,
  kFreq,
  kMode,
  kPart2,  // received exchange part 2 (extra column 1)
  kPart3,
  kPart4,
};

struct AdifFieldItem {
  AdifLogField field = AdifLogField::kCall;
  std::string name;  // "CALL", ..., or the name of the exchange part ("DOK", "lfd.Nr.")
  std::string tag;   // the tag dropped on the item; empty while none is

  // What the list shows: the name, and once a tag is dropped " (" + tag + ")".
  std::string Text() const;
  bool mapped() const { return !tag.empty(); }
};

class AdifMapping {
 public:
  // The field list of a contest: "CALL", "QSO_DATE", "TIME_ON", "RST_SENT", "RST_RCVD", "BAND",
  // "FREQ", "MODE", then one item for each received exchange part 2, 3, 4 that has a name: the
  // extra column's name of the definition (MultiplierNames 1, 2, 3), or, where that is empty and
  // the part has a kind, the part's caption in the logging window ("DOK", "lfd.Nr.", "LOC").
  AdifMapping(const ContestDefinition& definition, char contest_type);

  // A file was read: the tag list becomes `tags` (first-seen order), every mapping is cleared
  // and nothing is picked.
  void SetTags(std::vector<std::string> tags);

  const std::vector<std::string>& tags() const { return tags_; }
  const std::vector<AdifFieldItem>& fields() const { return fields_; }

  // A tag can be dropped on a field that has no tag yet. Indexes out of range: false.
  bool CanDrop(size_t tag, size_t field) const;
  // Drops tag `tag` on field `field`: the field reads that tag from now on and the tag leaves the
  // tag list. False (and nothing changes) when CanDrop is false.
  bool Drop(size_t tag, size_t field);

  // The keyboard's way: pick a tag, pick a field, assign (Drop of the two picks). Picking an
  // index out of range picks nothing. A successful Assign clears both picks.
  void PickTag(std::optional<size_t> tag);
  void PickField(std::optional<size_t> field);
  std::optional<size_t> picked_tag() const { return picked_tag_; }
  std::optional<size_t> picked_field() const { return picked_field_; }
  bool Assign();

  // "Start" is enabled once a tag has been dropped.
  bool start_enabled() const { return dropped_; }

  // Positions by name, for the command line: a tag of the tag list (any case) and a field (its
  // name exactly, else in any case).
  std::optional<size_t> TagIndex(std::string_view tag) const;
  std::optional<size_t> FieldIndex(std::string_view name) const;

  // The tag a field of the log reads: the tag dropped on the item of that name, else the name
  // itself (upper case), so "CALL", "NAME" and "QTH" read their own tags until told otherwise.
  std::string TagFor(std::string_view field_name) const;
  // The name of the item of a received part (2..4), or "" when the list has none.
  std::string PartName(int part) const;

 private:
  std::vector<std::string> tags_;
  std::vector<AdifFieldItem> fields_;
  std::optional<size_t> picked_tag_;
  std::optional<size_t> picked_field_;
  bool dropped_ = false;
};

// The text an entry field takes from `record`: the value of the tag the field reads (see
// TagFor), or `current` when the record has none. "QSO_DATE" values of 8 characters (yyyymmdd)
// or 6 (yymmdd) become "dd.mm.yy"; "TIME_ON" values of 6 or 4 characters become "hh:mm".
std::string AdifFieldValue(const AdifRecord& record, const AdifMapping& mapping,
                           std::string_view field_name, std::string_view current);

// The mode check: the MODE value (in any case; "PKT", the ADIF name of packet radio, counts as
// "PR") equals one of the contest's modes, or the contest lists "DIGITAL" and the value is
// neither empty nor "CW", "SSB" or "FM".
bool AdifModeAccepted(const ContestDefinition& definition, std::string_view mode);
// The mode text a QSO takes from a MODE value: upper case, "PKT" as "PR", at most 6 characters.
std::string AdifModeText(std::string_view mode);

// The band check: for one of the contest's bands the FREQ value (MHz, when present) lies in
// that band, or the BAND value (when present) names it ("20M", "70cm", "70 CM").
bool AdifBandAccepted(const ContestDefinition& definition, std::string_view freq,
                      std::string_view band);
// The frequency text of the entry: the FREQ value, or when it is empty the nominal frequency of
// the BAND value (empty when that names no band); "." written as ",".
std::string AdifFrequencyText(std::string_view freq, std::string_view band);

struct AdifImportOptions {
  bool no_check = false;    // "keine Mode/Band-Überprüfung"
  size_t batch_size = 500;  // QSOs saved between two flushes of the QSO log (0 counts as 1)
};

struct AdifImportCounts {
  int64_t imported = 0;     // saved
  int64_t duplicates = 0;   // refused as duplicates (on leaving the call or by the save check)
  int64_t refused = 0;      // refused by the save check for another reason (date, time, call)
  int64_t band_errors = 0;  // failed the band check
  int64_t mode_errors = 0;  // failed the mode check
  int64_t durable = 0;      // saved and flushed to the disk
  friend bool operator==(const AdifImportCounts&, const AdifImportCounts&) = default;
};

// The final message: the imported count + " Datensätze importiert", then, each on a line of its
// own and only when above 0: duplicates + " Calls doppelt", refusals + " Datensätze abgewiesen",
// band errors + " fehlende oder falsche Bandangaben", mode errors + " fehlende oder falsche
// Modeangaben". Lines are separated by CR LF.
std::string AdifImportMessage(const AdifImportCounts& counts);

// How one record ended.
enum class AdifRecordOutcome {
  kImported,
  kDuplicate,
  kRefused,
  kBandError,
  kModeError,
  kStorageFailed
};

struct AdifImportProgress {
  size_t done = 0;   // records handled
  size_t total = 0;  // records of the file
  AdifImportCounts counts;
};
// Called before every record and once at the end; false stops the import after
// the records done so far (they stay, flushed).
using AdifImportProgressFn = std::function<bool(const AdifImportProgress&)>;

struct AdifImportResult {
  AdifImportCounts counts;
  FileStatus storage;    // the failed insert or flush; the import stopped there
  bool stopped = false;  // the progress function asked to stop
  size_t records_done = 0;
};

// Enters the records in file order into the open session: for each one the mode and band checks
// (unless `options.no_check`), a cleared entry, the mode, the band of its frequency, date, time,
// frequency and call, leaving the call field (the duplicate check of the call, the call-book),
// name, QTH, reports and received parts, then the save. Messages of the checks go through the
// session's dialogs as they do while typing. While it runs the QSO log is not flushed after every
// insert but after every `options.batch_size` saved QSOs and at the end, so a crash loses at most
// the QSOs of the batch in flight; `counts.durable` tells how many are on the disk. The session
// must be open; it is left open with a prepared entry.
AdifImportResult ImportAdif(ContestLogSession& session, const AdifMapping& mapping,
                            const std::vector<AdifRecord>& records,
                            const AdifImportOptions& options,
                            const AdifImportProgressFn& progress = {});

}  // namespace korvelant
