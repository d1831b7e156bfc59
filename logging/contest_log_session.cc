/*
 * Runs the typing cycle of the contest log window. It opens the QSO log and prepares each entry
 * with its numbers, presets, band and clock time. It turns field edits into the entry record, then
 * checks and stores the record. On close it stores the totals and renumbers the log. fields_ (the
 * typed texts) and entry_ (the record) are kept in step: CollectEntry moves fields into the
 * record, and ShowEntry moves the record back. While ShowEntry runs, filling_ makes FieldChanged
 * only store the text. Each public event first installs a Scope, and most events return the
 * current View at once when no log is open.
 */
#include "logging/contest_log_session.h"

#include <algorithm>

#include "catalogue/contest_codes.h"
#include "logging/exchange_check.h"
#include "logging/qso_log_index.h"
#include "logging/qso_log_search.h"
#include "logging/renumber_log.h"
#include "logging/report_text.h"
#include "base/date_time.h"
#include "base/language.h"
#include "radio/mode.h"
#include "base/picture.h"
#include "base/text.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/key_encoding.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

// These pictures both format and parse the date, time and frequency texts of the fields.
constexpr const char* kDatePicture = "dd.mm.yyyy";
constexpr const char* kTimePicture = "hh:mm:ss";
constexpr const char* kFrequencyPicture = "#####,####";
// The text the free-mode field shows, and the mode stored, when that field is empty.
constexpr const char* kFreeModeDefault = "DIGI";

std::string Cut(std::string_view text, size_t n) {
  return std::string(text.substr(0, std::min(text.size(), n)));
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  return dir.empty() ? name : dir + "/" + name;
}

bool IsYes(char mark) {
  // Only a zero byte, a blank, 'N' or 'n' mean no. Every other character counts as yes.
  return !(mark == 0 || mark == ' ' || mark == 'N' || mark == 'n');
}

// The signal report as the report text stores it: padded or cut to three characters, and
// completed or shortened as the mode's report has it ("59" in CW is "599", "599" in SSB "59 ").
std::string SignalForMode(std::string_view typed, std::string_view mode) {
  // PadCut to three characters makes sure signal[1] and signal[2] exist. In CW, "59" becomes "59 "
  // and then "599". "5" stays "5  ", because its second character is blank.
  std::string signal = PadCut(typed, 3);
  if (mode == "CW" && signal[2] == ' ' && signal[1] != ' ') signal[2] = '9';
  // Phone and packet modes never keep a third report digit, so "599" becomes "59 ".
  if (mode == "SSB" || mode == "PR" || mode == "FM") signal[2] = ' ';
  return signal;
}

// Pads a serial number of one or two characters with leading zeros to three.
std::string PadSerial(std::string_view part) {
  const std::string trimmed(TrimBlanks(part));
  // A blank part, or one of three or more characters, comes back untouched and untrimmed. "7"
  // gives "007" and " 12" gives "012".
  if (trimmed.empty() || trimmed.size() > 2) return std::string(part);
  return std::string(3 - trimmed.size(), '0') + trimmed;
}

// The moment the automatic date and time take: UTC, or the computer's local time corrected by
// the contest's offset when the user said the computer runs on local time.
DayTime EntryNow(const Clock& clock, int offset_hours) {
  // An offset of zero means the computer runs on UTC.
  if (offset_hours == 0) return clock.UtcNow();
  DayTime t = clock.LocalNow();
  // The offset is added, and any spill past either day boundary moves the day. For example, local
  // 23:30 (84600 s) with offset 2 gives 91800 s. That is one day plus 5400 s, so the result is
  // 01:30 on the next day.
  int64_t seconds = t.seconds + int64_t{offset_hours} * 3600;
  while (seconds < 0) {
    seconds += kSecondsPerDay;
    --t.day;
  }
  while (seconds >= kSecondsPerDay) {
    seconds -= kSecondsPerDay;
    ++t.day;
  }
  t.seconds = static_cast<int32_t>(seconds);
  return t;
}

}  // namespace

// Installs the session's clock and dialogs for one event, so that every rule asked during it
// shows its messages through the session's services.
class ContestLogSession::Scope {
 public:
  explicit Scope(const ContestLogSession& s) {
    // A service left unset keeps whatever dialogs or clock is already current during the event.
    if (s.services_.dialogs) dialogs_.emplace(s.services_.dialogs);
    if (s.services_.clock) clock_.emplace(s.services_.clock);
  }

 private:
  std::optional<ScopedDialogs> dialogs_;
  std::optional<ScopedClock> clock_;
};

ContestLogSession::ContestLogSession(ContestDefinition definition, ContestRecord contest,
                                     EvaluationRecord evaluation, EntryRules& rules,
                                     SessionServices services)
    : definition_(std::move(definition)),
      contest_(contest),
      evaluation_(evaluation),
      score_(definition_, contest_),
      rules_(rules),
      services_(std::move(services)),
      call_numbers_(JoinPath(services_.data_directory, kCallNumberListFile)) {
  // The layout decides which fields are editable or shown as labels. It is built from the
  // contest's switches and from the evaluation's report lock. The constructor does not open the
  // log.
  EntryLayoutInputs in;
  in.contest_type = contest_.Get(contest::kContestType);
  in.rst_sent_free = contest_.Get(contest::kRstSentFree);
  in.rst_rcvd_free = contest_.Get(contest::kRstRcvdFree);
  in.date_auto = contest_.Get(contest::kDateAuto);
  in.time_auto = contest_.Get(contest::kTimeAuto);
  in.rst_not_locked = evaluation_.Get(evaluation::kRstNotLocked);
  layout_ = EntryLayout(definition_, in);
}

ContestLogSession::~ContestLogSession() {
  (void)Close();
}

const Clock& ContestLogSession::clock() const {
  // Without an injected clock, the current global clock is used.
  return services_.clock ? *services_.clock : CurrentClock();
}

void ContestLogSession::Beep() {
  if (services_.beep) services_.beep();
}

void ContestLogSession::Inform(std::string_view text) {
  ShowInfo(text);
}

std::string ContestLogSession::SerialDisplay(int32_t number) {
  // The display uses a three-character picture. SaveEntry treats "***" in a preset as a number
  // above 999.
  return FormatPicture(number, "@@@");
}

