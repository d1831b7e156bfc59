/*
 * Backs the QSO edit and delete dialog. FillQsoEditForm turns a stored record into the form's
 * texts, the mode, band and frequency helpers change only the form, and AcceptForm writes the form
 * back into a copy of the stored record. EditQso and DeleteQso read the record by record number,
 * let the rules or the user act, then read it again so it is the log's current record before
 * UpdateCurrent or DeleteCurrent. A score-relevant edit, and every delete, goes through
 * RenumberAndRecount; any other edit is only written back, and the running score follows it in
 * memory.
 */
#include "logging/qso_correction.h"

#include <algorithm>
#include <optional>

#include "base/clock.h"
#include "base/date_time.h"
#include "base/dialogs.h"
#include "base/picture.h"
#include "base/text.h"
#include "catalogue/contest_codes.h"
#include "logging/multiplier_rules.h"
#include "logging/qso_log_search.h"
#include "logging/report_text.h"
#include "radio/mode.h"
#include "storage/coding.h"
#include "storage/fileobjects/file_object.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

constexpr const char* kDatePicture = "dd.mm.yyyy";
constexpr const char* kTimePicture = "hh:mm:ss";
constexpr const char* kFrequencyPicture = "#####,####";
// Stored as the mode when the free mode field is left empty.
constexpr const char* kFreeModeDefault = "DIGI";
// Cap of the combined "name;QTH" text, separator included.
constexpr size_t kNameQthLength = 30;

// Keeps at most n bytes; a shorter text is copied whole, so an n beyond its size is harmless.
std::string Cut(std::string_view text, size_t n) {
  return std::string(text.substr(0, std::min(text.size(), n)));
}

bool Has(const ContestDefinition& definition, MultiplierKind kind) {
  return definition.MultiplierKinds.Contains(Element(kind));
}

// The received part (2..4) whose field shows Call2 in the dialog: part 2 for types '7', 'i',
// 'k', part 3 for 'f', none (0) for the others.
int Call2Part(char contest_type) {
  switch (contest_type) {
    case '7':
    case 'i':
    case 'k':
      return 2;
    case 'f':
      return 3;
    default:
      return 0;
  }
}

// The fields of one report row. In a listener log the first row (eRSTs) holds what the first
// station sent, which the log keeps as the received report.
struct Row {
  EntryField signal, part2, part3, part4;
};
Row RowOf(QsoReport which, bool listener) {
  // The first row takes the sent report unless the log is a listener log, where it takes the
  // received one: sent with listener false gives true, and received with listener true gives true.
  const bool first_row = (which == QsoReport::kSent) != listener;
  if (first_row) {
    return {EntryField::kRSTs1, EntryField::kRSTs2, EntryField::kRSTs3, EntryField::kRSTs4};
  }
  return {EntryField::kRSTr1, EntryField::kRSTr2, EntryField::kRSTr3, EntryField::kRSTr4};
}
// Parts 2 and 3 map to their own fields and any other number falls to part 4, so callers pass only
// 2..4.
EntryField PartField(const Row& row, int part) {
  return part == 2 ? row.part2 : part == 3 ? row.part3 : row.part4;
}

// A date of 0 or less shows as an empty field, as does a time below 0 or a frequency of 0.
std::string DateField(int32_t date) {
  return date > 0 ? DateText(date, kDatePicture) : std::string();
}
std::string TimeField(int32_t time) {
  return time >= 0 ? TimeText(time, kTimePicture) : std::string();
}
std::string FrequencyField(float freq) {
  return freq == 0 ? std::string()
                   : std::string(TrimBlanks(FormatRealPicture(freq, kFrequencyPicture)));
}

int32_t ParseDateField(std::string_view text) {
  // A partial date is completed with the clock's current year; an incomplete or unparsable text
  // gives -1, which DateField shows as empty again.
  const std::string date = CompleteDate(text, CurrentClock().CurrentYear());
  if (date.empty()) return -1;
  return ParseDateText(date, kDatePicture).value_or(-1);
}
int32_t ParseTimeField(std::string_view text) {
  std::string time = CompleteTime(text);
  if (time.empty()) return -1;
  // A five-character result such as "14:05" has no seconds; appending ":00" gives "14:05:00" to
  // match the hh:mm:ss picture.
  if (time.size() == 5) time += ":00";
  return ParseTimeText(time, kTimePicture).value_or(-1);
}

