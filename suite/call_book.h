// The suite's call-book KVCBUCH: one 333-byte record per base call with the operator's name,
// QTH, DOK and club member numbers (the record layout and keys are in
// storage/files/call_book_layout.h). The logging window looks a worked call up here and writes
// what it learnt back; the DOK history import fills the DOKs of a fresh install.
//
// Calls are stored and looked up as their base call (DL1ABC for PA/DL1ABC/P), at most 10
// characters.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

// The fields the module uses; the others stay as they are in the record.
struct CallBookEntry {
  std::string call;
  std::string agcw;
  std::string dig;
  std::string name;
  std::string qth;
  std::string naval;
  std::string dok;
  bool operator==(const CallBookEntry&) const = default;
};

inline constexpr size_t kCallBookCallWidth = 10;

CallBookEntry ReadCallBookEntry(std::span<const uint8_t> record);
// Writes the module's fields into `record` (texts longer than their field are cut); the other
// bytes are left as they are.
void WriteCallBookEntry(const CallBookEntry& entry, std::span<uint8_t> record);

// The call as the call-book stores it: the base call, upper case, when it fits into 10
// characters; empty otherwise (such a call has no entry).
std::string CallBookCall(std::string_view call);

// Reads the entry of `call` into the work buffer of `book` (a KVCBUCH file object) and *entry.
// Class-1 status when there is none (or the call has no call-book form).
[[nodiscard]] FileStatus FindCallBookEntry(FileObject* book, std::string_view call,
                                           CallBookEntry* entry);

enum class DokStoreResult { kAdded, kUpdated, kUnchanged };

// Gives `call` the DOK `dok`: changes the DOK of its entry (everything else of the record stays),
// or adds an entry of zero bytes with only the call and the DOK. Fails with 0x7005 when the call
// has no call-book form.
[[nodiscard]] FileStatus StoreCallBookDok(FileObject* book, std::string_view call,
                                          std::string_view dok, DokStoreResult* result);

}  // namespace korvelant