std::string ContestLogSession::SerialStored(int32_t number) {
  // The stored form keeps numbers above 999 in full, so 1234 stays "1234". Smaller numbers use the
  // display form.
  return number > 999 ? std::to_string(number) : SerialDisplay(number);
}

// ---- Opening ------------------------------------------------------------------------------

FileStatus ContestLogSession::OpenContestLog() {
  Scope scope(*this);
  // Opening an already open session changes nothing.
  if (log_) return FileStatus::Ok();
  // Resetting these makes the first entry start without a carried date or time (-1).
  last_date_ = -1;
  last_time_ = -1;
  FileObject* log = nullptr;
  if (FileStatus s = AcquireQsoLog(services_.data_directory, contest_.Get(contest::kContestNumber), &log);
      !s.ok()) {
    return s;
  }
  log_ = log;
  // When the markers cannot be cleaned, the rules are unbound and the log is released, so the
  // session stays closed.
  if (FileStatus s = CleanMarkers(); !s.ok()) {
    rules_.Bind({});
    (void)ReleaseFile(log_);
    log_ = nullptr;
    return s;
  }
  // Without the call-book the entry still works; look-ups then find nothing.
  (void)call_book_.Open(services_.data_directory);
  // The rules are bound only now, when the log is open and the call-book open has been tried.
  // Before this, every rule question runs without files.
  rules_.Bind({log_, call_book_.book(), call_book_.list(), &call_numbers_});

  const std::string bands = definition_.BandList();
  // The start band is the definition's first band, or kNoBand when the definition lists none.
  band_ = bands.empty() ? kNoBand : bands[0];
  if (contest_.Get(contest::kBandAuto)) {
    if (auto b = PeriodBand()) band_ = *b;
  }
  ChooseStartMode();
  // The log goes on on the band of its last entry (a trailing band-change marker names it).
  if (log_->ReadLast(kQsoKeyRecordNumber).ok()) {
    if (auto last = QsoRecord::FromBytes(log_->image().first(kQsoRecordSize))) {
      // For a band-change marker, the band that counts is the one switched to (kQsyBand). A band
      // the definition lacks is ignored, and the start band stays.
      const BandCode b = last->IsQsyMarker() ? last->Get(qso::kQsyBand) : last->Get(qso::kBand);
      if (b != band_ && definition_.HasBand(b)) band_ = b;
    }
  }
  // The running score of the whole log, with the multiplier tables of the chosen band.
  FileObjectQsoLogSearch search(log_);
  // If the totals cannot be computed, everything opened so far is undone and the session stays
  // closed.
  if (FileStatus s = score_.RecomputeTotals(search, band_); !s.ok()) {
    rules_.Bind({});
    call_book_.Close();
    (void)ReleaseFile(log_);
    log_ = nullptr;
    return s;
  }
  // PrepareNextEntry sets the numbers and presets first. ClockTick then applies the automatic
  // band, date and time.
  PrepareNextEntry();
  ClockTick();
  return FileStatus::Ok();
}

FileStatus ContestLogSession::CleanMarkers() {
  // Walks the log in date/time order and blanks the exchange-derived fields of every band-change
  // marker. Each marker is rewritten in place, even one that is already blank. The loop stops at
  // the first failed read. Running off the end counts as success; any other error is returned, as
  // is a failed update.
  FileStatus s = log_->ReadFirst(kQsoKeyDateTime);
  for (; s.ok(); s = log_->ReadNext(kQsoKeyDateTime)) {
    auto record = QsoRecord::FromBytes(log_->image().first(kQsoRecordSize));
    if (!record || !record->IsQsyMarker()) continue;
    record->Set(qso::kMultiPrefix, "");
    record->Set(qso::kContinent, "");
    record->Set(qso::kPrefixEdit, "");
    record->WriteDok("");
    record->Set(qso::kLocator, "");
    record->Set(qso::kCall2, "");
    record->Set(qso::kRegionCode, "");
    (void)record->CopyTo(log_->work_buffer());
    if (FileStatus u = log_->UpdateCurrent(); !u.ok()) return u;
  }
  return s.not_found() ? FileStatus::Ok() : s;
}

void ContestLogSession::ChooseStartMode() {
  const std::vector<std::string> modes = definition_.ModeList();
  auto has = [&](std::string_view m) { return definition_.HasMode(m); };
  // The later assignments override the earlier ones. With the PR switch set and a definition that
  // has PR, FSK441 and the digital mode, the mode ends up digital. CW wins only when none of the
  // three start switches is set.
  mode_ = modes.empty() ? std::string() : modes[0];
  const bool ssb = contest_.Get(contest::kStartSsb), fm = contest_.Get(contest::kStartFm), pr = contest_.Get(contest::kStartPr);
  if (ssb && has("SSB")) mode_ = "SSB";
  if (fm && has("FM")) mode_ = "FM";
  if (pr && has("PR")) mode_ = "PR";
  if (pr && has("FSK441")) mode_ = "FSK441";
  if (pr && has(kModeDigital)) mode_ = kModeDigital;
  if (!ssb && !fm && !pr && has("CW")) mode_ = "CW";
  free_mode_ = mode_ == kModeDigital;
  layout_.SetFreeModeShown(free_mode_);
  // The free-mode text always starts as the default. ChooseStartMode runs only when the log is
  // opened.
  fields_[EntryField::kMode] = kFreeModeDefault;
}

std::optional<BandCode> ContestLogSession::PeriodBand() const {
  const DayTime now = EntryNow(clock(), services_.local_time_offset_hours);
  // Periods are checked in their order, and the first active one decides. Even its "no change"
  // answer ends the search.
  for (const ContestPeriod& p : definition_.Periods) {
    if (!p.InUse()) continue;
    const auto start_date = ParseDateText(p.PeriodStartDate, kDatePicture);
    const auto start = ParseTimeText(p.PeriodStartTime, kTimePicture);
    const auto end = ParseTimeText(p.PeriodEndTime, kTimePicture);
    const bool today = start_date && *start_date == now.day;
    // A time outside the window, or one that does not parse, leaves the period inactive today. The
    // end time is exclusive.
    const bool in_time = start && end && now.seconds >= *start && now.seconds < *end;
    // A period over several days counts as active at any time.
    const bool several_days = !p.PeriodEndDate.empty() && p.PeriodEndDate != p.PeriodStartDate;
    if (!((today && in_time) || several_days)) continue;
    const std::string bands = p.Bands();
    // Gives nothing when the active period lists no bands or already allows the current band, so
    // the automatic band never leaves a band the period allows. Otherwise it gives the period's
    // first band.
    if (bands.empty() || bands.find(band_) != std::string::npos) return std::nullopt;
    return bands[0];
  }
  return std::nullopt;
}

