// What the suite's call-book knows about a worked station, put into the entry: exchange parts
// (DOK, club member numbers).
//
// Three sources, looked up by the base call: the call-book KVCBUCH, the call list KVCALL where
// the call-book has no value, and for the QCWA party the call-number list "qcwa.csv" (lines of
// call ";" number).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/contest_definition.h"
#include "logging/qso_record.h"
#include "logging/report_text.h"
#include "suite/call_book.h"

namespace korvelant {

class FileObject;

// The fields of a call-list record (KVCALL) that the module reads.
struct CallListEntry {
  std::string call;
  std::string dig;
  std::string agcw;
  std::string name;
  std::string naval;
  std::string dok;
  bool operator==(const CallListEntry&) const = default;
};

// Reads them from a stored 71-byte record (a shorter span gives an empty entry).
CallListEntry ReadCallListEntry(std::span<const uint8_t> record);

// Where FillFromCallBook looks. Each returns nothing when the source has no
// entry for the base call (or cannot be read).
class CallBookSource {
 public:
  virtual ~CallBookSource() = default;
  virtual std::optional<CallBookEntry> FindCallBook(std::string_view base_call) = 0;
  virtual std::optional<CallListEntry> FindCallList(std::string_view base_call) = 0;
  virtual std::optional<std::string> FindMemberNumber(std::string_view call) = 0;
};

// The member number of a call in the call-number list, or nothing.
using MemberNumberLookup = std::function<std::optional<std::string>(std::string_view call)>;

// The suite's files as a CallBookSource. `book` (KVCBUCH) and `call_list` (KVCALL) may be null
// (no entries), `numbers` empty (no call-number list). The reads move the objects' current
// records.
class FileCallBookSource : public CallBookSource {
 public:
  FileCallBookSource(FileObject* book, FileObject* call_list, MemberNumberLookup numbers = {})
      : book_(book), call_list_(call_list), numbers_(std::move(numbers)) {}
  std::optional<CallBookEntry> FindCallBook(std::string_view base_call) override;
  std::optional<CallListEntry> FindCallList(std::string_view base_call) override;
  std::optional<std::string> FindMemberNumber(std::string_view call) override;

 private:
  FileObject* book_;
  FileObject* call_list_;
  MemberNumberLookup numbers_;
};

// Fills received parts from the sources, by kind and contest type:
//
//   received kind        contest types  value
//   4 (parts 2, 3, 4)    all            call-book DOK, else call-list DOK
//   8 (parts 2, 3, 4)    all            call-book DOK
//   16 in part 2         '7'            call-book DIG number, else call-list DIG number
//   16 in parts 2 and 3  'f'            call-book AGCW number, else call-list AGCW number
//   19 in part 2         'i'            call-book Naval number, else the call list's; one that
//                                       starts with a digit gets "MF" in front (cut to 8)
//   19 in part 2         'k'            the number of the call-number list
//
// An empty value counts as not found, and so do the member number "0" and a Naval number that
// ends up as "MF" or "MF0". A value found replaces the part in `received`; a member number (kinds
// 16, 19) also goes to Call2. When anything was replaced, the received report of `record` is
// rewritten from `received` and the result is true: the caller evaluates the multipliers again.
bool FillFromCallBook(const ContestDefinition& definition, char contest_type,
                      CallBookSource& source, ReportParts& received, QsoRecord& record);

}  // namespace korvelant