// Clears what the received parts of the contest set, so that a part emptied in the dialog
// leaves nothing of its old value behind (as a fresh entry starts from a clear record).
void ClearReceivedExchange(const ContestDefinition& definition, QsoRecord& record) {
  for (int32_t stored : definition.ReceivedExchangeKinds) {
    const ExchangeKind kind = ToExchangeKind(stored);
    if (IsDistrictExchange(kind)) record.WriteDok("");
    if (IsLocator(kind)) {
      record.Set(qso::kLocator, "");
      // The distance is reset to 0 together with the locator.
      record.Set(qso::kDistanceKm, 0);
    }
    if (kind == ExchangeKind::kUsState || kind == ExchangeKind::kPostcode) {
      record.Set(qso::kRegionCode, "");
    }
    if (kind == ExchangeKind::kMemberNumber || kind == ExchangeKind::kMemberNumber6) {
      record.Set(qso::kCall2, "");
    }
  }
}

// The form's text of `field` as the field holds it (upper-cased where the entry row does, cut).
std::string Text(const QsoEditForm& form, EntryField field) {
  return FieldText(field, form.fields[field]);
}

// Step 4 of the dialog: the record `before` with the form's values written into it.
QsoRecord AcceptForm(const QsoRecord& before, const QsoEditForm& form,
                     const QsoCorrectionContext& context) {
  const ContestDefinition& definition = *context.definition;
  const char type = context.contest->Get(contest::kContestType);
  const bool listener = definition.ListenerLog;
  // The form as FillQsoEditForm would show the stored record; comparing against it tells which
  // fields were left untouched.
  const QsoEditForm filled = FillQsoEditForm(before, definition, type);
  EntryRules& rules = *context.rules;
  QsoRecord after = before;

  // Must run before ParseReceivedExchange, which then refills only what the parts still hold; in
  // the other order the parsed values would be wiped.
  ClearReceivedExchange(definition, after);
  const std::string call = Cut(TrimBlanks(Text(form, EntryField::kCall)), qso::kCall.capacity);
  const bool call_changed = call != before.Get(qso::kCall);
  // A new call needs its prefix found again, as leaving the call field does.
  if (call_changed && after.Get(qso::kPrefixLocked) == 0) {
    after.Set(qso::kMultiPrefix, "");
    after.Set(qso::kPrefixEdit, "");
  }
  after.Set(qso::kCall, call);
  // In a listener log Call2 has its own field, cut to 12 characters.
  if (listener) after.Set(qso::kCall2, Cut(TrimBlanks(Text(form, EntryField::kCall2)), 12));

  std::array<std::string, 3> received_parts;
  // The texts come from the row RowOf assigns, so in a listener log the first row becomes the
  // received report; the received parts are kept for the Call2 part and for exchange parsing.
  for (QsoReport which : {QsoReport::kSent, QsoReport::kReceived}) {
    const Row row = RowOf(which, listener);
    const ReportParts parts{Text(form, row.signal), Text(form, row.part2), Text(form, row.part3),
                            Text(form, row.part4)};
    after.WriteReport(which, ComposeReport(parts));
    if (which == QsoReport::kReceived) received_parts = {parts.part2, parts.part3, parts.part4};
  }
  if (const int part = Call2Part(type); part != 0) {
    // Part is 2 or 3 here, indexing 0 or 1; type 'f' writes received part 3 into Call2. In a
    // listener log this overrides the eCall2 value set above.
    after.Set(qso::kCall2, received_parts[part - 2]);
  }
  (void)rules.ResolveQsoPrefix(after);
  rules.ParseReceivedExchange(received_parts, 0, after);

  if (form.free_mode) {
    const std::string typed = Cut(TrimBlanks(Text(form, EntryField::kMode)), kModeTextMax);
    // An empty free mode text stores kFreeModeDefault rather than an empty mode.
    after.Set(qso::kMode, typed.empty() ? std::string(kFreeModeDefault) : typed);
  } else {
    after.Set(qso::kMode, Cut(form.mode, kModeTextMax));
  }
  // Date, time and frequency go through texts; a field left as the dialog showed it keeps the
  // stored value exactly (a float does not always survive the way through its text).
  if (form.fields[EntryField::kDatum] != filled.fields[EntryField::kDatum]) {
    // A date that does not parse is stored as -1; the same holds for the time below.
    after.Set(qso::kQsoDate, ParseDateField(form.fields[EntryField::kDatum]));
  }
  if (form.fields[EntryField::kZeit] != filled.fields[EntryField::kZeit]) {
    after.Set(qso::kQsoTime, ParseTimeField(form.fields[EntryField::kZeit]));
  }
  after.Set(qso::kQslSend, form.qsl_send);
  after.Set(qso::kQslRcvd, form.qsl_rcvd);

  // The prefix field. After a change of the call a prefix left as the dialog showed it is the
  // old call's: the prefix just found for the new call stands instead.
  const bool prefix_edit = Has(definition, MultiplierKind::kOwnPrefix);
  // Cut to the PrefixEdit capacity, even when the text goes into MultiPrefix.
  const std::string prefix = Cut(TrimBlanks(form.prefix), qso::kPrefixEdit.capacity);
  if (!(call_changed && prefix == filled.prefix)) {
    after.Set(prefix_edit ? qso::kPrefixEdit : qso::kMultiPrefix, prefix);
  }
  // kNoBand in the form keeps the stored band.
  if (form.band != kNoBand) after.Set(qso::kBand, form.band);
  // Computed only after band, mode and prefix are final, since QsoPoints reads `after`.
  after.Set(qso::kPoints, rules.QsoPoints(after));

  const std::string name = Text(form, EntryField::kName);
  const std::string qth = Text(form, EntryField::kQTH);
  // Both empty stores an empty field rather than a lone ";"; a name "AB" with an empty QTH gives
  // "AB;".
  after.Set(qso::kNameQth,
            name.empty() && qth.empty() ? std::string() : Cut(name + ";" + qth, kNameQthLength));
  if (form.fields[EntryField::kFreq] != filled.fields[EntryField::kFreq]) {
    after.Set(qso::kFreqMHz, static_cast<float>(TextToReal(form.fields[EntryField::kFreq])));
  }
  return after;
}

