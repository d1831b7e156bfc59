/*
 * Collects the failures of one file-object operation and turns them into the text that is appended
 * to the trail file. Begin resets the list before each outermost operation, Record adds entries
 * and tracks the worst class, and WorstEntry and FileText read the result.
 */
#include "storage/fileobjects/error_trail.h"

#include <cstdio>

#include "storage/fileobjects/file_status.h"

namespace korvelant {

void ErrorTrail::Begin(const FileObject* initial, std::string initial_path) {
  entries_.clear();
  initial_ = initial;
  initial_path_ = std::move(initial_path);
  worst_class_ = 0;
}

void ErrorTrail::Record(TrailEntry entry) {
  // The class always comes from the error number, so whatever class the caller set is overwritten.
  entry.error_class = ErrorClassOf(entry.error);
  // With four entries already held, a fifth call keeps only one overflow entry, which takes the
  // fifth failure's operation. worst_class_ is not lowered, so it can stay above the class of the
  // single entry left.
  if (entries_.size() >= kMaxEntries) {
    // Too many failures in one operation: the details are dropped, the overflow itself is what
    // the trail reports.
    entries_.clear();
    TrailEntry overflow;
    overflow.error = kErrTrailOverflow;
    overflow.error_class = ErrorClassOf(kErrTrailOverflow);
    overflow.operation = entry.operation;
    entry = overflow;
  }
  if (entry.error_class > worst_class_) worst_class_ = entry.error_class;
  entries_.push_back(std::move(entry));
}

const TrailEntry* ErrorTrail::WorstEntry() const {
  const TrailEntry* worst = nullptr;
  for (const auto& e : entries_) {
    // The strict comparison keeps the first of equal classes: with classes 2, 3, 3 the second
    // entry is returned.
    if (worst == nullptr || e.error_class > worst->error_class) worst = &e;
  }
  return worst;
}

std::string ErrorTrail::FileText(int day, int month, int year, int hour, int minute) const {
  std::string out = "\r\n";
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "*->  %02d/%02d/%04d  %02d:%02d\r\n", day, month, year, hour,
                minute);
  out += stamp;
  bool other_file = false;
  for (const auto& e : entries_) {
    if (e.file != nullptr && e.file != initial_) other_file = true;
  }
  // For example, if every entry names the initial object, or none names an object at all, this
  // line is left out.
  if (other_file && initial_ != nullptr) out += "     InitialFileblock  " + initial_path_ + "\r\n";
  for (const auto& e : entries_) {
    if (e.file != nullptr) out += "     Fileblock  " + e.file_path + "\r\n";
    out += "     - Err: " + std::to_string(DisplayedErrorNumber(e.error)) + "\r\n";
  }
  return out;
}

}  // namespace korvelant
