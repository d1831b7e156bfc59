#include "config/contest_config_form.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "config/contest_creation.h"
#include "config/contest_definition_build.h"
#include "radio/band.h"
#include "base/clock.h"
#include "base/date_time.h"
#include "base/dialogs.h"
#include "base/language.h"

namespace korvelant {

namespace {

constexpr char kDatePicture[] = "dd.mm.yyyy";
constexpr char kTimePicture[] = "hh:mm";

std::string Cut(std::string_view text, size_t length) {
  return std::string(text.substr(0, std::min(length, text.size())));
}

std::string RightAligned(int64_t value, size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// A whole number in `text` (blanks around it allowed), or nullopt.
std::optional<int32_t> NumberOf(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "hh:mm:ss" or "hh:mm" of a period as the "hh:mm" the time fields show.
std::string PresetTime(const std::string& text) {
  if (auto seconds = ParseTimeText(text, "hh:mm:ss")) return TimeText(*seconds, kTimePicture);
  if (auto seconds = ParseTimeText(text, kTimePicture)) return TimeText(*seconds, kTimePicture);
  return text;
}

// A stored date or time below 1 is not set: its field shows nothing.
std::string StoredDateText(int32_t day) {
  return day < 1 ? "" : DateText(day, kDatePicture);
}
std::string StoredTimeText(int32_t seconds) {
  return seconds < 1 ? "" : TimeText(seconds, kTimePicture);
}

// A stored QSL default of 0 is none: its field shows nothing.
std::string StoredCharText(char c) {
  return c == 0 ? "" : std::string(1, c);
}

int SlotIndex(ConfigField field) {
  return static_cast<int>(field) - static_cast<int>(ConfigField::kDateFrom);
}

bool IsDateTimeField(ConfigField field) {
  int index = SlotIndex(field);
  return index >= 0 && index < 4;
}

constexpr ManualTime kManualBits[4] = {kManualStartDate, kManualEndDate, kManualStartTime,
                                       kManualEndTime};

}  // namespace

ContestConfigForm::ContestConfigForm(ContestRecord& contest, EvaluationRecord& evaluation,
                                     ContestDefinition& definition, ContestConfigStorage& storage,
                                     std::string data_directory)
    : contest_(contest),
      evaluation_(evaluation),
      definition_(definition),
      storage_(storage),
      dir_(std::move(data_directory)) {}

DistrictLabel DistrictLabelOf(const ContestDefinition& definition, char contest_type) {
  if (contest_type == 'A' || definition.HasMultiplierKind(MultiplierKind::kLdk)) {
    return DistrictLabel::kLdk;
  }
  if (definition.HasMultiplierKind(MultiplierKind::kArea)) return DistrictLabel::kArea;
  return DistrictLabel::kDok;
}

bool ContestConfigForm::AsksLdk() const {
  return DistrictLabelOf(definition_, type_) == DistrictLabel::kLdk;
}

void ContestConfigForm::Open(bool is_existing, char contest_type, bool change_only,
                             ConfigStationData station, int32_t local_time_offset,
                             std::string_view own_locator) {
  existing_ = is_existing;
  evaluation_stored_ = is_existing;
  change_only_ = change_only;
  station_ = std::move(station);
  own_locator_ = std::string(own_locator);
  local_time_offset_ = local_time_offset;
  f_ = ContestConfigFields{};
  marked_.clear();
  focus_ = ConfigField::kNone;

  // A new contest starts from the creation values, so that the form shows what a save would
  // store; a date or time still unset takes the contest type's default, for new and old alike.
  if (!existing_) {
    NewContestData data;
    data.contest_type = contest_type;
    data.own_call = station_.own_call;
    data.own_locator = own_locator_;
    data.defaults = DefaultsOf(definition_);
    InitialiseNewContest(data, contest_, evaluation_);
  }
  (void)ApplyDefaultDatesAndTimes(DefaultsOf(definition_), contest_);
  type_ = existing_ ? contest_.Get(contest::kContestType) : contest_type;

  // Name and call come from the contest record: they belong to this contest, not to the station.
  f_.eName = contest_.Get(contest::kContestTitle);
  f_.eCall = contest_.Get(contest::kOwnCall);

  // The computer time: only an existing contest has been answered for; a new one must be asked,
  // so neither button is preset.
  if (existing_) {
    f_.local_time_checked = local_time_offset_ != 0;
    f_.utc_time_checked = local_time_offset_ == 0;
  }

  // The district field is labelled by what the contest counts, and shows the matching field.
  f_.district_label = DistrictLabelOf(definition_, type_);
  f_.eDOK = AsksLdk() ? contest_.Get(contest::kOwnLdk) : contest_.Get(contest::kOwnDok);
  f_.eSWL = station_.swl_number;

  // Dates and times: an unset one (0) shows as an empty field, not as a date of day 0.
  f_.eDatumvon = StoredDateText(contest_.Get(contest::kStartDate));
  f_.eDatumbis = StoredDateText(contest_.Get(contest::kEndDate));
  f_.eZeitvon = StoredTimeText(contest_.Get(contest::kStartTime));
  f_.eZeitbis = StoredTimeText(contest_.Get(contest::kEndTime));

  // The report options are stored as "free"; the form asks whether they are fixed.
  f_.time_auto = contest_.Get(contest::kTimeAuto);
  f_.date_auto = contest_.Get(contest::kDateAuto);
  f_.band_auto = definition_.BandFollowsPeriod && contest_.Get(contest::kBandAuto);
  f_.rst_rcvd_fixed = !contest_.Get(contest::kRstRcvdFree);
  f_.rst_sent_fixed = !contest_.Get(contest::kRstSentFree);
  f_.eQSLw = StoredCharText(contest_.Get(contest::kQslSentDefault));
  f_.eqslr = StoredCharText(contest_.Get(contest::kQslRcvdDefault));
  f_.rst_not_locked = evaluation_.Get(evaluation::kRstNotLocked);
  f_.log_uncounted_dupes = evaluation_.Get(evaluation::kLogUncountedDupes);

  // The class list; a class once chosen cannot be changed, since the score was counted for it.
  // Selecting it runs the class click while the list is filled, which neither saves nor applies
  // period presets.
  f_.class_enabled = contest_.Get(contest::kParticipationType) == 0;
  for (const ContestClass& c : definition_.Classes) {
    if (c.InUse()) f_.classes.push_back(c.Description);
  }
  f_.class_two_columns = f_.classes.size() > 7;
  f_.pr_caption = type_ == 'P' ? "DIGI" : "PR";
  filling_ = true;
  ClassClick(static_cast<int>(contest_.Get(contest::kParticipationType)) - 1);
  filling_ = false;

  // The start mode is stored as one flag per mode; CW is what remains when none is set.
  f_.start_mode = contest_.Get(contest::kStartSsb)  ? StartMode::kSsb
                  : contest_.Get(contest::kStartFm) ? StartMode::kFm
                  : contest_.Get(contest::kStartPr) ? StartMode::kPr
                                                    : StartMode::kCw;

  // Locked options: the automatic ones stay as the contest type set them.
  if (contest_.Get(contest::kOptionsLocked)) {
    f_.auto_options_enabled = false;
    f_.report_options_enabled = true;
  }

  // The own-station fields are the suite's, shared with its other programs; the suite keeps
  // postcode and place in one text, split here at its first blank.
  f_.ecname = station_.name;
  f_.eStrasse = station_.street;
  size_t blank = station_.postcode_place.find(' ');
  f_.ePLZ = station_.postcode_place.substr(0, blank);
  f_.eOrt = blank == std::string::npos ? "" : station_.postcode_place.substr(blank + 1);
  f_.eLand = station_.country;
  f_.eLoc = station_.locator;
  f_.eDOK = station_.dok;

  // Fields only some contest types have.
  OpenExtras();

  // A form that only changes the contest can only be confirmed: it has no start and no cancel.
  f_.caption = "\"" + definition_.ContestName + "\"";
  if (change_only_) {
    f_.ok_default = true;
    f_.start_visible = false;
    f_.cancel_visible = false;
  } else {
    f_.caption += "  Contest-Konfiguration";
  }

  // Band automatic needs a schedule of bands to follow; without one the option is hidden.
  bool schedule = std::any_of(definition_.Periods.begin(), definition_.Periods.end(),
                              [](const ContestPeriod& p) { return !p.Bands().empty(); });
  f_.band_auto_visible = definition_.BandFollowsPeriod && schedule;
}

void ContestConfigForm::OpenExtras() {
  int32_t extra = contest_.Get(contest::kExtraNumber);
  auto number_field = [&](std::string caption, int length, std::string none) {
    f_.zusatz_visible = true;
    f_.zusatz_caption1 = std::move(caption);
    f_.eJahre_length = length;
    f_.eJahre = extra == -1 ? std::move(none) : std::to_string(extra);
  };
  switch (type_) {
    case 'P':
      number_field("Lebensalter:", 2, "XX");
      f_.pr_caption = "DIGI";
      break;
    case '6':
      number_field("HSC-Nr:", 4, "NM");
      break;
    case '7':
      number_field("DIG-Nr:", 4, "0");
      break;
    case 'f':
      number_field("AGCW-Nr:", 4, "0");
      break;
    case '4':
      number_field("RTC-Nr:", 4, "0");
      break;
    case 'k':
      number_field("QCWA-Nr:", 5, "0");
      break;
    case 'i':
      f_.zusatz_visible = true;
      f_.zusatz_caption1 = "Naval Club-K\xFCrzel und Nr:";
      f_.zusatz_caption2 = "(max.6 Zeichen)";
      f_.eJahre_length = 6;
      f_.eJahre = contest_.Get(contest::kClubCode);
      break;
    case 'U':
      f_.party_visible = true;
      f_.party_caption = "Distrikt";
      f_.party_question = "Teilnehmer aus Distrikt U?";
      if (!f_.eDOK.empty() &&
          (f_.eDOK[0] == 'U' || f_.eDOK == "Z16" || f_.eDOK == "Z44" || f_.eDOK == "Z64" ||
           f_.eDOK == "Z76" || f_.eDOK == "BBT" || f_.eDOK == "DB0")) {
        contest_.Set(contest::kPartyAnswer, true);
      }
      f_.party_yes = contest_.Get(contest::kPartyAnswer);
      break;
    case 'Z':
      f_.party_visible = true;
      f_.party_caption = "IPARC";
      f_.party_question = "IPARC-Mitglied ?";
      f_.party_yes = contest_.Get(contest::kPartyAnswer);
      break;
    case 'Y':
      f_.group_visible = true;
      f_.group_choice = extra >= 0 && extra <= 2 ? extra : 0;
      break;
    case 'b':
    case 'j': {
      f_.station_visible = true;
      std::ifstream in(StationFilePath(), std::ios::binary);
      if (in) {
        f_.station_text.assign(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
      }
      if (type_ == 'b') {
        f_.station_selfbuilt = extra == 2;
        f_.station_unique = extra == 3;
      } else {
        f_.report_options_visible = false;
        f_.rst_not_locked_visible = false;
        f_.rst_sent_fixed = false;
        f_.rst_rcvd_fixed = false;
        f_.rst_not_locked = true;
      }
      break;
    }
    default:
      break;
  }
}

void ContestConfigForm::EvaluateDistrictQuestion() {
  const std::string& dok = f_.eDOK;
  f_.party_yes = !dok.empty() && (dok[0] == 'U' || dok == "Z16" || dok == "Z44" || dok == "Z64" ||
                                  dok == "Z76" || dok == "BBT" || dok == "DB0");
}

std::string ContestConfigForm::StationFilePath() const {
  std::string name = type_ == 'j' ? "mssprint" : "OQRP";
  name += RightAligned(contest_.Get(contest::kContestNumber), 6) + ".STN";
  return (std::filesystem::path(dir_) / name).string();
}

bool ContestConfigForm::IsMarked(ConfigField field) const {
  return std::find(marked_.begin(), marked_.end(), field) != marked_.end();
}

SummaryView ContestConfigForm::Summary() const {
  SummaryView view;
  const ContestDefinition& d = definition_;
  bool eval = contest_.Get(contest::kUsesEvaluationRecord);
  bool no_kinds = d.MultiplierKinds.Empty();
  const MultiplierScope scope = d.NamedMultiplierScope();
  view.multi_column_visible =
      scope == MultiplierScope::kPerBand || scope == MultiplierScope::kPerBandAndMode;
  view.multi_enabled = !no_kinds;
  view.band_rows_hidden = type_ == 'E' && scope != MultiplierScope::kPerBand;

  auto qso = [&](int k) -> int64_t {
    return eval ? evaluation_.Get(evaluation::kEvalQso, k) : contest_.Get(contest::kSlotQso, k);
  };
  auto multi = [&](int k) -> int64_t {
    return eval ? evaluation_.Get(evaluation::kEvalMulti, k) : contest_.Get(contest::kSlotMulti, k);
  };
  auto points = [&](int k) -> int64_t {
    return eval ? evaluation_.Get(evaluation::kEvalPoints, k)
                : contest_.Get(contest::kSlotPoints, k);
  };

  for (int k = 1; k <= kContestSlots; ++k) {
    SummaryRow& row = view.rows[k - 1];
    char band = d.Bands[k - 1];
    row.visible = band != 0 && type_ != 'E';
    if (band != 0) row.label = BandName(band, true);
    row.qso = RightAligned(qso(k), 5);
    row.multi = RightAligned(multi(k), 5);
    row.points = RightAligned(points(k), 5);
  }

  int last = eval ? kEvaluationPositions : kContestSlots;
  int64_t qso_total = 0, multi_total = 0, points_total = 0;
  for (int k = 1; k <= last; ++k) {
    qso_total += qso(k);
    multi_total += multi(k);
    points_total += points(k);
  }
  if (scope == MultiplierScope::kPerContest) multi_total = multi(1);

  view.qso_total = std::to_string(qso_total) + " QSO";
  if (!no_kinds) {
    std::string suffix = " Multi x";
    if (d.ScoreIsPointSum || d.ScorePerBand) {
      suffix = d.HasMultiplierKind(MultiplierKind::kPostcode)    ? " PLZ"
               : d.HasMultiplierKind(MultiplierKind::kOwnPrefix) ? " Prefixe"
                                                                 : " Multi";
    }
    view.multi_total = std::to_string(multi_total) + suffix;
    view.points_total = std::to_string(points_total) + (d.ScorePerBand ? " Punkte" : " Punkte =");
    view.points_label_visible = !d.ScorePerBand;
  }

  int64_t score = 0;
  if (no_kinds || d.ScoreIsPointSum) {
    score = points_total;
  } else if (d.ScorePerBand) {
    for (int k = 1; k <= kEvaluationPositions; ++k) {
      int64_t p = evaluation_.Get(evaluation::kEvalPoints, k);
      int64_t m = evaluation_.Get(evaluation::kEvalMulti, k);
      score += m < 1 ? p : p * m;
    }
  } else if (multi_total < 1) {
    score = points_total;
  } else {
    score = multi_total * points_total;
  }
  view.score_value = score;
  view.score = std::to_string(score) + " Pkt.";

  if (type_ == '5' && d.HasMultiplierKind(MultiplierKind::kPostcode)) {
    view.score_visible = false;
    view.rows[0].multi = "    0";
    view.points_total = std::to_string(points_total) + " Punkte";
  }
  return view;
}

void ContestConfigForm::RebuildDefinition() {
  CatalogueBuild build = BuildDefinitionForContest(contest_, own_locator_, CurrentClock().Today());
  definition_ = std::move(build.Definition);
  if (!build.Message.empty()) ShowInfo(build.Message);
}

void ContestConfigForm::ApplyModes() {
  f_.mode_enabled = {false, false, false, false};
  f_.pr_caption = type_ == 'P' ? "DIGI" : "PR";
  for (const std::string& mode : definition_.ModeList()) {
    if (mode == "CW") f_.mode_enabled[0] = true;
    if (mode == "SSB") f_.mode_enabled[1] = true;
    if (mode == "FM") f_.mode_enabled[2] = true;
    if (mode == "PR") f_.mode_enabled[3] = true;
    if (mode == "DIGITAL") {
      f_.mode_enabled[3] = true;
      f_.pr_caption = "DIGI";
    }
    if (mode == "FSK441") {
      f_.mode_enabled[3] = true;
      f_.pr_caption = "FSK441";
    }
  }
  if (f_.start_mode != StartMode::kNone && !f_.mode_enabled[static_cast<int>(f_.start_mode) - 1]) {
    f_.start_mode = StartMode::kNone;
  }
}

void ContestConfigForm::ApplyPeriodPresets(int class_number) {
  const ContestClass* chosen = definition_.Class(class_number);
  if (chosen == nullptr || chosen->Period == 0) return;
  const ContestPeriod* period = definition_.Period(chosen->Period);
  if (period == nullptr) return;
  if (!contest_.IsManual(kManualStartDate)) f_.eDatumvon = period->PeriodStartDate;
  if (!contest_.IsManual(kManualEndDate)) {
    f_.eDatumbis = period->PeriodEndDate.empty() ? period->PeriodStartDate : period->PeriodEndDate;
  }
  if (!contest_.IsManual(kManualStartTime)) f_.eZeitvon = PresetTime(period->PeriodStartTime);
  if (!contest_.IsManual(kManualEndTime)) f_.eZeitbis = PresetTime(period->PeriodEndTime);
}

void ContestConfigForm::ClassClick(int index) {
  f_.class_index = index;
  if (!filling_) (void)Save(SaveTrigger::kSilent);
  std::erase(marked_, ConfigField::kClass);
  RebuildDefinition();
  ApplyModes();
  if (!filling_) ApplyPeriodPresets(index + 1);
}

std::string& ContestConfigForm::FieldText(ConfigField field) {
  switch (field) {
    case ConfigField::kDateFrom:
      return f_.eDatumvon;
    case ConfigField::kDateTo:
      return f_.eDatumbis;
    case ConfigField::kTimeFrom:
      return f_.eZeitvon;
    default:
      return f_.eZeitbis;
  }
}

void ContestConfigForm::FieldEnter(ConfigField field) {
  if (!IsDateTimeField(field)) return;
  entry_texts_[SlotIndex(field)] = FieldText(field);
}

void ContestConfigForm::FieldExit(ConfigField field) {
  if (field == ConfigField::kCall) {
    if ((type_ == '7' || type_ == 'f') && contest_.Get(contest::kExtraNumber) == 0 &&
        f_.eJahre == "0") {
      std::string number = storage_.MemberNumberOf(f_.eCall, type_);
      // A stored "0" means no membership, like no entry at all.
      f_.eJahre = number.empty() ? "0" : Cut(number, static_cast<size_t>(f_.eJahre_length));
    }
    return;
  }
  if (!IsDateTimeField(field)) return;
  std::string& text = FieldText(field);
  bool is_date = field == ConfigField::kDateFrom || field == ConfigField::kDateTo;
  text = is_date ? CompleteDate(text) : CompleteTime(text);
  if (text != entry_texts_[SlotIndex(field)]) contest_.MarkManual(kManualBits[SlotIndex(field)]);
}

void ContestConfigForm::FieldChanged(ConfigField field) {
  switch (field) {
    case ConfigField::kName:
    case ConfigField::kCall:
    case ConfigField::kDok:
    case ConfigField::kLocator:
    case ConfigField::kPostcode:
    case ConfigField::kDateFrom:
    case ConfigField::kDateTo:
      std::erase(marked_, field);
      break;
    default:
      break;
  }
  if (field == ConfigField::kDok && type_ == 'U') {
    contest_.Set(contest::kOwnDok, Cut(f_.eDOK, 6));
    EvaluateDistrictQuestion();
  }
}

bool ContestConfigForm::Refuse(SaveTrigger trigger, ConfigField field, std::string_view german,
                               std::string_view english) {
  if (trigger == SaveTrigger::kSilent) return false;
  if (!IsMarked(field)) marked_.push_back(field);
  focus_ = field;
  if (!german.empty()) ShowInfo(LanguageText(german, english));
  return true;
}

bool ContestConfigForm::CheckExtras(SaveTrigger trigger) {
  // A membership or age number: `none` stores -1, anything else must be a number. Text that is
  // no number is refused like an empty field instead of being stored as some other value.
  auto number = [&](std::string_view none, std::string_view german,
                    std::string_view english) -> bool {
    if (f_.eJahre == none) {
      contest_.Set(contest::kExtraNumber, -1);
      return true;
    }
    std::optional<int32_t> value = NumberOf(f_.eJahre);
    if (!value) return !Refuse(trigger, ConfigField::kExtra, german, english);
    contest_.Set(contest::kExtraNumber, *value);
    return true;
  };
  switch (type_) {
    case 'P':
      return number("XX",
                    "Sie haben keine Angabe \xFC"
                    "ber Ihr Lebensalter get\xE4tigt.",
                    "You have not entered your age.");
    case '6':
      return number("NM",
                    "Sie haben keine Angabe \xFC"
                    "ber die HSC-Mitgliedschaft get\xE4tigt.",
                    "You have not entered your HSC membership.");
    case '7':
      return number("0",
                    "Sie haben keine Angabe \xFC"
                    "ber die DIG-Mitgliedschaft get\xE4tigt.",
                    "You have not entered your DIG membership.");
    case 'f':
      return number("0",
                    "Sie haben keine Angabe \xFC"
                    "ber die AGCW-Mitgliedschaft get\xE4tigt.",
                    "You have not entered your AGCW membership.");
    case '4':
      return number("0",
                    "Sie haben keine Angabe \xFC"
                    "ber die RTC-Mitgliedschaft get\xE4tigt.",
                    "You have not entered your RTC membership.");
    case 'k':
      // No message for the QCWA number: an empty field counts as no membership.
      if (f_.eJahre.empty()) {
        contest_.Set(contest::kExtraNumber, -1);
        return true;
      }
      return number("0", "", "");
    case 'i':
      contest_.Set(contest::kClubCode, Cut(f_.eJahre, contest::kClubCode.capacity));
      if (f_.eJahre.empty() && contest_.Get(contest::kParticipationType) != 6) {
        return !Refuse(trigger, ConfigField::kExtra,
                       "Sie haben keine Angabe \xFC"
                       "ber die Naval-Mitgliedschaft get\xE4tigt.",
                       "You have not entered your Naval club membership.");
      }
      return true;
    case 'U':
    case 'Z':
      contest_.Set(contest::kPartyAnswer, f_.party_yes);
      return true;
    case 'Y':
      contest_.Set(contest::kExtraNumber, std::clamp(f_.group_choice, 0, 2));
      return true;
    case 'b':
    case 'j':
      if (f_.station_text.empty() && Refuse(trigger, ConfigField::kStationText,
                                            "Sie haben keine Angaben zur Station get\xE4tigt.",
                                            "You have not entered any station details.")) {
        return false;
      }
      if (type_ == 'b') {
        contest_.Set(contest::kExtraNumber, f_.station_unique ? 3 : f_.station_selfbuilt ? 2 : 0);
      }
      return true;
    default:
      return true;
  }
}

SaveResult ContestConfigForm::Save(SaveTrigger trigger) {
  const bool asks = trigger != SaveTrigger::kSilent;

  // The fields a contest cannot be saved without come first: name, postcode, and the locator
  // when the contest sends it in the exchange.
  contest_.Set(contest::kContestTitle, f_.eName);
  if (f_.eName.empty() &&
      Refuse(trigger, ConfigField::kName, "Eingabe eines Contest-Namens notwendig.",
             "A contest name is required.")) {
    return SaveResult::kRefused;
  }
  if (f_.ePLZ.empty() &&
      Refuse(trigger, ConfigField::kPostcode, "Angabe der Postleitzahl und des Ortes notwendig.",
             "Postcode and place are required.")) {
    return SaveResult::kRefused;
  }
  if (f_.eLoc.empty() &&
      (IsLocator(definition_.SentKind(0)) || IsLocator(definition_.SentKind(1))) &&
      Refuse(trigger, ConfigField::kLocator, "Angabe des Standortlocators notwendig.",
             "The locator of the station is required.")) {
    return SaveResult::kRefused;
  }

  // Call and DOK or LDK. An LDK longer than the record holds is refused rather than stored
  // shortened as a different district code. A missing DOK or LDK may be intended (a station
  // without one), so it is only questioned.
  contest_.Set(contest::kOwnCall, f_.eCall);
  station_.own_call = f_.eCall;
  if (AsksLdk()) {
    if (!contest_.Set(contest::kOwnLdk, f_.eDOK) &&
        Refuse(trigger, ConfigField::kDok,
               "Der LDK darf h\xF6"
               "chstens 3 Zeichen haben.",
               "The LDK may have at most 3 characters.")) {
      return SaveResult::kRefused;
    }
  } else {
    contest_.Set(contest::kOwnDok, f_.eDOK);
  }
  if (asks && contest_.Get(contest::kOwnDok).empty() &&
      f_.district_label == DistrictLabel::kDok && !change_only_ &&
      definition_.HasMultiplierKind(MultiplierKind::kDok) &&
      !AskYesNo(LanguageText("Kein DOK angegeben. Trotzdem weiter?",
                             "No DOK entered. Continue anyway?"))) {
    Refuse(trigger, ConfigField::kDok, "", "");
    return SaveResult::kRefused;
  }
  if (asks && AsksLdk() && contest_.Get(contest::kOwnLdk).empty() &&
      !AskYesNo(LanguageText("Kein LDK angegeben. Trotzdem weiter?",
                             "No LDK entered. Continue anyway?"))) {
    Refuse(trigger, ConfigField::kDok, "", "");
    return SaveResult::kRefused;
  }

  // A log needs someone it belongs to: a call, or the listener number of a listener.
  station_.locator = Cut(f_.eLoc, kStationLocatorLength);
  station_.swl_number = f_.eSWL;
  if (f_.eCall.empty() && f_.eSWL.empty() &&
      Refuse(trigger, ConfigField::kCall, "Eingabe des Rufzeichens notwendig.",
             "A call sign is required.")) {
    return SaveResult::kRefused;
  }

  // Dates and times are completed from shortened input before they are read; without a start and
  // an end date the contest has no period.
  f_.eDatumvon = CompleteDate(f_.eDatumvon);
  f_.eDatumbis = CompleteDate(f_.eDatumbis);
  f_.eZeitvon = CompleteTime(f_.eZeitvon);
  f_.eZeitbis = CompleteTime(f_.eZeitbis);
  contest_.Set(contest::kStartDate, ParseDateText(f_.eDatumvon, kDatePicture).value_or(0));
  contest_.Set(contest::kEndDate, ParseDateText(f_.eDatumbis, kDatePicture).value_or(0));
  contest_.Set(contest::kStartTime, ParseTimeText(f_.eZeitvon, kTimePicture).value_or(0));
  contest_.Set(contest::kEndTime, ParseTimeText(f_.eZeitbis, kTimePicture).value_or(0));
  if (contest_.Get(contest::kStartDate) < 1 &&
      Refuse(trigger, ConfigField::kDateFrom, "Eingabe eines Contest-Datums notwendig.",
             "A contest date is required.")) {
    return SaveResult::kRefused;
  }
  if (contest_.Get(contest::kEndDate) < 1 &&
      Refuse(trigger, ConfigField::kDateTo, "Eingabe eines Contest-Datums notwendig.",
             "A contest date is required.")) {
    return SaveResult::kRefused;
  }

  // Whether the computer runs on local time decides every QSO time, so it must be answered.
  if (f_.time_buttons_visible && !f_.local_time_checked && !f_.utc_time_checked &&
      Refuse(trigger, ConfigField::kComputerTime,
             "Es wurde nicht bestimmt, ob der Computer mit Ortszeit l\xE4uft.",
             "You have not said whether the computer runs on local time.")) {
    return SaveResult::kRefused;
  }

  // Options, after the mark every save of the configuration writes.
  contest_.StampSaveMark();
  contest_.Set(contest::kTimeAuto, f_.time_auto);
  contest_.Set(contest::kDateAuto, f_.date_auto);
  contest_.Set(contest::kBandAuto, f_.band_auto);
  contest_.Set(contest::kRstRcvdFree, !f_.rst_rcvd_fixed);
  contest_.Set(contest::kRstSentFree, !f_.rst_sent_fixed);
  contest_.Set(contest::kQslSentDefault, f_.eQSLw.empty() ? 0 : f_.eQSLw[0]);
  contest_.Set(contest::kQslRcvdDefault, f_.eqslr.empty() ? 0 : f_.eqslr[0]);

  // The class: refused only while it can still be chosen (a saved class is fixed).
  if (f_.class_index < 0) {
    if (f_.class_enabled &&
        Refuse(trigger, ConfigField::kClass, "Sie haben keine Teilnahmeart angegeben.",
               "You have not chosen a class.")) {
      return SaveResult::kRefused;
    }
  } else {
    contest_.Set(contest::kParticipationType, static_cast<uint8_t>(f_.class_index + 1));
  }

  // Operator, the local-time offset the logging window applies, and the start mode.
  station_.name = Cut(f_.ecname, kStationTextLength);
  local_time_offset_ = f_.utc_time_checked ? 0 : definition_.LocalTimeOffsetHours;
  contest_.Set(contest::kStartSsb, f_.start_mode == StartMode::kSsb);
  contest_.Set(contest::kStartFm, f_.start_mode == StartMode::kFm);
  contest_.Set(contest::kStartPr, f_.start_mode == StartMode::kPr);

  // The own-station data belongs to the suite (its other programs share it); the contest keeps
  // only the postcode. An incomplete address is only pointed out, and only before an output,
  // which prints it.
  station_.street = Cut(f_.eStrasse, kStationTextLength);
  station_.postcode_place = Cut(f_.ePLZ + " " + f_.eOrt, kStationTextLength);
  station_.country = Cut(f_.eLand, kStationTextLength);
  station_.dok = Cut(f_.eDOK, kStationDokLength);
  contest_.Set(contest::kOwnPostcode,
               station_.postcode_place.substr(0, station_.postcode_place.find(' ')));
  if (!storage_.WriteOwnStation(station_)) {
    ShowInfo(LanguageText("Fehler bei Dateneingabe. Datensatz evtl. schon vorhanden.",
                          "Error while storing the data. The record may exist already."));
    return SaveResult::kStorageFailed;
  }
  if (trigger == SaveTrigger::kOutput &&
      (station_.name.empty() || station_.street.empty() || f_.ePLZ.empty() || f_.eOrt.empty())) {
    ShowInfo(LanguageText("Die Adress-Angaben sind nicht vollst\xE4ndig.",
                          "The address is not complete."));
  }

  // Checks of the fields only some contest types have.
  if (!CheckExtras(trigger)) return SaveResult::kRefused;

  // The records. A new contest counts as existing as soon as its contest record is in the file,
  // so that a save after a failed statistics insert does not add the contest twice.
  bool stored = true;
  if (existing_) {
    stored = storage_.UpdateContest(contest_);
  } else if ((stored = storage_.InsertContest(contest_))) {
    existing_ = true;
    evaluation_.Set(evaluation::kContestNumber, contest_.Get(contest::kContestNumber));
  }
  if (stored) {
    evaluation_.Set(evaluation::kRstNotLocked, f_.rst_not_locked);
    evaluation_.Set(evaluation::kLogUncountedDupes, f_.log_uncounted_dupes);
    stored = evaluation_stored_ ? storage_.UpdateEvaluation(evaluation_)
                                : storage_.InsertEvaluation(evaluation_);
    if (stored) evaluation_stored_ = true;
  }
  if (!stored) {
    ShowInfo(LanguageText("Fehler bei Dateneingabe. Datensatz evtl. schon vorhanden.",
                          "Error while storing the data. The record may exist already."));
    return SaveResult::kStorageFailed;
  }

  // Types 'b' and 'j' keep a station text in a file of its own; a failure there is reported but
  // does not undo the saved records.
  if ((type_ == 'b' || type_ == 'j') && !f_.station_text.empty()) {
    std::ofstream out(StationFilePath(), std::ios::binary | std::ios::trunc);
    out << f_.station_text;
    out.flush();
    if (!out) {
      ShowInfo(LanguageText("Die Stationsdatei konnte nicht geschrieben werden.",
                            "The station file could not be written."));
    }
  }

  // Scores and multipliers depend on the class: the definition follows the saved one.
  RebuildDefinition();
  return SaveResult::kSaved;
}

CloseResult ContestConfigForm::StartClick() {
  return Save(SaveTrigger::kStart) == SaveResult::kSaved ? CloseResult::kStart : CloseResult::kStay;
}

CloseResult ContestConfigForm::CloseClick() {
  return Save(SaveTrigger::kClose) == SaveResult::kSaved ? CloseResult::kClose : CloseResult::kStay;
}

CloseResult ContestConfigForm::EscapePressed() {
  if (AskYesNo(LanguageText("\xC4nderungen \xFC"
                            "bernehmen?",
                            "Save the changes?"))) {
    return CloseClick();
  }
  return CloseResult::kCancel;
}

std::vector<OutputMenuItem> ContestConfigForm::OutputMenu() const {
  using Entry = OutputMenuEntry;
  auto item = [&](std::string caption, Entry entry) {
    return OutputMenuItem{std::move(caption), definition_.Offers(entry), OutputOf(entry)};
  };
  // The two recommended files keep their place and lose the recommendation while disabled.
  auto recommended = [&](std::string offered, std::string disabled, Entry entry) {
    return item(definition_.Offers(entry) ? std::move(offered) : std::move(disabled), entry);
  };
  return {
      recommended("STF-Datei (empfohlen)", "STF-Datei", Entry::kStf),
      recommended("EDI-Datei (empfohlen)", "EDI-Datei", Entry::kEdi),
      {"E-Log Gesamtdatei", true, OutputKind::kTotalFile},
      item("E-Log Deckblatt", Entry::kElogCover),
      item("E-Log QSO-Liste", Entry::kElogQsoList),
      item("E-Log Band-Liste", Entry::kElogBandList),
      item("E-Log Multi-Checkliste", Entry::kElogMultiList),
      item("Cabrillo-Datei", Entry::kCabrillo),
      item("ADIF- Exportdatei der QSO-Liste", Entry::kAdif),
      {"CSV- Exportdatei der QSO-Liste", true, OutputKind::kCsv},
      item("Papierlog - Deckblatt", Entry::kPaperCover),
      item("Papierlog - QSO-Liste", Entry::kPaperQsoList),
      item("Papierlog - Band-Liste", Entry::kPaperBandList),
      item("Papierlog - Multi-Checkliste", Entry::kPaperMultiList),
  };
}

std::vector<OutputMenuItem> ContestConfigForm::OutputClick() {
  if (Save(SaveTrigger::kOutput) != SaveResult::kSaved) return {};
  return OutputMenu();
}

}  // namespace korvelant
