/*
 * Serves the lookup and learning side of the entry cycle: a member-number list kept as a text
 * file, plus the suite's call-book and call list reached through acquired file objects.
 * CallNumberList loads itself on the first query or add, appends new calls in memory, and writes
 * the file only when it was loaded and changed. EntryCallBook must be opened before LookUp or
 * WriteBack can use its files; a file that failed to open stays null and is skipped. WriteBack
 * reads the base call's entry into the book's work buffer, lays the non-empty learned values over
 * it, and then updates or inserts it.
 */
#include "logging/entry_call_book.h"

#include <fstream>
#include <sstream>

#include "suite/call_book.h"
#include "radio/call_sign.h"
#include "base/code_page.h"
#include "base/text.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/key_encoding.h"
#include "storage/record_fields.h"
#include "storage/files/suite_files.h"

namespace korvelant {

// ---- CallNumberList ------------------------------------------------------------------------

void CallNumberList::Load() {
  // Marked loaded before reading, so a missing or unreadable file counts as an empty list and is
  // never read again.
  loaded_ = true;
  std::ifstream in(path_, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t semicolon = line.find(';');
    // Lines without a semicolon are skipped; calls are trimmed and upper-cased so that NumberOf's
    // comparison finds them.
    if (semicolon == std::string::npos) continue;
    entries_.emplace_back(UpperCase1252(TrimBlanks(line.substr(0, semicolon))),
                          std::string(TrimBlanks(line.substr(semicolon + 1))));
  }
}

std::optional<std::string> CallNumberList::NumberOf(std::string_view call) {
  // Linear search; when a call appears twice in the file, the first line wins.
  if (!loaded_) Load();
  const std::string key = UpperCase1252(TrimBlanks(call));
  for (const auto& [c, number] : entries_) {
    if (c == key) return number;
  }
  return std::nullopt;
}

void CallNumberList::Add(std::string_view call, std::string_view number) {
  // NumberOf loads the file first, so an add never comes before the load and a later Save still
  // writes the old lines. A call already listed keeps its stored number.
  if (NumberOf(call)) return;
  entries_.emplace_back(UpperCase1252(TrimBlanks(call)), std::string(TrimBlanks(number)));
  changed_ = true;
}

bool CallNumberList::Save() {
  // A list that was never loaded or never changed has nothing to write, and that counts as
  // success.
  if (!loaded_ || !changed_) return true;
  // Written beside the list and moved over it, so that a failed write keeps the old list.
  const std::string scratch = path_ + ".new";
  {
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    for (const auto& [call, number] : entries_) out << call << ';' << number << "\r\n";
    out.flush();
    if (!out) return false;
  }
  // The list is marked unchanged only after a successful rename; otherwise the next Save tries
  // again.
  if (std::rename(scratch.c_str(), path_.c_str()) != 0) return false;
  changed_ = false;
  return true;
}

// ---- EntryCallBook -------------------------------------------------------------------------

EntryCallBook::~EntryCallBook() {
  Close();
}

FileStatus EntryCallBook::Open(const std::string& data_directory) {
  FileStatus result;
  // The call-book learns from every saved QSO. Flushing it after each write would double the
  // syncs of a save for data the QSO log holds as well; it is flushed when the session closes,
  // and a crash before that leaves it marked changed, so that the next open rebuilds it.
  FileDefinition book = CallBookFileDefinition();
  book.flush_after_write = false;
  // Each file is acquired on its own: a failure leaves only that pointer null, and the status of
  // the first failure is returned.
  if (FileStatus s = AcquireDefinedFile(data_directory, book, &book_); !s.ok()) {
    book_ = nullptr;
    result = s;
  }
  if (FileStatus s = AcquireFile(data_directory, ModuleFile::kCallList, &list_); !s.ok()) {
    list_ = nullptr;
    if (result.ok()) result = s;
  }
  return result;
}

void EntryCallBook::Close() {
  if (book_) (void)ReleaseFile(book_);
  if (list_) (void)ReleaseFile(list_);
  // Nulling the pointers after release makes a second Close, such as the one in the destructor, do
  // nothing.
  book_ = nullptr;
  list_ = nullptr;
}

LookedUpNameQth EntryCallBook::LookUp(std::string_view call) {
  LookedUpNameQth found;
  const std::string base = CallBookCall(call);
  if (base.empty()) return found;
  CallBookEntry entry;
  // The call-book wins and supplies both name and QTH. The call list is asked only when the book
  // has no entry or is not open, and it gives the name alone.
  if (book_ && FindCallBookEntry(book_, call, &entry).ok()) {
    found.name = DosTextToWindows(entry.name);
    found.qth = DosTextToWindows(entry.qth);
    return found;
  }
  // The call list is keyed by the base call padded to its fixed width.
  if (list_ && list_->ReadExact(kCallListKeyCall, FixedWidth(base, kCallListCallCapacity)).ok()) {
    const RecordView r(list_->image());
    found.name = DosTextToWindows(r.Text(kCallListNameOffset, kCallListNameCapacity));
  }
  return found;
}

FileStatus EntryCallBook::WriteBack(const QsoRecord& qso, char type,
                                    const std::array<std::string, 3>& received,
                                    std::string_view name, std::string_view qth,
                                    CallNumberList* numbers) {
  const std::string call = qso.Get(qso::kCall);
  // Calls of two characters or fewer teach nothing.
  if (call.size() <= 2) return FileStatus::Ok();
  // The number list is fed before the call-book test, so it learns even when the book is not open.
  if (type == 'k' && numbers && !received[0].empty()) numbers->Add(BaseCall(call), received[0]);
  if (!book_) return FileStatus::Ok();
  const std::string base = CallBookCall(call);
  if (base.empty()) return FileStatus::Ok();

  FileStatus s = book_->ReadExact(kCallBookKeyCall, FixedWidth(base, kCallBookCallWidth));
  const bool exists = s.ok();
  if (!exists) {
    // Not found starts a blank entry holding just the base call; any other read error returns with
    // nothing written.
    if (!s.not_found()) return s;
    book_->ClearBuffer();
    CallBookEntry fresh;
    fresh.call = base;
    WriteCallBookEntry(fresh, book_->work_buffer());
  }
  // The entry is read back from the buffer in both cases, so an existing entry keeps every field
  // this QSO does not overwrite.
  CallBookEntry entry = ReadCallBookEntry(book_->work_buffer());
  const std::string dok = qso.ReadDok();
  if (!dok.empty()) entry.dok = dok;
  if (type == '7' && !received[0].empty()) entry.dig = received[0];
  if (type == 'f' && !received[1].empty()) entry.agcw = received[1];
  if (type == 'i' && received[0].size() > 2 && received[0][0] == 'M') {
    // A received "MN123" is stored as "123".
    entry.naval = received[0].substr(2);
  }
  if (!name.empty()) entry.name = std::string(name);
  if (!qth.empty()) entry.qth = std::string(qth);
  WriteCallBookEntry(entry, book_->work_buffer());
  // ReadExact left the found record current, and UpdateCurrent writes over it; a new entry is
  // inserted instead.
  return exists ? book_->UpdateCurrent() : book_->InsertCurrent();
}

}  // namespace korvelant
