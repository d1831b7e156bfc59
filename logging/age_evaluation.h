// The age evaluation ("Übersicht") of a contest whose received exchange is the operator's age:
// the number of QSOs per age in steps of 1, 5 or 10 years, the scale and the titles of the bar
// chart, and the texts shown instead of a chart.
//
// Counting: every contact (no band-change marker) with Points != 0 counts once. Its age is the
// first two characters of the received exchange (characters 4 and 5 of the received report):
// "XX" (age not given) counts in bucket 1; otherwise the number value V (0 when the two
// characters are no number) counts in bucket 90 when V > 89, else in bucket V (1-year steps) or
// in the first multiple of 5 (10) at or above V. So with 5-year steps bucket a holds the ages
// a-4 .. a, and the chart's tick labels name exactly those ages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/contest_record.h"
#include "logging/qso_log_search.h"
#include "logging/qso_record.h"

namespace korvelant {

// The step choice of the window ("Ein-Jahres-Schritte", "5-Jahres-Schritte",
// "10-Jahres-Schritte"); the value is the number of years.
enum class AgeStep : uint8_t { kOneYear = 1, kFiveYears = 5, kTenYears = 10 };

// The step named by a number of years (1, 5 or 10); false for any other number.
bool AgeStepOf(int years, AgeStep* step);

inline constexpr int kAgeBuckets = 91;  // buckets 0..90; 90 collects every age of 90 and more
inline constexpr int kAgeLastBucket = 90;

// The texts of the evaluation.
inline constexpr std::string_view kAgeNoStartDate =
    "Der Beginn des Contestes wurde nicht angegeben.";
inline constexpr std::string_view kAgeNoValidQsos = "keine g\xFCltigen QSO im Log";
inline constexpr std::string_view kAgeAxisCaption = "Lebensalter";
inline constexpr std::string_view kAgeLastTick = "90 und mehr";

// The bucket of a received report text (the whole report: signal report, then the exchange).
int AgeBucketOf(std::string_view received_report, AgeStep step);

// Whether a record counts at all: a contact with points.
bool CountsForAge(const QsoRecord& qso);

using AgeCounts = std::array<int32_t, kAgeBuckets>;

// Adds every counting record of the log, walked in date/time order (index 1), to `counts`
// (which the caller clears). A failed read is returned; the counts then hold what was read before.
[[nodiscard]] FileStatus CountAges(QsoLogSearch& log, AgeStep step, AgeCounts* counts);

// The top of the vertical axis: the largest count, at least 10, rounded up to a multiple of 10
// (10 stays 10, 11 gives 20).
int32_t AgeScaleTop(const AgeCounts& counts);

// The chart's title: "Anzahl QSO pro Lebensalter", with " (5-Jahres-Schritte)" or
// " (10-Jahresschritte)" for the grouped steps.
std::string AgeChartTitle(AgeStep step);

// The tick labels under the horizontal axis, each with the bucket it stands under: every 5 years
// with 1-year steps ("0", "5", ..., "85"), every bucket with grouped steps ("0", then "1-5",
// "6-10", ... or "1-10", "11-20", ...), the last one "90 und mehr".
std::vector<std::pair<int, std::string>> AgeTickLabels(AgeStep step);

// Bar geometry: 5 pixels per bucket, bars 3, 15 or 30 pixels wide, 200 pixels for the top.
inline constexpr int kAgePixelsPerBucket = 5;
inline constexpr int kAgeAxisPixels = 200;
int AgeBarWidth(AgeStep step);
int AgeBarHeight(int32_t count, int32_t top);

// What the evaluation shows.
struct AgeEvaluation {
  enum class Outcome : uint8_t {
    kNoStartDate,  // the information kAgeNoStartDate; the window does not open
    kNoValidQsos,  // the chart area shows kAgeNoValidQsos
    kChart,
  };
  Outcome outcome = Outcome::kNoValidQsos;
  std::string title;
  int32_t top = 0;
  AgeCounts counts{};
  // The message of the first two outcomes, empty for a chart.
  std::string Message() const;
  // The buckets above 0 as (bucket, count), in bucket order.
  std::vector<std::pair<int, int32_t>> Buckets() const;
};

// The evaluation of the log of `contest` with `step`. The log is not read when the contest has no
// start date (StartDate <= 0). A failed read is returned and `*result` is then not complete.
[[nodiscard]] FileStatus EvaluateAges(const ContestRecord& contest, QsoLogSearch& log, AgeStep step,
                                      AgeEvaluation* result);

// The command line's lines of an evaluation: "evaluate title=TEXT", "evaluate top=N",
// "evaluate buckets=B:N,B:N,..." (the buckets above 0); instead of them "message TEXT" for the
// two outcomes without a chart.
std::vector<std::string> AgeEvaluationLines(const AgeEvaluation& evaluation);

}  // namespace korvelant