// ---- Preparing ----------------------------------------------------------------------------

std::string ContestLogSession::EntryMode() const {
  // Outside free mode the chosen mode counts. In free mode the typed text counts, cut to
  // kModeTextMax, with the default used when the text is empty.
  if (!free_mode_) return mode_;
  const std::string& typed = fields_[EntryField::kMode];
  return typed.empty() ? std::string(kFreeModeDefault) : Cut(typed, kModeTextMax);
}

std::string ContestLogSession::SignalPreset() const {
  // Free mode presets "599", like CW. All other modes preset "59 ".
  return (EntryMode() == "CW" || free_mode_) ? "599" : "59 ";
}

void ContestLogSession::ApplyNumbers() {
  ApplyQsoNumbers(numbers_, entry_);
}

std::string ContestLogSession::SentExchangePreset(bool stored) const {
  const char type = contest_.Get(contest::kContestType);
  const bool listener = definition_.ListenerLog;
  std::array<std::string, 3> parts = definition_.SentExchangeValues;
  // Counters go into the sent parts only when those parts are not editable and the log is not a
  // listener log. The part's kind picks the counter, and every other kind keeps the definition's
  // preset value.
  if (!layout_.SentPartsEditable() && !listener) {
    for (int part = 2; part <= 4; ++part) {
      int32_t number = -1;
      switch (ToExchangeKind(layout_.SentKind(part))) {
        case ExchangeKind::kSerialQsoNo:
          number = numbers_.qso_no;
          break;
        case ExchangeKind::kSerialModeSeq:
          number = numbers_.mode_seq;
          break;
        case ExchangeKind::kSerialBandSeq:
          number = numbers_.band_seq_a;
          break;
        default:
          break;
      }
      if (number >= 0) parts[part - 2] = stored ? SerialStored(number) : SerialDisplay(number);
    }
  }
  // A listener log has no sent exchange preset.
  if (listener) return {};
  std::string text = parts[0];
  // For type 'J', part 3 is added only on bands 'k' and 'l'. Part 4 is added whenever the
  // definition presets a value for it.
  const bool part3_allowed = type != 'J' || band_ == 'k' || band_ == 'l';
  if (!parts[1].empty() && part3_allowed) text += "/" + parts[1];
  if (!definition_.SentExchangeValues[2].empty()) text += "/" + parts[2];
  // Without any preset text, the sent exchange is the QSO number, except under type '7'. For
  // example, empty presets with QSO number 12 give the display form of 12 as the exchange.
  if (text.empty() && type != '7') {
    text = stored ? SerialStored(numbers_.qso_no) : SerialDisplay(numbers_.qso_no);
  }
  return text;
}

void ContestLogSession::PresetReports() {
  const char type = contest_.Get(contest::kContestType);
  const std::string signal = SignalPreset();
  // Under type 'j' the sent report keeps what Clear left, and the received report starts empty.
  // Type '9' starts the received report with "000" after the signal.
  if (type != 'j') entry_.WriteReport(QsoReport::kSent, signal + SentExchangePreset(false));
  std::string received = type == 'j' ? std::string() : signal;
  if (type == '9') received += "000";
  entry_.WriteReport(QsoReport::kReceived, received);
}

EntryView ContestLogSession::PrepareNextEntry() {
  Scope scope(*this);
  if (!log_) return View();
  // What the discarded entry brought into the multiplier tables goes out again.
  score_.AbandonEntry();
  layout_.SetGermanCall(true);
  QsoNumbers next;
  FileObjectQsoLogIndex index(log_);
  // When the index cannot be read, the previous entry's numbers are kept.
  if (NextQsoNumbers(index, band_, EntryMode(), &next).ok()) numbers_ = next;

  entry_.Clear();
  // A date of zero or less means no date. For the time only negative values do, because 0 is
  // midnight.
  entry_.Set(qso::kQsoDate, last_date_ <= 0 ? -1 : last_date_);
  entry_.Set(qso::kQsoTime, last_time_ < 0 ? -1 : last_time_);
  entry_.Set(qso::kMode, EntryMode());
  entry_.Set(qso::kBand, band_);
  qsl_send_ = contest_.Get(contest::kQslSentDefault);
  entry_.Set(qso::kQslSend, qsl_send_);
  entry_.Set(qso::kQslRcvd, contest_.Get(contest::kQslRcvdDefault));
  ApplyNumbers();
  PresetReports();

  // A band change asked for while the entry was being typed takes effect now, after the presets,
  // and so updates the band numbers and the sent exchange.
  if (pending_band_ && *pending_band_ != band_) ApplyBand(*pending_band_);
  pending_band_.reset();
  looked_up_name_.clear();
  looked_up_qth_.clear();
  last_examined_call_.clear();
  last_prefix_.clear();
  // The last saved frequency carries over to the next entry. ApplyBand and SwitchMode clear it.
  if (last_freq_ > 0) entry_.Set(qso::kFreqMHz, last_freq_);

  // The free-mode text survives the field reset, so the next entry keeps the same mode.
  const std::string free_mode = fields_[EntryField::kMode];
  fields_ = EntryFields{};
  fields_[EntryField::kMode] = free_mode;
  // ShowEntry fills the fields from the fresh record. The clock is applied after it, so the
  // automatic date and time fields are overwritten with the current moment.
  ShowEntry();
  // Automatic date and time are the clock's from the first moment of the entry, not only from
  // the timer's next tick.
  ApplyClockDateTime();
  focus_ = EntryField::kCall;
  return View();
}

// ---- Collecting and showing ---------------------------------------------------------------

