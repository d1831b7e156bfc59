#include "suite/call_book.h"

#include "radio/call_sign.h"
#include "storage/coding.h"
#include "storage/files/call_book_layout.h"
#include "storage/files/key_encoding.h"
#include "storage/files/suite_files.h"
#include "storage/record_fields.h"

namespace korvelant {

CallBookEntry ReadCallBookEntry(std::span<const uint8_t> record) {
  const RecordView r(record);
  CallBookEntry e;
  e.call = r.Get(call_book::kCall);
  e.agcw = r.Get(call_book::kAgcw);
  e.dig = r.Get(call_book::kDig);
  e.name = r.Get(call_book::kName);
  e.qth = r.Get(call_book::kQth);
  e.naval = r.Get(call_book::kNaval);
  e.dok = r.Get(call_book::kDok);
  return e;
}

namespace {

// Writes the length byte and the text of a field and leaves the bytes behind the text as they
// are: the other programs of the suite may keep something there.
void PutOver(std::span<uint8_t> record, const TextField& field, std::string_view text) {
  PutText(record.data() + field.offset, field.capacity, text);
}

}  // namespace

void WriteCallBookEntry(const CallBookEntry& e, std::span<uint8_t> record) {
  if (record.size() < call_book::kRecordSize) return;
  PutOver(record, call_book::kCall, e.call);
  PutOver(record, call_book::kAgcw, e.agcw);
  PutOver(record, call_book::kDig, e.dig);
  PutOver(record, call_book::kName, e.name);
  PutOver(record, call_book::kQth, e.qth);
  PutOver(record, call_book::kNaval, e.naval);
  PutOver(record, call_book::kDok, e.dok);
}

std::string CallBookCall(std::string_view call) {
  std::string base = BaseCall(call);
  // A longer base call cut to 10 characters would name another station.
  if (base.empty() || base.size() > kCallBookCallWidth) return {};
  return base;
}

FileStatus FindCallBookEntry(FileObject* book, std::string_view call, CallBookEntry* entry) {
  const std::string base = CallBookCall(call);
  if (base.empty()) return FileStatus(kErrKeyNotFound);
  FileStatus s = book->ReadExact(kCallBookKeyCall, FixedWidth(base, kCallBookCallWidth));
  if (s.ok()) *entry = ReadCallBookEntry(book->image());
  return s;
}

FileStatus StoreCallBookDok(FileObject* book, std::string_view call, std::string_view dok,
                            DokStoreResult* result) {
  const std::string base = CallBookCall(call);
  if (base.empty()) return FileStatus(kErrMissingName);
  FileStatus s = book->ReadExact(kCallBookKeyCall, FixedWidth(base, kCallBookCallWidth));
  if (s.ok()) {
    CallBookEntry entry = ReadCallBookEntry(book->image());
    if (entry.dok == dok) {
      *result = DokStoreResult::kUnchanged;
      return s;
    }
    // Only the DOK field changes; the bytes of the other programs' fields stay as read.
    call_book::kDok.Write(book->work_buffer(), dok);
    s = book->UpdateCurrent();
    if (s.ok()) *result = DokStoreResult::kUpdated;
    return s;
  }
  if (!s.not_found()) return s;
  book->ClearBuffer();
  CallBookEntry entry;
  entry.call = base;
  entry.dok = std::string(dok);
  WriteCallBookEntry(entry, book->work_buffer());
  s = book->InsertCurrent();
  if (s.ok()) *result = DokStoreResult::kAdded;
  return s;
}

}  // namespace korvelant
