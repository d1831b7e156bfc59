// What the entry cycle reads from and writes to the suite's call-book (KVCBUCH), the suite's call
// list (KVCALL) and the member-number list of the QCWA party ("qcwa.csv"): the name and QTH shown
// for a worked call, and the write-back of what a saved QSO taught.
//
// The write-back runs after the QSO is stored and never touches the QSO log: a failure there
// costs the call-book entry, never the QSO.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "logging/qso_record.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

// The member-number list of the QCWA party: a text file of lines "call;number" (CR LF), read
// on first use and written back when it was read and changed.
class CallNumberList {
 public:
  explicit CallNumberList(std::string path) : path_(std::move(path)) {}

  // The number stored for `call` (compared upper case, as written), or nullopt.
  std::optional<std::string> NumberOf(std::string_view call);
  // Adds "call;number" unless the call is in the list already.
  void Add(std::string_view call, std::string_view number);
  // Writes the list when it was changed since it was read; false when the file could not be
  // written (the list then stays marked changed).
  bool Save();

  bool loaded() const { return loaded_; }
  const std::string& path() const { return path_; }

 private:
  void Load();

  std::string path_;
  bool loaded_ = false;
  bool changed_ = false;
  std::vector<std::pair<std::string, std::string>> entries_;
};

inline constexpr char kCallNumberListFile[] = "qcwa.csv";

struct LookedUpNameQth {
  std::string name;
  std::string qth;
};

// The call-book and the call list of the suite, acquired while the logging window is open.
class EntryCallBook {
 public:
  EntryCallBook() = default;
  ~EntryCallBook();
  EntryCallBook(const EntryCallBook&) = delete;
  EntryCallBook& operator=(const EntryCallBook&) = delete;

  // Acquires KVCBUCH and KVCALL (a missing file set is created empty). A file that cannot be
  // opened is left out (look-ups then find nothing there) and its status returned. KVCBUCH is
  // written without a flush per record and flushed by Close: what the call-book learns is never
  // worth a sync of its own on the way of a QSO.
  FileStatus Open(const std::string& data_directory);
  void Close();

  FileObject* book() const { return book_; }
  FileObject* list() const { return list_; }

  // Name and QTH of the call's base call in the call-book; when it has no entry, the name of the
  // call list. Texts are converted from the DOS code page.
  LookedUpNameQth LookUp(std::string_view call);

  // The write-back after a saved QSO (calls of more than 2 characters): the base call's entry
  // (added when missing) gets, each when not empty, the DOK, the DIG number (type '7', received
  // part 2), the AGCW number (type 'f', received part 3), the Naval number (type 'i', received
  // part 2 without its first two characters when it starts with "M"), the name and the QTH.
  // `received` are the received parts 2..4 as saved. For type 'k' received part 2 goes into the
  // call-number list.
  FileStatus WriteBack(const QsoRecord& qso, char contest_type,
                       const std::array<std::string, 3>& received, std::string_view name,
                       std::string_view qth, CallNumberList* numbers);

 private:
  FileObject* book_ = nullptr;
  FileObject* list_ = nullptr;
};

}  // namespace korvelant
