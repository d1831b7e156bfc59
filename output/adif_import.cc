/*
 * Imports ADIF records into an open contest log by driving the logging session as if each contact
 * were typed. AdifMapping pairs the file's tags with log fields: eight fixed fields, plus up to
 * three received exchange parts named from the contest definition or the logging window's
 * captions. A tag is removed from the free list once it is given to a field. RecordImport::Run
 * checks mode and band, switches the session's mode and band, and fills the entry fields in a set
 * order. It then leaves the call field, which can clear the entry as a duplicate, saves, and
 * classifies the result. ImportAdif runs this per record, counts outcomes, and flushes the log in
 * batches while per-insert flushing is off. It reports progress and stops on a storage failure or
 * when progress returns false.
 */
#include "output/adif_import.h"

#include <algorithm>
#include <cstdio>

#include "base/code_page.h"
#include "base/picture.h"
#include "base/text.h"
#include "logging/contest_log_session.h"
#include "logging/entry_layout.h"
#include "logging/exchange_check.h"
#include "logging/qso_log_search.h"
#include "radio/band.h"
#include "radio/mode.h"

namespace korvelant {
namespace {

// The constructor pairs this array with its own fixed list by index, so both must keep the same
// order.
constexpr std::string_view kFixedItems[] = {"CALL",     "QSO_DATE", "TIME_ON", "RST_SENT",
                                            "RST_RCVD", "BAND",     "FREQ",    "MODE"};

// The caption of a received part without the "&1 : " the window puts in front of it.
std::string BareCaption(const std::string& caption) {
  // "&2 : DOK" gives "DOK". A caption that does not start with '&' is returned unchanged.
  const size_t sep = caption.find(" : ");
  if (!caption.empty() && caption[0] == '&' && sep != std::string::npos) {
    return caption.substr(sep + 3);
  }
  return caption;
}

// "yyyymmdd" or "yymmdd" as "dd.mm.yy"; any other text as it is.
std::string DateValue(std::string_view v) {
  // Only the length is checked, not the digits. The century is dropped, and an eight-character
  // value is rearranged to day, month and the last two digits of the year.
  if (v.size() == 8)
    return std::string(v.substr(6, 2)) + "." + std::string(v.substr(4, 2)) + "." +
           std::string(v.substr(2, 2));
  if (v.size() == 6)
    return std::string(v.substr(4, 2)) + "." + std::string(v.substr(2, 2)) + "." +
           std::string(v.substr(0, 2));
  return std::string(v);
}

// "hhmmss" or "hhmm" as "hh:mm"; any other text as it is.
std::string TimeValue(std::string_view v) {
  // Seconds are dropped, and any other length is passed through.
  if (v.size() == 6 || v.size() == 4)
    return std::string(v.substr(0, 2)) + ":" + std::string(v.substr(2, 2));
  return std::string(v);
}

// Counts are formatted with a five-digit picture, and the padding is trimmed off.
std::string FormatNumber(int64_t n) {
  return std::string(TrimBlanks(FormatPicture(n, DigitPicture(5))));
}

// The entry fields of the sent and received reports: in a listener log the first row holds what
// the log calls the received report, the second row the sent one.
EntryField SentSignalField(bool listener) {
  return listener ? EntryField::kRSTr1 : EntryField::kRSTs1;
}
EntryField ReceivedSignalField(bool listener) {
  return listener ? EntryField::kRSTs1 : EntryField::kRSTr1;
}
// In a listener log, the received exchange parts go into the sent part fields, matching the swap
// of the signal reports.
EntryField ReceivedPart(bool listener, int part) {
  return listener ? SentPartField(part) : ReceivedPartField(part);
}

}  // namespace

// ---- The two lists -----------------------------------------------------------------------------

std::string AdifFieldItem::Text() const {
  // A name "DOK" mapped to tag "DARC_DOK" shows as "DOK (DARC_DOK)".
  return tag.empty() ? name : name + " (" + tag + ")";
}

AdifMapping::AdifMapping(const ContestDefinition& definition, char contest_type) {
  const AdifLogField fixed[] = {
      AdifLogField::kCall,    AdifLogField::kQsoDate, AdifLogField::kTimeOn, AdifLogField::kRstSent,
      AdifLogField::kRstRcvd, AdifLogField::kBand,    AdifLogField::kFreq,   AdifLogField::kMode};
  for (size_t i = 0; i < std::size(fixed); ++i) {
    fields_.push_back({fixed[i], std::string(kFixedItems[i]), ""});
  }
  EntryLayoutInputs inputs;
  inputs.contest_type = contest_type;
  const EntryLayout layout(definition, inputs);
  const AdifLogField parts[] = {AdifLogField::kPart2, AdifLogField::kPart3, AdifLogField::kPart4};
  for (int part = 2; part <= 4; ++part) {
    // Parts 2 to 4 use MultiplierNames[0] to [2].
    std::string name = definition.MultiplierNames[part - 2];
    // Contests without extra-column names (the VHF types, the edition's own) still offer their
    // exchange: under the caption the logging window gives the part.
    if (name.empty() && layout.HasReceivedPart(part)) {
      name = BareCaption(layout.Caption(ReceivedPartField(part)));
    }
    // A part with no name gets no entry, so PartName returns empty for it and the import clears
    // that received part.
    if (!name.empty()) fields_.push_back({parts[part - 2], name, ""});
  }
}

// New tags make every earlier mapping and pick meaningless, so all of them are reset.
void AdifMapping::SetTags(std::vector<std::string> tags) {
  tags_ = std::move(tags);
  for (AdifFieldItem& item : fields_) item.tag.clear();
  picked_tag_.reset();
  picked_field_.reset();
  dropped_ = false;
}

// A field takes at most one tag. Because Drop removes the tag from the list, a tag also maps to at
// most one field.
bool AdifMapping::CanDrop(size_t tag, size_t field) const {
  return tag < tags_.size() && field < fields_.size() && !fields_[field].mapped();
}

bool AdifMapping::Drop(size_t tag, size_t field) {
  if (!CanDrop(tag, field)) return false;
  fields_[field].tag = tags_[tag];
  // Erasing shifts the indices of later tags down by one, which is why both picks are cleared
  // below.
  tags_.erase(tags_.begin() + static_cast<ptrdiff_t>(tag));
  dropped_ = true;
  picked_tag_.reset();
  picked_field_.reset();
  return true;
}

void AdifMapping::PickTag(std::optional<size_t> tag) {
  // An out-of-range index is stored as no pick, so Assign can rely on the picks being valid.
  picked_tag_ = tag && *tag < tags_.size() ? tag : std::nullopt;
}

void AdifMapping::PickField(std::optional<size_t> field) {
  picked_field_ = field && *field < fields_.size() ? field : std::nullopt;
}

bool AdifMapping::Assign() {
  if (!picked_tag_ || !picked_field_) return false;
  return Drop(*picked_tag_, *picked_field_);
}

// The query is trimmed and upper-cased, then compared exactly, so only stored tags in upper case
// can match.
std::optional<size_t> AdifMapping::TagIndex(std::string_view tag) const {
  const std::string upper = UpperCase1252(TrimBlanks(tag));
  for (size_t i = 0; i < tags_.size(); ++i) {
    if (tags_[i] == upper) return i;
  }
  return std::nullopt;
}

// Exact matches are searched over all fields first, so an exact match wins over an earlier match
// that differs only in case.
std::optional<size_t> AdifMapping::FieldIndex(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].name == name) return i;
  }
  const std::string upper = UpperCase1252(name);
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (UpperCase1252(fields_[i].name) == upper) return i;
  }
  return std::nullopt;
}

