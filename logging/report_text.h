// The report text of a QSO and its entry fields.
//
// A report text (sent or received) is the signal report padded or cut to exactly three
// characters, directly followed by exchange part 2, then "/" and part 3 when part 3 or part 4 is
// not empty, then "/" and part 4 when part 4 is not empty; at most 20 characters in all. An empty
// part 3 keeps its place when part 4 follows: 599 with parts "1", "" and "X" gives "5991//X".
#pragma once

#include <string>
#include <string_view>

namespace korvelant {

// The entry fields of one report: the signal report ("59 ", "599") and exchange parts 2..4.
struct ReportParts {
  std::string signal;
  std::string part2;
  std::string part3;
  std::string part4;

  friend bool operator==(const ReportParts&, const ReportParts&) = default;
};

// Builds the report text from the entry fields, as described above; a text longer than 20
// characters is cut to 20.
std::string ComposeReport(const ReportParts& parts);

// Splits a report text back into the entry fields: characters 1..3 are the signal report (fewer
// when the text is shorter); the rest is split at its first and second "/" into parts 2, 3 and 4,
// part 4 taking everything after the second "/".
ReportParts SplitReport(std::string_view text);

}  // namespace korvelant