// Reads the stored QSO with record number `record_no` through index 4; it becomes the log's
// current record.
FileStatus ReadStored(FileObject* log, int32_t record_no, QsoRecord* record) {
  FileStatus s = log->ReadExact(kQsoKeyRecordNumber, NumberToKey(record_no));
  if (!s.ok()) return s;
  auto stored = QsoRecord::FromBytes(log->image().first(kQsoRecordSize));
  // A record image that FromBytes rejects is reported as a length error.
  if (!stored) return FileStatus(kErrRecordLengthDiffers);
  *record = *stored;
  return FileStatus::Ok();
}

MultiplierRules RulesOf(const QsoCorrectionContext& context) {
  // Prefers the running score's rules, so renumbering applies the same rules as its tables;
  // without a score they are built from definition and contest.
  if (context.score != nullptr) return context.score->tables().rules();
  return MultiplierRules(*context.definition, *context.contest);
}

// Renumbering, recalculation of the stored summary and the recount of the running score, after
// a change that can affect the score. `follow` is the QSO whose new place the result reports.
void RenumberAndRecount(QsoCorrectionContext& context, int32_t follow, CorrectionResult* result) {
  RenumberOptions options;
  options.progress = context.progress;
  options.follow_record_no = follow;
  result->renumber = RenumberLog(context.log, *context.definition, RulesOf(context), options);
  if (!result->renumber.status.ok()) result->status = result->renumber.status;
  // With follow 0, as a delete passes, the result's record number is left as the caller set it.
  if (follow != 0) result->record_no = result->renumber.followed_record_no;
  // The running score counts the log again; the summary it stores is what recalculation
  // stores (score.h), so the log is read once. Without a running score the summary is
  // recalculated from the log.
  FileObjectQsoLogSearch search(context.log);
  FileStatus counted = FileStatus::Ok();
  if (context.score != nullptr) {
    // The tables are rebuilt for the context's band when it is given, otherwise for the band the
    // score already shows.
    const BandCode band = context.band != kNoBand ? context.band : context.score->band();
    counted = context.score->RecomputeTotals(search, band);
    // Only the first failure is kept in result->status; later ones are dropped, here and below.
    if (result->status.ok() && !counted.ok()) result->status = counted;
  }
  if (context.contest != nullptr && context.evaluation != nullptr) {
    // StoreTotals runs only after a successful recount; without a running score, or after a failed
    // recount, Recalculate reads the log itself.
    if (context.score != nullptr && counted.ok()) {
      context.score->StoreTotals(*context.contest, *context.evaluation);
    } else {
      FileStatus s = Recalculate(search, *context.definition, *context.contest, *context.evaluation,
                                 context.progress);
      if (result->status.ok() && !s.ok()) result->status = s;
    }
  }
}