// An unmapped field reads the tag with its own name in upper case: an unmapped part "Dok" reads
// the file's "DOK".
std::string AdifMapping::TagFor(std::string_view field_name) const {
  for (const AdifFieldItem& item : fields_) {
    if (item.name == field_name && item.mapped()) return item.tag;
  }
  return UpperCase1252(field_name);
}

std::string AdifMapping::PartName(int part) const {
  // Any number other than 2 or 3 is treated as part 4.
  const AdifLogField wanted = part == 2   ? AdifLogField::kPart2
                              : part == 3 ? AdifLogField::kPart3
                                          : AdifLogField::kPart4;
  for (const AdifFieldItem& item : fields_) {
    if (item.field == wanted) return item.name;
  }
  return {};
}

// ---- Values -------------------------------------------------------------------------------------

std::string AdifFieldValue(const AdifRecord& record, const AdifMapping& mapping,
                           std::string_view field_name, std::string_view current) {
  // When the field has no name or the record lacks its tag, `current` is returned, so Fill keeps
  // the entry's existing text.
  if (field_name.empty()) return std::string(current);
  const std::string* value = record.Find(mapping.TagFor(field_name));
  if (!value) return std::string(current);
  if (field_name == "QSO_DATE") return DateValue(*value);
  if (field_name == "TIME_ON") return TimeValue(*value);
  return *value;
}