void ContestLogSession::CollectEntry(int focused_part) {
  // Call: "-" and blanks are separators, a trailing "#" stands for "/P".
  std::string call = fields_[EntryField::kCall];
  // Separators become "/": "DL1ABC-P" and "DL1ABC#" both give "DL1ABC/P".
  std::replace(call.begin(), call.end(), '-', '/');
  std::replace(call.begin(), call.end(), ' ', '/');
  if (!call.empty() && call.back() == '#') {
    call.pop_back();
    call += "/P";
  }
  entry_.Set(qso::kCall, Cut(TrimBlanks(call), qso::kCall.capacity));
  entry_.Set(qso::kCall2, Cut(TrimBlanks(fields_[EntryField::kCall2]), qso::kCall.capacity));

  // The date field is completed with the clock's year. A date that does not parse is stored as -1,
  // as is an empty field.
  const std::string date_text = CompleteDate(fields_[EntryField::kDatum], clock().CurrentYear());
  entry_.Set(qso::kQsoDate, date_text.empty() ? -1 : ParseDateText(date_text, kDatePicture).value_or(-1));
  std::string time_text = CompleteTime(fields_[EntryField::kZeit]);
  // A completed "hh:mm" gets ":00", so it parses with the hh:mm:ss picture.
  if (time_text.size() == 5) time_text += ":00";
  entry_.Set(qso::kQsoTime, time_text.empty() ? -1 : ParseTimeText(time_text, kTimePicture).value_or(-1));

  fields_[EntryField::kName] = ApplyNameCase(fields_[EntryField::kName], services_.name_case);
  fields_[EntryField::kQTH] = ApplyNameCase(fields_[EntryField::kQTH], services_.name_case);
  const std::string& name = fields_[EntryField::kName];
  const std::string& qth = fields_[EntryField::kQTH];
  // A typed name or QTH replaces the looked-up one, which SaveEntry later writes back to the
  // call-book. An empty field keeps the looked-up value.
  if (!name.empty()) looked_up_name_ = name;
  if (!qth.empty()) looked_up_qth_ = qth;
  // Name and QTH are stored as "name;qth", cut to 30 characters. When both are empty, the field is
  // stored empty.
  entry_.Set(qso::kNameQth, name.empty() && qth.empty() ? std::string() : Cut(name + ";" + qth, 30));
  entry_.Set(qso::kFreqMHz, static_cast<float>(TextToReal(fields_[EntryField::kFreq])));
  const std::string mode = EntryMode();
  entry_.Set(qso::kMode, mode);

  // In a listener log the first row is what the first station sent (the received report of the
  // log), the second row the other station's.
  const bool listener = definition_.ListenerLog;
  auto row = [&](bool sent_row) {
    // first_row is sent_row XOR listener. A normal log reads its sent report from the eRSTs
    // fields, while a listener log reads its received report from them.
    const bool first_row = sent_row != listener;  // the eRSTs fields
    ReportParts parts;
    parts.signal = SignalForMode(fields_[first_row ? EntryField::kRSTs1 : EntryField::kRSTr1], mode);
    parts.part2 = fields_[first_row ? EntryField::kRSTs2 : EntryField::kRSTr2];
    parts.part3 = fields_[first_row ? EntryField::kRSTs3 : EntryField::kRSTr3];
    parts.part4 = fields_[first_row ? EntryField::kRSTs4 : EntryField::kRSTr4];
    return parts;
  };
  entry_.WriteReport(QsoReport::kSent, ComposeReport(row(true)));
  ReportParts received = row(false);
  // The received parts are parsed before they are written back. focused_part names the part being
  // typed; callers outside the exchange fields pass 0.
  rules_.ParseReceivedExchange({received.part2, received.part3, received.part4}, focused_part,
                               entry_);
  // This runs after the parse, so the parse's messages have been shown, and before the report is
  // composed.
  DropRejectedDoks(received);
  entry_.WriteReport(QsoReport::kReceived, ComposeReport(received));
}

void ContestLogSession::DropRejectedDoks(ReportParts& received) {
  // A DOK of "J" and a digit is a district code typed into the DOK field: the check refuses it
  // (with its message) and stores no DOK. The field is cleared as well, so that the received
  // report does not keep what the DOK fields refused and the stored QSO is what the screen shows.
  const std::string call = entry_.Get(qso::kCall);
  const char type = contest_.Get(contest::kContestType);
  std::array<std::string*, 3> parts = {&received.part2, &received.part3, &received.part4};
  for (int part = 2; part <= 4; ++part) {
    std::string& text = *parts[part - 2];
    if (ToExchangeKind(layout_.ReceivedKind(part)) != ExchangeKind::kDok) continue;
    // Only a part of three characters starting with 'J' and a digit, such as "J12", is considered.
    // It is cleared only for a German call when DokIsValid returns true for the contest type.
    const bool ldk_form = text.size() == 3 && text[0] == 'J' && text[1] >= '0' && text[1] <= '9';
    if (!ldk_form || !rules_.IsGermanCall(call) || !DokIsValid(text, type)) continue;
    text.clear();
    // A listener log holds the received parts in the eRSTs fields, so that is the row cleared
    // there.
    fields_[definition_.ListenerLog ? SentPartField(part) : ReceivedPartField(part)].clear();
  }
}

void ContestLogSession::ShowEntry() {
  // The previous flag is restored at the end, so a nested call keeps the caller's filling state.
  const bool was_filling = filling_;
  filling_ = true;
  fields_[EntryField::kCall] = entry_.Get(qso::kCall);
  // Call2 is shown only in a listener log; otherwise its field is emptied.
  fields_[EntryField::kCall2] = definition_.ListenerLog ? entry_.Get(qso::kCall2) : std::string();
  const bool listener = definition_.ListenerLog;
  auto show = [&](const ReportParts& parts, bool first_row) {
    fields_[first_row ? EntryField::kRSTs1 : EntryField::kRSTr1] = parts.signal;
    fields_[first_row ? EntryField::kRSTs2 : EntryField::kRSTr2] = parts.part2;
    fields_[first_row ? EntryField::kRSTs3 : EntryField::kRSTr3] = parts.part3;
    fields_[first_row ? EntryField::kRSTs4 : EntryField::kRSTr4] = parts.part4;
  };
  show(SplitReport(entry_.ReadReport(QsoReport::kSent)), !listener);
  show(SplitReport(entry_.ReadReport(QsoReport::kReceived)), listener);
  fields_[EntryField::kDatum] = std::string(TrimBlanks(DateText(entry_.Get(qso::kQsoDate), kDatePicture)));
  fields_[EntryField::kZeit] = std::string(TrimBlanks(TimeText(entry_.Get(qso::kQsoTime), kTimePicture)));
  const float freq = entry_.Get(qso::kFreqMHz);
  // A frequency of zero shows as an empty field.
  fields_[EntryField::kFreq] =
      freq == 0 ? std::string() : std::string(TrimBlanks(FormatRealPicture(freq, kFrequencyPicture)));
  const NameAndQth nq = SplitNameQth(entry_.Get(qso::kNameQth));
  fields_[EntryField::kName] = nq.name;
  fields_[EntryField::kQTH] = nq.qth;
  filling_ = was_filling;
}