bool Usable(const QsoCorrectionContext& context) {
  // EditQso additionally needs context.rules.
  return context.log != nullptr && context.definition != nullptr && context.contest != nullptr;
}

}  // namespace

std::string DeleteQuestion(std::string_view call) {
  return "Eintrag " + std::string(call) + " l\xF6schen?";
}

QsoEditForm FillQsoEditForm(const QsoRecord& qso, const ContestDefinition& definition,
                            char contest_type) {
  QsoEditForm form;
  const bool listener = definition.ListenerLog;
  form.number_caption = "Nummer:   " + std::to_string(qso.Get(qso::kQsoNo));
  form.fields[EntryField::kCall] = qso.Get(qso::kCall);
  form.call2_shown = listener;
  form.received_caption = listener ? "RST2" : "";
  if (listener) form.fields[EntryField::kCall2] = qso.Get(qso::kCall2);
  for (QsoReport which : {QsoReport::kSent, QsoReport::kReceived}) {
    const Row row = RowOf(which, listener);
    const ReportParts parts = SplitReport(qso.ReadReport(which));
    form.fields[row.signal] = parts.signal;
    form.fields[row.part2] = parts.part2;
    form.fields[row.part3] = parts.part3;
    form.fields[row.part4] = parts.part4;
  }
  if (const int part = Call2Part(contest_type); part != 0) {
    // Call2 overwrites the received part the report filled just above, so the dialog shows it
    // there; AcceptForm reads it back from the same part.
    form.fields[PartField(RowOf(QsoReport::kReceived, listener), part)] = qso.Get(qso::kCall2);
  }
  form.fields[EntryField::kFreq] = FrequencyField(qso.Get(qso::kFreqMHz));
  // free_mode follows the definition's mode list, not the record; mode always keeps the stored
  // text, and emode is filled only when the free mode field is shown.
  form.free_mode = definition.HasMode(kModeDigital);
  form.mode = qso.Get(qso::kMode);
  if (form.free_mode) form.fields[EntryField::kMode] = qso.Get(qso::kMode);
  form.band = qso.Get(qso::kBand);
  form.fields[EntryField::kDatum] = DateField(qso.Get(qso::kQsoDate));
  form.fields[EntryField::kZeit] = TimeField(qso.Get(qso::kQsoTime));
  form.qsl_send = qso.Get(qso::kQslSend);
  form.qsl_rcvd = qso.Get(qso::kQslRcvd);
  // The same test in AcceptForm decides which field the prefix is written back to, so it returns
  // to the field it came from.
  if (Has(definition, MultiplierKind::kOwnPrefix)) {
    form.prefix = qso.Get(qso::kPrefixEdit);
    form.prefix_caption =
        "Pr\xE4"
        "fix";
  } else {
    form.prefix = qso.Get(qso::kMultiPrefix);
    form.prefix_caption = "DXCC";
  }
  const NameAndQth nq = SplitNameQth(qso.Get(qso::kNameQth));
  form.fields[EntryField::kName] = nq.name;
  form.fields[EntryField::kQTH] = nq.qth;
  return form;
}

