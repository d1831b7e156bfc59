/*
 * Converts between a QSO report text and its entry fields: ComposeReport joins the padded signal
 * report and exchange parts with slashes, and SplitReport cuts a stored text back apart at the
 * first two slashes.
 */
#include "logging/report_text.h"

#include "logging/qso_record.h"

namespace korvelant {
namespace {

constexpr size_t kSignalLength = 3;

}  // namespace

std::string ComposeReport(const ReportParts& parts) {
  // The signal report is always exactly three characters: "59" is padded to "59 " and "5999" is
  // cut to "599", so part 2 always begins at the fourth character.
  std::string text = parts.signal.substr(0, kSignalLength);
  text.resize(kSignalLength, ' ');
  text += parts.part2;
  if (!parts.part3.empty() || !parts.part4.empty()) text += "/" + parts.part3;
  if (!parts.part4.empty()) text += "/" + parts.part4;
  // The cut happens last, so overlong parts lose their tail rather than their separators.
  if (text.size() > kQsoReportLength) text.resize(kQsoReportLength);
  return text;
}

ReportParts SplitReport(std::string_view text) {
  ReportParts parts;
  size_t n = text.size() < kSignalLength ? text.size() : kSignalLength;
  // The three signal characters are taken as they stand, padding included, so "59 1" splits back
  // to signal "59 " and not "59".
  parts.signal = std::string(text.substr(0, n));
  std::string_view rest = text.substr(n);
  size_t first = rest.find('/');
  parts.part2 = std::string(rest.substr(0, first));
  if (first == std::string_view::npos) return parts;
  // Example "5991//X": rest "1//X" gives part 2 "1", then rest "/X" gives an empty part 3 and part
  // 4 "X".
  rest.remove_prefix(first + 1);
  size_t second = rest.find('/');
  parts.part3 = std::string(rest.substr(0, second));
  if (second == std::string_view::npos) return parts;
  parts.part4 = std::string(rest.substr(second + 1));
  return parts;
}

}  // namespace korvelant