// ---- Typing --------------------------------------------------------------------------------

EntryView ContestLogSession::FieldChanged(EntryField field, std::string_view typed) {
  Scope scope(*this);
  std::string text = FieldText(field, typed);
  // A trailing '#' on the call becomes "/P", unless the call already has one. It then leaves the
  // call field as if Enter had been pressed.
  const bool hash = field == EntryField::kCall && !text.empty() && text.back() == '#';
  if (hash) {
    text.pop_back();
    if (text.find("/P") == std::string::npos) text += "/P";
  }
  fields_[field] = text;
  // While the fields are being filled, or no log is open, only the text is stored.
  if (filling_ || !log_) return View();
  if (field == EntryField::kCall) {
    CallTyped();
    if (hash) return LeaveField(EntryField::kCall, true);
  } else if (IsReceivedPart(field) || IsSentPart(field)) {
    ExchangeTyped(field);
  } else if (field == EntryField::kMode) {
    entry_.Set(qso::kMode, EntryMode());
  }
  return View();
}

void ContestLogSession::CallTyped() {
  CollectEntry();
  const std::string call = entry_.Get(qso::kCall);
  // Resolution is tried only once the call has at least two characters.
  const bool resolved = call.size() >= 2 && rules_.ResolveQsoPrefix(entry_);
  if (resolved) {
    // The layout's German-call switch changes only when the resolved prefix changes, not on every
    // keystroke.
    if (entry_.Get(qso::kMultiPrefix) != last_prefix_) {
      last_prefix_ = entry_.Get(qso::kMultiPrefix);
      layout_.SetGermanCall(rules_.IsGermanCall(call));
    }
    ShowMultipliers();
  } else {
    last_prefix_.clear();
    layout_.SetGermanCall(true);
    // Without a prefix, the entry's contribution to the multiplier tables is withdrawn.
    score_.AbandonEntry();
  }
  ShowEntry();
}

void ContestLogSession::ExchangeTyped(EntryField field) {
  // The received parts are the eRSTr fields, in a listener log the eRSTs fields.
  const bool received_row = definition_.ListenerLog ? IsSentPart(field) : IsReceivedPart(field);
  // Only typing in the received row names a focused part. Typing in the sent row passes 0.
  CollectEntry(received_row ? ExchangePartOf(field) : 0);
  ShowMultipliers();
  ShowEntry();
}

void ContestLogSession::ShowMultipliers() {
  // Evaluated on a copy: the entry itself gets its marks only when it is saved. An exchange
  // typed before the call is read as a German station's (its DOK counts only for one), without
  // the messages, which the typing itself has shown.
  QsoRecord copy = entry_;
  if (copy.Get(qso::kCall).empty()) {
    copy.Set(qso::kCall, "DL0");
    const ReportParts received = SplitReport(copy.ReadReport(QsoReport::kReceived));
    rules_.ParseReceivedExchange({received.part2, received.part3, received.part4}, 0, copy);
  }
  // The copy's multipliers enter the score's running entry. PrepareNextEntry and CallTyped take
  // them out again with AbandonEntry.
  score_.EvaluateEntry(copy);
}

// ---- Leaving fields ------------------------------------------------------------------------

EntryView ContestLogSession::LeaveField(EntryField field, bool enter) {
  Scope scope(*this);
  if (!log_) return View();
  // enter_ records whether the field was left with Enter. It is reset before the event returns.
  enter_ = enter;
  if (field == EntryField::kDatum && !fields_[field].empty()) {
    // The field itself gets the completed date or time, so the screen shows the full form.
    fields_[field] = CompleteDate(fields_[field], clock().CurrentYear());
  }
  if (field == EntryField::kZeit && !fields_[field].empty()) {
    std::string t = CompleteTime(fields_[field]);
    if (t.size() == 5) t += ":00";
    fields_[field] = t;
  }
  CollectEntry();
  // The call field takes its own path: duplicate check, lookup, prefix and fill.
  if (field == EntryField::kCall) return LeaveCall(enter);
  if (field == EntryField::kFreq) LeaveFrequency();
  if (IsReceivedPart(field) || IsSentPart(field)) ShowMultipliers();
  if (enter && layout_.SavesOnLeave(field)) {
    EntryView saved = SaveEntry();
    // A save refused by the check (kKept) goes on like a normal leave. Focus moves on, and the
    // result is kKept. Saved, cleared and failed saves return at once.
    if (saved.outcome != EntryOutcome::kKept) return saved;
  } else {
    ShowEntry();
  }
  if (enter) focus_ = layout_.NextOnEnter(field);
  enter_ = false;
  return Result(enter && layout_.SavesOnLeave(field) ? EntryOutcome::kKept : EntryOutcome::kNone);
}