void SelectEditMode(QsoEditForm& form, std::string_view mode) {
  form.mode = std::string(mode);
  for (EntryField field : {EntryField::kRSTs1, EntryField::kRSTr1}) {
    std::string& signal = form.fields[field];
    if (mode == "CW") {
      // CW turns "57" into "579" and "57 " into "579"; SSB and FM turn "579" into "57 ". Any other
      // mode changes nothing.
      if (signal.size() == 2) signal += '9';
      if (signal.size() == 3 && signal[2] == ' ') signal[2] = '9';
    } else if (mode == "SSB" || mode == "FM") {
      if (signal.size() == 3 && signal[2] == '9') signal[2] = ' ';
    }
  }
}

void SelectEditBand(QsoEditForm& form, BandCode band) {
  form.band = band;
  const double freq = TextToReal(form.fields[EntryField::kFreq]);
  const double coupled = CoupleBandToFrequency(band, freq);
  // The field is rewritten only when the coupled frequency differs, so a fitting frequency keeps
  // its typed text.
  if (coupled != freq) form.fields[EntryField::kFreq] = FrequencyField(static_cast<float>(coupled));
}

void LeaveEditFrequency(QsoEditForm& form, const ContestDefinition& definition) {
  const double typed = TextToReal(form.fields[EntryField::kFreq]);
  // A field reading 0 leaves band and text as they are.
  if (typed == 0) return;
  const FrequencyBandChoice choice = CoupleFrequencyToBand(typed, form.band, definition.BandList());
  form.band = choice.band;
  form.fields[EntryField::kFreq] = FrequencyField(static_cast<float>(choice.frequency_mhz));
}

bool IsScoreRelevantEdit(const QsoRecord& before, const QsoRecord& after,
                         const ContestDefinition& definition, char contest_type) {
  // These contest types treat every edit as score relevant without comparing fields.
  if (contest_type == '7' || contest_type == 'f' || contest_type == 'k') return true;
  auto has = [&](MultiplierKind kind) { return Has(definition, kind); };
  auto changed = [&](const auto& field) { return before.Get(field) != after.Get(field); };
  return (changed(qso::kCall) && has(MultiplierKind::kCallMulti)) ||
         (changed(qso::kMultiPrefix) && has(MultiplierKind::kDxcc)) ||
         (changed(qso::kRegionCode) &&
          (has(MultiplierKind::kUsState) || has(MultiplierKind::kPostcode))) ||
         (changed(qso::kCall2) &&
          (has(MultiplierKind::kMemberNumber) || has(MultiplierKind::kNaval))) ||
         // Element 6 names the second locator exchange; it counts like element 5.
         (changed(qso::kLocator) &&
          (has(MultiplierKind::kLocator) ||
           definition.MultiplierKinds.Contains(Stored(ExchangeKind::kLocatorAlt)))) ||
         (before.ReadDok() != after.ReadDok() &&
          (has(MultiplierKind::kDok) || has(MultiplierKind::kArea) || has(MultiplierKind::kLdk))) ||
         (changed(qso::kPrefixEdit) && has(MultiplierKind::kOwnPrefix)) ||
         before.ReadReport(QsoReport::kSent) != after.ReadReport(QsoReport::kSent) ||
         changed(qso::kBand) || changed(qso::kMode);
}

