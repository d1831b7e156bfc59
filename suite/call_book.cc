#include "suite/call_book.h"

#include "radio/call_sign.h"
#include "storage/coding.h"
#include "storage/files/key_encoding.h"
#include "storage/files/record_view.h"
#include "storage/files/suite_files.h"

namespace korvelant {

CallBookEntry ReadCallBookEntry(std::span<const uint8_t> record) {
  const RecordView r(record);
  CallBookEntry e;
  e.call = r.Text(kCallBookCallOffset, kCallBookCallCapacity);
  e.agcw = r.Text(kCallBookAgcwOffset, kCallBookAgcwCapacity);
  e.dig = r.Text(kCallBookDigOffset, kCallBookDigCapacity);
  e.name = r.Text(kCallBookNameOffset, kCallBookNameCapacity);
  e.qth = r.Text(kCallBookQthOffset, kCallBookQthCapacity);
  e.naval = r.Text(kCallBookNavalOffset, kCallBookNavalCapacity);
  e.dok = r.Text(kCallBookDokOffset, kCallBookDokCapacity);
  return e;
}

void WriteCallBookEntry(const CallBookEntry& e, std::span<uint8_t> record) {
  if (record.size() < static_cast<size_t>(kCallBookRecordLength)) return;
  uint8_t* p = record.data();
  PutText(p + kCallBookCallOffset, kCallBookCallCapacity, e.call);
  PutText(p + kCallBookAgcwOffset, kCallBookAgcwCapacity, e.agcw);
  PutText(p + kCallBookDigOffset, kCallBookDigCapacity, e.dig);
  PutText(p + kCallBookNameOffset, kCallBookNameCapacity, e.name);
  PutText(p + kCallBookQthOffset, kCallBookQthCapacity, e.qth);
  PutText(p + kCallBookNavalOffset, kCallBookNavalCapacity, e.naval);
  PutText(p + kCallBookDokOffset, kCallBookDokCapacity, e.dok);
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
    PutText(book->buffer() + kCallBookDokOffset, kCallBookDokCapacity, dok);
    for (size_t i = kCallBookDokOffset + 1 + dok.size();
         i <= kCallBookDokOffset + kCallBookDokCapacity; ++i) {
      book->buffer()[i] = 0;
    }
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