// PKT is mapped back to PR, and the result is cut to the length the mode field holds.
std::string AdifModeText(std::string_view mode) {
  std::string text = UpperCase1252(TrimBlanks(mode));
  // The module's own export writes packet radio as "PKT".
  if (text == "PKT") text = "PR";
  return text.substr(0, std::min(text.size(), kModeTextMax));
}

bool AdifModeAccepted(const ContestDefinition& definition, std::string_view mode) {
  std::string text = UpperCase1252(TrimBlanks(mode));
  if (text == "PKT") text = "PR";
  if (text.empty()) return false;
  // A mode the contest does not list is still accepted as a digital mode when the contest has one,
  // unless it is CW, SSB or FM.
  if (definition.HasMode(text)) return true;
  return definition.HasMode(kModeDigital) && text != "CW" && text != "SSB" && text != "FM";
}

bool AdifBandAccepted(const ContestDefinition& definition, std::string_view freq,
                      std::string_view band) {
  const std::string freq_text(TrimBlanks(freq));
  const std::string band_text = UpperCase1252(TrimBlanks(band));
  const BandCode by_freq =
      freq_text.empty() ? kNoBand : BandCodeFromFrequency(TextToReal(freq_text));
  const BandCode by_text = band_text.empty() ? kNoBand : BandCodeFromText(band_text);
  // A record passes when its frequency falls in one of the contest's bands. It also passes when
  // its band text matches a band by code, by compact name or by full name, ignoring case.
  for (char code : definition.BandList()) {
    if (!freq_text.empty() && by_freq == code) return true;
    if (band_text.empty()) continue;
    if (by_text == code || band_text == UpperCase1252(BandName(code, true)) ||
        band_text == UpperCase1252(BandName(code))) {
      return true;
    }
  }
  return false;
}

std::string AdifFrequencyText(std::string_view freq, std::string_view band) {
  std::string text(TrimBlanks(freq));
  // When there is no frequency, the band's nominal frequency is used. "%.10g" leaves no trailing
  // zeros.
  if (text.empty() && !TrimBlanks(band).empty()) {
    const double nominal = BandFrequencyFromText(band);
    if (nominal > 0) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.10g", nominal);
      text = buffer;
    }
  }
  // The entry field expects a decimal comma, so "14.025" becomes "14,025".
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// Lines for zero counts are left out, and lines are separated by CR LF. The text is Windows-1252.
std::string AdifImportMessage(const AdifImportCounts& c) {
  std::string text = FormatNumber(c.imported) + " Datens\xE4tze importiert";
  auto line = [&](int64_t n, const char* what) {
    if (n > 0) text += "\r\n" + FormatNumber(n) + what;
  };
  line(c.duplicates, " Calls doppelt");
  line(c.refused, " Datens\xE4tze abgewiesen");
  line(c.band_errors, " fehlende oder falsche Bandangaben");
  line(c.mode_errors, " fehlende oder falsche Modeangaben");
  return text;
}

// ---- The import ---------------------------------------------------------------------------------

namespace {

// Turns the QSO log's flush after every insert off for the import and on again afterwards.
class BatchFlush {
 public:
  // The destructor restores the earlier setting even when the import loop breaks off early.
  explicit BatchFlush(FileObject* log) : log_(log), was_(log->flush_after_write()) {
    log_->set_flush_after_write(false);
  }
  ~BatchFlush() { log_->set_flush_after_write(was_); }
  FileStatus Flush() { return log_->Flush(); }

