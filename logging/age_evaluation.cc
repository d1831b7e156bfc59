/*
 * Counts a contest log's QSOs by the age given in their received report and prepares a bar chart
 * of those counts. EvaluateAges first checks the contest start date. CountAges then walks the log
 * along the date-time key and adds each counted QSO to the AgeCounts slot that AgeBucketOf picks.
 * The scale top, title, tick labels and bar sizes are all derived from the counts and the step,
 * and AgeEvaluationLines writes the result as text lines.
 */
#include "logging/age_evaluation.h"

#include <algorithm>

#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

// The received exchange starts behind the three characters of the signal report.
constexpr size_t kExchangeStart = 3;
constexpr size_t kAgeCharacters = 2;
// Keeps the scale top at 10 or more; tops are also rounded up to multiples of it.
constexpr int32_t kMinimumTop = 10;

// The value of a text of digits only, or 0 (an empty text, a sign, a blank or a letter).
int NumberValue(std::string_view text) {
  if (text.empty()) return 0;
  int value = 0;
  for (char c : text) {
    // Any non-digit makes the whole text 0, so "4a" gives 0, not 4.
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

int Years(AgeStep step) {
  return static_cast<int>(step);
}

}  // namespace

// Only 1, 5 and 10 are accepted; any other number returns false and leaves *step untouched.
bool AgeStepOf(int years, AgeStep* step) {
  switch (years) {
    case 1:
      *step = AgeStep::kOneYear;
      return true;
    case 5:
      *step = AgeStep::kFiveYears;
      return true;
    case 10:
      *step = AgeStep::kTenYears;
      return true;
    default:
      return false;
  }
}

int AgeBucketOf(std::string_view received_report, AgeStep step) {
  // A report of three characters or fewer has no age and yields an empty view; a report of four
  // characters yields a one-character age.
  const std::string_view age = received_report.size() > kExchangeStart
                                   ? received_report.substr(kExchangeStart, kAgeCharacters)
                                   : std::string_view();
  if (age == "XX") return 1;
  // An empty or non-numeric age is 0, which lands in bucket 0 for every step.
  const int value = NumberValue(age);
  // Every age at or above kAgeLastBucket shares the last bucket.
  if (value > kAgeLastBucket - 1) return kAgeLastBucket;
  // Example: with step 5, age 23 gives (23+4)/5*5 = 25, and age 25 stays 25; with step 1, every
  // age keeps its own bucket.
  const int years = Years(step);
  // The first multiple of the step at or above the age; ages of 86..89 land in 90 as well.
  return (value + years - 1) / years * years;
}

bool CountsForAge(const QsoRecord& qso) {
  // QSY markers and QSOs worth zero points are left out of the counts.
  return !qso.IsQsyMarker() && qso.Get(qso::kPoints) != 0;
}

FileStatus CountAges(QsoLogSearch& log, AgeStep step, AgeCounts* counts) {
  QsoRecord record;
  FileStatus status = log.ReadAtOrAfter(kQsoKeyDateTime, "", &record);
  while (status.ok()) {
    if (CountsForAge(record)) {
      // The bucket number indexes counts directly, so counts must hold every bucket up to
      // kAgeLastBucket.
      ++(*counts)[AgeBucketOf(record.ReadReport(QsoReport::kReceived), step)];
    }
    status = log.ReadNext(kQsoKeyDateTime, &record);
  }
  // Reaching the end (not found) is the normal finish and reports Ok; any other status is returned
  // with the partial counts kept.
  return status.not_found() ? FileStatus::Ok() : status;
}

int32_t AgeScaleTop(const AgeCounts& counts) {
  // Example: a largest count of 23 gives (23+9)/10*10 = 30, and any largest count below 10 gives
  // 10.
  const int32_t largest = std::max(*std::max_element(counts.begin(), counts.end()), kMinimumTop);
  return (largest + kMinimumTop - 1) / kMinimumTop * kMinimumTop;
}

std::string AgeChartTitle(AgeStep step) {
  switch (step) {
    case AgeStep::kFiveYears:
      return "Anzahl QSO pro Lebensalter (5-Jahres-Schritte)";
    case AgeStep::kTenYears:
      return "Anzahl QSO pro Lebensalter (10-Jahresschritte)";
    case AgeStep::kOneYear:
      break;
  }
  return "Anzahl QSO pro Lebensalter";
}

std::vector<std::pair<int, std::string>> AgeTickLabels(AgeStep step) {
  std::vector<std::pair<int, std::string>> labels;
  const int years = Years(step);
  const int every = step == AgeStep::kTenYears ? 10 : 5;
  for (int bucket = 0; bucket < kAgeLastBucket; bucket += every) {
    // A grouped bucket holds the ages from the step before it up to itself.
    std::string label = std::to_string(bucket);
    // Example: with step 5, bucket 25 is labelled "21-25", while bucket 0 stays "0".
    if (years > 1 && bucket > 0) label = std::to_string(bucket - years + 1) + "-" + label;
    labels.emplace_back(bucket, std::move(label));
  }
  labels.emplace_back(kAgeLastBucket, std::string(kAgeLastTick));
  return labels;
}

int AgeBarWidth(AgeStep step) {
  switch (step) {
    case AgeStep::kFiveYears:
      return 15;
    case AgeStep::kTenYears:
      return 30;
    case AgeStep::kOneYear:
      break;
  }
  return 3;
}

int AgeBarHeight(int32_t count, int32_t top) {
  // A non-positive top or count gives no bar, which also keeps the division below from dividing by
  // zero.
  if (top <= 0 || count <= 0) return 0;
  // Counts above top are capped at full height, and the 64-bit product cannot overflow. Example:
  // count 5 with top 10 gives half of kAgeAxisPixels.
  return static_cast<int>(static_cast<int64_t>(std::min(count, top)) * kAgeAxisPixels / top);
}

std::string AgeEvaluation::Message() const {
  switch (outcome) {
    case Outcome::kNoStartDate:
      return std::string(kAgeNoStartDate);
    case Outcome::kNoValidQsos:
      return std::string(kAgeNoValidQsos);
    case Outcome::kChart:
      break;
  }
  return "";
}

std::vector<std::pair<int, int32_t>> AgeEvaluation::Buckets() const {
  std::vector<std::pair<int, int32_t>> buckets;
  for (int bucket = 0; bucket < kAgeBuckets; ++bucket) {
    // Only non-empty buckets are listed, in ascending order.
    if (counts[bucket] > 0) buckets.emplace_back(bucket, counts[bucket]);
  }
  return buckets;
}

FileStatus EvaluateAges(const ContestRecord& contest, QsoLogSearch& log, AgeStep step,
                        AgeEvaluation* result) {
  *result = AgeEvaluation{};
  // A missing start date is not a failure: the call returns Ok with the kNoStartDate outcome.
  if (contest.Get(contest::kStartDate) <= 0) {
    result->outcome = AgeEvaluation::Outcome::kNoStartDate;
    return FileStatus::Ok();
  }
  if (FileStatus s = CountAges(log, step, &result->counts); !s.ok()) return s;
  result->title = AgeChartTitle(step);
  result->top = AgeScaleTop(result->counts);
  // A log with nothing counted still gets a title and top, but its outcome is kNoValidQsos.
  const bool any = std::any_of(result->counts.begin(), result->counts.end(),
                               [](int32_t count) { return count > 0; });
  result->outcome = any ? AgeEvaluation::Outcome::kChart : AgeEvaluation::Outcome::kNoValidQsos;
  return FileStatus::Ok();
}

std::vector<std::string> AgeEvaluationLines(const AgeEvaluation& evaluation) {
  if (evaluation.outcome != AgeEvaluation::Outcome::kChart) {
    return {"message " + evaluation.Message()};
  }
  std::string buckets;
  for (const auto& [bucket, count] : evaluation.Buckets()) {
    if (!buckets.empty()) buckets += ',';
    // Pairs are joined with commas, e.g. "25:3,30:7".
    buckets += std::to_string(bucket) + ':' + std::to_string(count);
  }
  return {"evaluate title=" + evaluation.title, "evaluate top=" + std::to_string(evaluation.top),
          "evaluate buckets=" + buckets};
}

}  // namespace korvelant
