// The contest rules the entry cycle asks while a QSO is typed and saved: the call and exchange
// checks, the prefix, the duplicate searches, the save check, the QSO points and the call-book
// fill. The session (contest_log_session.h) decides when each is asked; an EntryRules answers.
// ContestEntryRules (contest_entry_rules.h) answers with the module's rules on the open files;
// every question is about the entry the session keeps, never about a file object's buffer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logging/qso_record.h"

namespace korvelant {

class CallNumberList;
class FileObject;

// The files of the open contest the rules read: the QSO log, the suite's call-book and call list
// and the QCWA call-number list. Null where a file is not open.
struct EntryFiles {
  FileObject* log = nullptr;
  FileObject* call_book = nullptr;
  FileObject* call_list = nullptr;
  CallNumberList* call_numbers = nullptr;
};

// The received parts (2, 3, 4) the call-book gives for a call; nullopt leaves a part as typed.
struct CallBookFill {
  std::array<std::optional<std::string>, 3> received;
  bool any() const { return received[0] || received[1] || received[2]; }
};

class EntryRules {
 public:
  virtual ~EntryRules() = default;

  // The session hands over its open files after opening and takes them back (all null) before
  // closing them.
  virtual void Bind(const EntryFiles& files) {}

  // The call is a German one (a kind-17 part is asked only from German stations).
  virtual bool IsGermanCall(std::string_view call) = 0;

  // Parses the received parts 2..4 (`parts[0]` is part 2) by their kinds into the record's
  // DOK, locator and distance, region code and second call. `focused_part` (2..4, or 0) is the
  // part whose field has the focus: the messages about a wrong DOK or locator are shown only
  // for that part.
  virtual void ParseReceivedExchange(const std::array<std::string, 3>& parts, int focused_part,
                                     QsoRecord& record) = 0;

  // Resolves the call's prefix into MultiPrefix and Continent and sets Points; false when the
  // prefix is unknown (a call of fewer than 3 characters counts as resolved).
  virtual bool ResolveQsoPrefix(QsoRecord& record) = 0;

  // The duplicate search on leaving the call field: the message to show ("Call DL1ABC bereits
  // auf Band vorhanden") when the entry is a duplicate, else nullopt.
  virtual std::optional<std::string> DuplicateOnCallExit(const QsoRecord& record) = 0;

  // The save check: date, time, call, the duplicate rules before saving and the district
  // restriction. Shows its own messages (with their beeps); true allows the save.
  virtual bool SaveCheck(const QsoRecord& record) = 0;

  // The QSO points of the entry.
  virtual uint16_t QsoPoints(const QsoRecord& record) = 0;

  // The received parts the call-book knows for the entry's call.
  virtual CallBookFill FillFromCallBook(const QsoRecord& record) = 0;
};

}  // namespace korvelant