CorrectionResult EditQso(QsoCorrectionContext& context, int32_t record_no,
                         const QsoEditForm& form) {
  CorrectionResult result;
  // A missing required pointer reports kErrMissingName without touching the log.
  if (!Usable(context) || context.rules == nullptr) {
    result.status = FileStatus(kErrMissingName);
    return result;
  }
  std::optional<ScopedDialogs> dialogs;
  // Held in an optional so it exists only when dialogs are given, and ends with the call.
  if (context.dialogs != nullptr) dialogs.emplace(context.dialogs);
  QsoRecord before;
  result.status = ReadStored(context.log, record_no, &before);
  if (!result.status.ok() || before.IsQsyMarker()) {
    // A marker or a missing record returns found false; not-found is no error, while other read
    // failures are returned.
    if (result.status.not_found()) result.status = FileStatus::Ok();
    return result;
  }
  result.found = true;
  const QsoRecord after = AcceptForm(before, form, context);

  // The rules read the log while the form was taken over: make the QSO current again.
  QsoRecord stored;
  if (result.status = ReadStored(context.log, record_no, &stored); !result.status.ok()) {
    return result;
  }
  (void)after.CopyTo(context.log->work_buffer());
  if (result.status = context.log->UpdateCurrent(); !result.status.ok()) return result;
  // Compares whole records, so an accept that alters nothing reports unchanged yet is still
  // written.
  result.changed = !(after == before);
  result.record = after;
  result.points = after.Get(qso::kPoints);
  result.record_no = record_no;
  result.qso_no = after.Get(qso::kQsoNo);

  const char type = context.contest->Get(contest::kContestType);
  result.score_relevant = IsScoreRelevantEdit(before, after, *context.definition, type);
  if (!result.score_relevant) {
    // Without renumbering the running score follows before and after in memory, and the result
    // keeps the record as accepted.
    if (context.score != nullptr) context.score->Changed(before, after);
    return result;
  }
  RenumberAndRecount(context, record_no, &result);
  // Renumbering may give the QSO a new record and QSO number; reading it again reports its stored
  // points and numbers. A failed read keeps the accepted record.
  if (result.record_no != 0) {
    QsoRecord now;
    if (FileStatus s = ReadStored(context.log, result.record_no, &now); s.ok()) {
      result.record = now;
      result.points = now.Get(qso::kPoints);
      result.qso_no = now.Get(qso::kQsoNo);
    } else if (result.status.ok()) {
      result.status = s;
    }
  }
  return result;
}

CorrectionResult DeleteQso(QsoCorrectionContext& context, int32_t record_no) {
  CorrectionResult result;
  if (!Usable(context)) {
    result.status = FileStatus(kErrMissingName);
    return result;
  }
  std::optional<ScopedDialogs> dialogs;
  if (context.dialogs != nullptr) dialogs.emplace(context.dialogs);
  QsoRecord record;
  result.status = ReadStored(context.log, record_no, &record);
  if (!result.status.ok() || record.IsQsyMarker()) {
    if (result.status.not_found()) result.status = FileStatus::Ok();
    return result;
  }
  result.found = true;
  result.record = record;
  result.points = record.Get(qso::kPoints);
  result.qso_no = record.Get(qso::kQsoNo);
  result.record_no = record_no;
  ShowInfo(kDeleteInformation);
  // Answering No returns found true and changed false with the log untouched.
  if (!AskYesNo(DeleteQuestion(record.Get(qso::kCall)))) return result;

  // Read again so the record to delete is the log's current record right before DeleteCurrent.
  if (result.status = ReadStored(context.log, record_no, &record); !result.status.ok()) {
    return result;
  }
  if (result.status = context.log->DeleteCurrent(); !result.status.ok()) return result;
  result.changed = true;
  result.score_relevant = true;
  // The score drops the record before RenumberAndRecount, which, with a score present, counts it
  // again from the log.
  if (context.score != nullptr) context.score->Removed(record);
  RenumberAndRecount(context, 0, &result);
  return result;
}

FileStatus FindQsoByNumber(FileObject* log, int32_t qso_no, int32_t* record_no) {
  *record_no = 0;
  const std::string key = NumberToKey(qso_no);
  FileStatus s = log->ReadAtOrAfter(kQsoKeyQsoNumber, key);
  for (; s.ok(); s = log->ReadNext(kQsoKeyQsoNumber)) {
    auto record = QsoRecord::FromBytes(log->image().first(kQsoRecordSize));
    if (!record) return FileStatus(kErrRecordLengthDiffers);
    // The walk starts at the first key at or after qso_no; the first record with another QSO
    // number ends it, and band-change markers with the same number are skipped.
    if (record->Get(qso::kQsoNo) != qso_no) break;
    if (record->IsQsyMarker()) continue;
    *record_no = record->Get(qso::kRecordNo);
    return FileStatus::Ok();
  }
  // Running out of records or not finding the key gives Ok with record_no 0; other read failures
  // are returned.
  return s.ok() || s.not_found() ? FileStatus::Ok() : s;
}

}  // namespace korvelant