 private:
  FileObject* log_;
  bool was_;
};

class RecordImport {
 public:
  RecordImport(ContestLogSession& session, const AdifMapping& mapping, bool no_check)
      : session_(session),
        mapping_(mapping),
        definition_(session.definition()),
        listener_(session.definition().ListenerLog),
        no_check_(no_check) {}

  AdifRecordOutcome Run(const AdifRecord& record, FileStatus* storage) {
    record_ = &record;
    const std::string mode = AdifFieldValue(record, mapping_, "MODE", "");
    const std::string freq = AdifFieldValue(record, mapping_, "FREQ", "");
    const std::string band = AdifFieldValue(record, mapping_, "BAND", "");
    // Both checks run before the session is touched, so a rejected record leaves the entry as it
    // was.
    if (!no_check_ && !AdifModeAccepted(definition_, mode)) return AdifRecordOutcome::kModeError;
    if (!no_check_ && !AdifBandAccepted(definition_, freq, band))
      return AdifRecordOutcome::kBandError;

    // An entry left over from a refused record, or text typed before the import, is cleared first.
    if (entry_dirty_) session_.Escape();
    entry_dirty_ = true;
    // Without the checks the file's band and mode count even where the contest lists neither.
    session_.AcceptUnlistedBandsAndModes(no_check_);
    ChooseMode(mode);
    const std::string freq_text = AdifFrequencyText(freq, band);
    if (!freq_text.empty()) {
      const BandCode b = BandCodeFromFrequency(TextToReal(freq_text));
      // The band is switched only for a known band inside the plan that differs from the current
      // one.
      if (b != kNoBand && b != kBandOutside && b != session_.current_band()) session_.SwitchBand(b);
    }
    session_.AcceptUnlistedBandsAndModes(false);

    // Date and time before the call: the duplicate rules of some contests look at them.
    Fill(EntryField::kDatum, "QSO_DATE");
    Fill(EntryField::kZeit, "TIME_ON");
    session_.FieldChanged(EntryField::kFreq, freq_text);
    Fill(EntryField::kCall, "CALL");
    // Leaving the call runs the duplicate check. A cleared entry means a duplicate, and since the
    // session already emptied the entry, it is not dirty.
    EntryView view = session_.LeaveField(EntryField::kCall, false);
    if (view.outcome == EntryOutcome::kCleared) {
      entry_dirty_ = false;
      return AdifRecordOutcome::kDuplicate;
    }
    Fill(EntryField::kName, "NAME");
    Fill(EntryField::kQTH, "QTH");
    Fill(SentSignalField(listener_), "RST_SENT");
    Fill(ReceivedSignalField(listener_), "RST_RCVD");
    for (int part = 2; part <= 4; ++part) {
      const std::string name = mapping_.PartName(part);
      // A received part takes the file's value or nothing: what the call-book filled in on
      // leaving the call does not stand for the file.
      const std::string value =
          name.empty() ? std::string() : AdifFieldValue(record, mapping_, name, "");
      // Every part is written, an empty value too, so values filled in from elsewhere are
      // overwritten.
      session_.FieldChanged(ReceivedPart(listener_, part), value);
    }

    view = session_.Save();
    switch (view.outcome) {
      case EntryOutcome::kSaved:
        entry_dirty_ = false;
        return AdifRecordOutcome::kImported;
      case EntryOutcome::kStorageFailed:
        *storage = view.storage;
        return AdifRecordOutcome::kStorageFailed;
      default:
        // A refused save leaves the entry dirty, so the next Run clears it. The save check is run
        // again here only to tell a duplicate from another refusal.
        return IsDuplicate() ? AdifRecordOutcome::kDuplicate : AdifRecordOutcome::kRefused;
    }
  }

 private:
  // The field takes the record's value, or keeps its text when the record has none.
  void Fill(EntryField field, std::string_view name) {
    // The current text is copied before FieldChanged can change it.
    const std::string current = session_.fields()[field];
    session_.FieldChanged(field, AdifFieldValue(*record_, mapping_, name, current));
  }