EntryView ContestLogSession::LeaveCall(bool enter) {
  const std::string call = entry_.Get(qso::kCall);
  // Each distinct call is examined once. Leaving the field again with the same call skips the
  // duplicate check, lookup, prefix and fill.
  if (call != last_examined_call_) {
    last_examined_call_ = call;
    // A locked prefix is kept. Otherwise it is cleared, so the new call resolves afresh.
    if (entry_.Get(qso::kPrefixLocked) == 0) {
      entry_.Set(qso::kMultiPrefix, "");
      entry_.Set(qso::kPrefixEdit, "");
    }
    if (!call.empty()) {
      // A duplicate beeps, shows its message and throws the entry away. The result is kCleared.
      if (std::optional<std::string> message = rules_.DuplicateOnCallExit(entry_)) {
        Beep();
        Inform(*message);
        enter_ = false;
        PrepareNextEntry();
        return Result(EntryOutcome::kCleared);
      }
      // The looked-up name and QTH feed the View's partner label and the later write-back.
      const LookedUpNameQth found = call_book_.LookUp(call);
      looked_up_name_ = found.name;
      looked_up_qth_ = found.qth;
      // An unknown prefix only warns; the entry goes on.
      if (entry_.Get(qso::kPrefixLocked) == 0 && !rules_.ResolveQsoPrefix(entry_)) {
        Beep();
        Inform(LanguageText("Pr\xE4"
                            "fix unbekannt",
                            "prefix not found"));
      }
      const bool asks_district =
          definition_.MultiplierKinds.Contains(Element(MultiplierKind::kArea)) ||
          definition_.MultiplierKinds.Contains(Element(MultiplierKind::kLdk));
      // The call-book fill runs for German calls of two or more characters, and for any call when
      // the contest counts area or LDK multipliers.
      if ((rules_.IsGermanCall(call) && call.size() >= 2) || asks_district) {
        const CallBookFill fill = rules_.FillFromCallBook(entry_);
        if (fill.any()) {
          const bool listener = definition_.ListenerLog;
          for (int part = 2; part <= 4; ++part) {
            if (!fill.received[part - 2]) continue;
            const EntryField f = listener ? SentPartField(part) : ReceivedPartField(part);
            // Filled values go into the received row's fields (the eRSTs fields in a listener
            // log). CollectEntry then parses them into the record.
            fields_[f] = FieldText(f, *fill.received[part - 2]);
          }
          CollectEntry();
        }
      }
      ShowMultipliers();
    }
  }
  if (enter && layout_.SavesOnLeave(EntryField::kCall)) {
    EntryView saved = SaveEntry();
    // As in LeaveField, only a refused save moves the focus on. Any other outcome, including a
    // stored QSO, returns as it is.
    if (saved.outcome != EntryOutcome::kKept) return saved;
    focus_ = layout_.NextOnEnter(EntryField::kCall);
    return saved;
  }
  ShowEntry();
  if (enter) focus_ = layout_.NextOnEnter(EntryField::kCall);
  enter_ = false;
  return Result(EntryOutcome::kNone);
}

void ContestLogSession::LeaveFrequency() {
  const double typed = TextToReal(fields_[EntryField::kFreq]);
  // A zero frequency, such as an empty field, changes neither the band nor the record.
  if (typed == 0) return;
  const FrequencyBandChoice choice =
      CoupleFrequencyToBand(typed, band_, definition_.BandList());
  // The coupling may switch the band. The record then takes the coupled frequency.
  if (choice.band_changed) ApplyBand(choice.band);
  entry_.Set(qso::kFreqMHz, static_cast<float>(choice.frequency_mhz));
}

// ---- Saving --------------------------------------------------------------------------------

EntryView ContestLogSession::SaveEntry() {
  // Collecting first makes the check see what the fields show now.
  CollectEntry();
  // Nothing is stored unless the check passes; the entry then stays for the user to correct.
  if (!rules_.SaveCheck(entry_)) {
    enter_ = false;
    ShowEntry();
    return Result(EntryOutcome::kKept);
  }

  // The stored record is complete before the one insert: numbers, QSL mark, serials as stored,
  // padded serials, points.
  QsoRecord qso = entry_;
  // The numbers, QSL mark, serials and points go onto a copy. entry_ stays as typed in case the
  // insert fails.
  ApplyQsoNumbers(numbers_, qso);
  qso.Set(qso::kQslSend, qsl_send_);
  for (QsoReport which : {QsoReport::kSent, QsoReport::kReceived}) {
    ReportParts parts = SplitReport(qso.ReadReport(which));
    std::array<std::string*, 3> texts = {&parts.part2, &parts.part3, &parts.part4};
    for (int part = 2; part <= 4; ++part) {
      const int kind = which == QsoReport::kSent ? layout_.SentKind(part) : layout_.ReceivedKind(part);
      std::string& text = *texts[part - 2];
      // A preset serial above 999 shows as "***" but is sent and stored in full.
      if (which == QsoReport::kSent && text == "***") {
        const ExchangeKind k = ToExchangeKind(kind);
        text = SerialStored(k == ExchangeKind::kSerialModeSeq    ? numbers_.mode_seq
                            : k == ExchangeKind::kSerialBandSeq ? numbers_.band_seq_a
                                                                : numbers_.qso_no);
      }
      // Only serial parts 2 and 3 are padded, so "7" is stored as "007".
      if (part <= 3 && IsSerialNumber(ToExchangeKind(kind))) text = PadSerial(text);
    }
    qso.WriteReport(which, ComposeReport(parts));
  }
  // Points are computed on the finished record, with its padded serials and full numbers.
  qso.Set(qso::kPoints, rules_.QsoPoints(qso));
  qso.Set(qso::kRecordNo, 0);
  // The multipliers are decided on the record itself, so its new-multiplier marks are stored.
  score_.EvaluateEntry(qso);

  // The buffer is cleared so that no bytes from an earlier record survive outside the QSO fields.
  log_->ClearBuffer();
  (void)qso.CopyTo(log_->work_buffer());
  if (FileStatus s = log_->InsertCurrent(); !s.ok()) {
    // The entry stays as typed; the failure has gone the storage error path of the file object.
    enter_ = false;
    ShowEntry();
    EntryView view = Result(EntryOutcome::kStorageFailed);
    view.storage = s;
    return view;
  }
  // The record is read back from the file object's image, so score_.Stored and the carried date,
  // time and frequency use what the file holds.
  QsoRecord stored = *QsoRecord::FromBytes(log_->image().first(kQsoRecordSize));
  score_.Stored(stored);
  last_date_ = stored.Get(qso::kQsoDate);
  last_time_ = stored.Get(qso::kQsoTime);
  last_freq_ = stored.Get(qso::kFreqMHz);

  // What the QSO taught goes to the call-book; a failure there is the call-book's, not the QSO's.
  const ReportParts received = SplitReport(stored.ReadReport(QsoReport::kReceived));
  (void)call_book_.WriteBack(stored, contest_.Get(contest::kContestType),
                             {received.part2, received.part3, received.part4}, looked_up_name_,
                             looked_up_qth_, &call_numbers_);

  // After a stored QSO, the next entry is prepared, and the automatic band, date and time are
  // applied.
  enter_ = false;
  PrepareNextEntry();
  ClockTick();
  EntryView view = Result(EntryOutcome::kSaved);
  view.saved = stored;
  return view;
}