  void ChooseMode(const std::string& value) {
    const std::string mode = AdifModeText(value);
    if (mode.empty()) return;
    if (definition_.HasMode(mode)) {
      if (session_.current_mode() != mode) session_.SwitchMode(mode);
      return;
    }
    // A mode the contest lacks is logged under its digital mode, and the file's mode name goes
    // into the mode field.
    if (definition_.HasMode(kModeDigital) && mode != "CW" && mode != "SSB" && mode != "FM") {
      if (session_.current_mode() != kModeDigital) session_.SwitchMode(kModeDigital);
      session_.FieldChanged(EntryField::kMode, mode);
      return;
    }
    // Only without the checks: the mode as the file gives it.
    if (session_.current_mode() != mode) session_.SwitchMode(mode);
  }

  // Why the save check refused the entry: a duplicate, or something else.
  bool IsDuplicate() {
    FileObjectQsoLogSearch log(session_.log());
    const SaveCheckResult check = SaveCheck(session_.entry(), definition_,
                                            session_.contest().Get(contest::kContestType), log);
    return check.field == SaveCheckField::kDuplicate;
  }

  ContestLogSession& session_;
  const AdifMapping& mapping_;
  const ContestDefinition& definition_;
  bool listener_;
  bool no_check_;
  // This starts true so that the first record clears anything typed in the entry beforehand.
  bool entry_dirty_ = true;  // the entry may hold typed text: clear it first
  const AdifRecord* record_ = nullptr;
};

}  // namespace

AdifImportResult ImportAdif(ContestLogSession& session, const AdifMapping& mapping,
                            const std::vector<AdifRecord>& records,
                            const AdifImportOptions& options,
                            const AdifImportProgressFn& progress) {
  AdifImportResult result;
  // A closed session gives an empty result, and no record is read.
  if (!session.is_open()) return result;
  // A batch size of 0 is treated as 1, so the log is flushed after every import.
  const size_t batch = std::max<size_t>(options.batch_size, 1);
  AdifImportCounts& counts = result.counts;
  RecordImport one(session, mapping, options.no_check);
  size_t in_batch = 0;
  {
    // The inner scope lets BatchFlush restore the flush setting before the entry is cleared and
    // the last progress is reported.
    BatchFlush flush(session.log());
    // After a successful flush, every imported record is durable. A failed flush records its
    // status and ends the loop.
    auto durable_point = [&]() -> bool {
      if (FileStatus s = flush.Flush(); !s.ok()) {
        result.storage = s;
        return false;
      }
      counts.durable = counts.imported;
      in_batch = 0;
      return true;
    };
    for (size_t i = 0; i < records.size(); ++i) {
      // Progress is reported before each record. A false answer stops the import, and the record
      // is not read.
      if (progress && !progress({i, records.size(), counts})) {
        result.stopped = true;
        break;
      }
      FileStatus storage;
      const AdifRecordOutcome outcome = one.Run(records[i], &storage);
      // This count includes the record whose storage failed, since it was processed.
      result.records_done = i + 1;
      switch (outcome) {
        case AdifRecordOutcome::kImported:
          ++counts.imported;
          ++in_batch;
          break;
        case AdifRecordOutcome::kDuplicate:
          ++counts.duplicates;
          break;
        case AdifRecordOutcome::kRefused:
          ++counts.refused;
          break;
        case AdifRecordOutcome::kBandError:
          ++counts.band_errors;
          break;
        case AdifRecordOutcome::kModeError:
          ++counts.mode_errors;
          break;
        case AdifRecordOutcome::kStorageFailed:
          result.storage = storage;
          break;
      }
      if (!result.storage.ok()) break;
      // With a batch size of 50, the log is flushed after every 50th imported record. Duplicates
      // and refusals do not count toward a batch.
      if (in_batch >= batch && !durable_point()) break;
    }
    // What was saved before a failed insert is flushed as well.
    if (FileStatus s = flush.Flush(); s.ok()) {
      counts.durable = counts.imported;
    } else if (result.storage.ok()) {
      result.storage = s;
    }
  }
  // The entry is cleared only when storage worked; after a failure the entry is left as it is.
  if (result.storage.ok()) session.Escape();
  // This final report gives the number of records processed, not the total.
  if (progress) progress({result.records_done, records.size(), counts});
  return result;
}

}  // namespace korvelant