// ---- Band, mode, QSL, name/QTH, clock ------------------------------------------------------

void ContestLogSession::ApplyBand(BandCode band) {
  band_ = band;
  entry_.Set(qso::kBand, band);
  FileObjectQsoLogIndex index(log_);
  int32_t a = 0, b = 0;
  // The band sequences come from the index. A failed read keeps the old numbers.
  if (NextBandSeqA(index, band, &a).ok()) numbers_.band_seq_a = a;
  if (NextBandSeqB(index, band, &b).ok()) numbers_.band_seq_b = b;
  // Clearing the last frequency stops the next entry from carrying the old band's frequency.
  last_freq_ = 0;
  // A non-zero frequency is moved onto the new band. Zero stays zero.
  if (entry_.Get(qso::kFreqMHz) != 0) {
    entry_.Set(qso::kFreqMHz, static_cast<float>(CoupleBandToFrequency(band, entry_.Get(qso::kFreqMHz))));
  }
  ApplyNumbers();
  // A preset sent exchange that carries a band number follows the band.
  if (!layout_.SentPartsEditable()) {
    const std::string sent = entry_.ReadReport(QsoReport::kSent);
    if (contest_.Get(contest::kContestType) != 'j') {
      // A fixed sent exchange is rebuilt behind its three signal characters, so a band number in
      // it follows the new band.
      entry_.WriteReport(QsoReport::kSent, PadCut(sent, 3) + SentExchangePreset(false));
    }
  }
  // The tables of the new band, and the entry's multipliers against them.
  score_.SwitchBand(band);
  // The entry's multipliers are evaluated again against the new band's tables.
  ShowMultipliers();
}

EntryView ContestLogSession::SwitchBand(BandCode band) {
  Scope scope(*this);
  // A band the definition lacks is refused unless accept_unlisted_ is set. kNoBand is always
  // refused.
  if (!log_ || band == kNoBand || (!accept_unlisted_ && !definition_.HasBand(band))) return View();
  CollectEntry();  // what was typed so far stays in the fields
  ApplyBand(band);
  ShowEntry();
  return View();
}

EntryView ContestLogSession::SwitchMode(std::string_view mode) {
  Scope scope(*this);
  if (!log_ || mode.empty() || (!accept_unlisted_ && !definition_.HasMode(mode))) return View();
  CollectEntry();
  mode_ = std::string(mode);
  free_mode_ = mode_ == kModeDigital;
  layout_.SetFreeModeShown(free_mode_);
  // Switching into free mode with an empty mode field shows the default.
  if (free_mode_ && fields_[EntryField::kMode].empty()) fields_[EntryField::kMode] = kFreeModeDefault;
  entry_.Set(qso::kMode, EntryMode());
  FileObjectQsoLogIndex index(log_);
  uint16_t seq = 0;
  // The mode sequence is that of the new mode. A failed index read keeps the old one.
  if (NextModeSeq(index, EntryMode(), &seq).ok()) numbers_.mode_seq = seq;
  ApplyNumbers();
  last_freq_ = 0;
  // The tables follow the mode (a value may count once per band and mode).
  score_.SwitchBand(band_);

  const std::string signal = SignalPreset();
  const char type = contest_.Get(contest::kContestType);
  std::string sent = entry_.ReadReport(QsoReport::kSent);
  // A signal report that cannot be edited is replaced by the new mode's preset. The rest of the
  // sent report is kept.
  if (!layout_.SentReportEditable()) sent = signal + sent.substr(std::min<size_t>(3, sent.size()));
  const bool mode_serial =
      ToExchangeKind(layout_.SentKind(2)) == ExchangeKind::kSerialModeSeq ||
      ToExchangeKind(layout_.SentKind(3)) == ExchangeKind::kSerialModeSeq;
  // When a sent part counts per mode, the sent exchange is rebuilt so it shows the new mode's
  // number.
  if (mode_serial && !definition_.ListenerLog) sent = PadCut(sent, 3) + SentExchangePreset(false);
  if (type != 'j') entry_.WriteReport(QsoReport::kSent, sent);
  // The received report is reset to the signal preset. Its typed exchange parts leave the record
  // and, through ShowEntry, the fields.
  if (type != 'j') entry_.WriteReport(QsoReport::kReceived, signal);
  ShowMultipliers();
  ShowEntry();
  return View();
}

bool ContestLogSession::ToggleBand() {
  const std::string bands = definition_.BandList();
  // Toggling works only with exactly two bands. From a band that is neither, it goes to the first.
  if (bands.size() != 2) return false;
  SwitchBand(bands[0] == band_ ? bands[1] : bands[0]);
  return true;
}

bool ContestLogSession::ToggleMode() {
  const std::vector<std::string> modes = definition_.ModeList();
  if (modes.size() != 2) return false;
  SwitchMode(modes[0] == mode_ ? modes[1] : modes[0]);
  return true;
}

EntryView ContestLogSession::ToggleQsl() {
  // Toggling alternates between 'N' and 'Y'. Any other yes mark turns into 'N'.
  qsl_send_ = IsYes(qsl_send_) ? 'N' : 'Y';
  entry_.Set(qso::kQslSend, qsl_send_);
  return View();
}

EntryView ContestLogSession::ToggleNameQth() {
  layout_.SetNameQthShown(!layout_.name_qth_shown());
  return View();
}

EntryView ContestLogSession::ClockTick() {
  Scope scope(*this);
  if (!log_) return View();
  // The automatic band changes only while the call field is empty, so it never switches during a
  // QSO being typed.
  if (contest_.Get(contest::kBandAuto) && fields_[EntryField::kCall].empty()) {
    if (auto b = PeriodBand(); b && *b != band_ && definition_.HasBand(*b)) {
      CollectEntry();
      ApplyBand(*b);
      ShowEntry();
    }
  }
  ApplyClockDateTime();
  return View();
}

void ContestLogSession::ApplyClockDateTime() {
  const DayTime now = EntryNow(clock(), services_.local_time_offset_hours);
  // With automatic date or time, every tick overwrites both the record and the field with the
  // current moment.
  if (contest_.Get(contest::kDateAuto)) {
    entry_.Set(qso::kQsoDate, now.day);
    fields_[EntryField::kDatum] = DateText(now.day, kDatePicture);
  }
  if (contest_.Get(contest::kTimeAuto)) {
    entry_.Set(qso::kQsoTime, now.seconds);
    fields_[EntryField::kZeit] = TimeText(now.seconds, kTimePicture);
  }
}

EntryView ContestLogSession::Save() {
  Scope scope(*this);
  if (!log_) return View();
  return SaveEntry();
}

EntryView ContestLogSession::Escape() {
  return PrepareNextEntry();
}

// ---- Corrections ---------------------------------------------------------------------------

QsoCorrectionContext ContestLogSession::Corrections() {
  QsoCorrectionContext context;
  context.log = log_;
  context.definition = &definition_;
  context.contest = &contest_;
  context.evaluation = &evaluation_;
  context.rules = &rules_;
  context.score = &score_;
  context.band = band_;
  context.dialogs = services_.dialogs;
  return context;
}

std::optional<QsoEditForm> ContestLogSession::EditForm(int32_t record_no) {
  if (!log_) return std::nullopt;
  // The record is looked up by its record number. A band-change marker gives no form.
  if (!log_->ReadExact(kQsoKeyRecordNumber, NumberToKey(record_no)).ok()) return std::nullopt;
  auto record = QsoRecord::FromBytes(log_->image().first(kQsoRecordSize));
  if (!record || record->IsQsyMarker()) return std::nullopt;
  return FillQsoEditForm(*record, definition_, contest_.Get(contest::kContestType));
}

CorrectionResult ContestLogSession::EditQso(int32_t record_no, const QsoEditForm& form) {
  Scope scope(*this);
  CorrectionResult result;
  if (!log_) return result;
  QsoCorrectionContext context = Corrections();
  result = korvelant::EditQso(context, record_no, form);
  // After an edit or a delete, a fresh entry is prepared, so its numbers and tables follow the
  // changed log.
  PrepareNextEntry();
  return result;
}

CorrectionResult ContestLogSession::DeleteQso(int32_t record_no) {
  Scope scope(*this);
  CorrectionResult result;
  if (!log_) return result;
  QsoCorrectionContext context = Corrections();
  result = korvelant::DeleteQso(context, record_no);
  PrepareNextEntry();
  return result;
}

FileStatus ContestLogSession::Close() {
  // Closing a closed session does nothing. The destructor relies on this and ignores the result.
  if (!log_) return FileStatus::Ok();
  Scope scope(*this);
  // The totals of the saved QSOs are stored; the entry being typed does not count.
  score_.AbandonEntry();
  // The totals go into the contest and evaluation records before the rules are unbound and the
  // call-book is closed.
  score_.StoreTotals(contest_, evaluation_);
  (void)call_numbers_.Save();
  rules_.Bind({});
  call_book_.Close();
  // The log is left in date/time order, numbered and marked as if every QSO had been entered in
  // that order (a log already in order is not written; one that sends its numbers is never
  // renumbered). A failure leaves the old log or the new one whole and has shown its message.
  const RenumberResult renumbered = RenumberLog(log_, definition_, score_.tables().rules());
  FileStatus s = ReleaseFile(log_);
  log_ = nullptr;
  // The log is always released. A renumbering failure is returned in place of the release status.
  return renumbered.status.ok() ? s : renumbered.status;
}

// ---- What the window shows -----------------------------------------------------------------

EntryView ContestLogSession::Result(EntryOutcome outcome) {
  EntryView view = View();
  view.outcome = outcome;
  return view;
}

EntryView ContestLogSession::View() const {
  EntryView v;
  v.fields = fields_;
  // Each field's editability and caption come from the layout at the moment the view is built.
  for (size_t i = 0; i < kEntryFieldCount; ++i) {
    const auto f = static_cast<EntryField>(i);
    v.editable[i] = layout_.IsEditable(f);
    v.captions[i] = layout_.Caption(f);
  }
  v.focus = focus_;
  v.caption = LanguageText("Logbuch", "Logbook") + " (Contest : " + definition_.ContestName + ")";
  v.lNummer = std::to_string(numbers_.qso_no);
  v.lband = BandName(band_);
  v.lMode = EntryMode();
  if (layout_.DateIsLabel()) v.lDatum = DateText(entry_.Get(qso::kQsoDate), kDatePicture);
  if (layout_.TimeIsLabel()) v.lZeit = TimeText(entry_.Get(qso::kQsoTime), kTimePicture);
  const std::string sent = entry_.ReadReport(QsoReport::kSent);
  const std::string received = entry_.ReadReport(QsoReport::kReceived);
  // The signal and sent-exchange labels are filled only where the layout shows them as labels. The
  // exchange label is everything after the three signal characters.
  if (!layout_.SentReportEditable()) v.lRSTs1 = std::string(TrimBlanks(sent.substr(0, 3)));
  if (!layout_.ReceivedReportEditable()) v.lRSTr1 = std::string(TrimBlanks(received.substr(0, 3)));
  if (!layout_.SentPartsEditable() && sent.size() > 3) v.lRSTs2 = sent.substr(3);
  v.lQSLs = IsYes(qsl_send_) ? LanguageText("&QSL senden: ja", "QSL send: yes")
                             : LanguageText("&QSL senden: nein", "QSL send: no");
  v.lcallname =
      looked_up_name_.empty() ? LanguageText("QSO-Partner", "QSO partner") : looked_up_name_;
  v.lenter = LanguageText("<ET> = speichern", "<CR> = save");
  // The band and mode buttons show only when the definition lists more than one band or mode.
  v.btnBand_visible = definition_.BandList().size() > 1;
  v.btnMode_visible = definition_.ModeList().size() > 1;
  v.btnNameqth_visible = layout_.name_qth_button_visible();
  v.points = entry_.Get(qso::kPoints);
  return v;
}

}  // namespace korvelant
