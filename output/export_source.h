// What an export of one stored contest reads, gathered from the data directory: the contest
// record (KVKK), its evaluation record (KVKZ), the suite settings and own-station data (KVSETUP),
// the contest definition built for the contest's class, and its QSO log (KVLK + number).
//
// Reading only: a file set that does not exist is not created. A data directory without a
// contest file has no contests; a contest without a statistics record reads as all zero; a
// contest without a QSO log has an empty log; without suite settings the built-in defaults
// apply. (A file set left changed by a crash is rebuilt on opening, as everywhere.)
//
// Requires the storage system to be started. The QSO log stays open until the source is
// destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "output/list_context.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

class ExportSource {
 public:
  ExportSource() = default;
  ~ExportSource();
  ExportSource(const ExportSource&) = delete;
  ExportSource& operator=(const ExportSource&) = delete;

  // Reads contest `contest_number` of `data_directory` ("" = the working directory). `today`
  // and `now_time` (day number, seconds) are the date and time the files will carry. A contest
  // that is not in the contest file gives a not-found status (class 1); any other failure its
  // storage error.
  [[nodiscard]] FileStatus Open(const std::string& data_directory, int32_t contest_number,
                                int32_t today, int32_t now_time);

  const ExportContext& context() const { return context_; }
  ExportContext& context() { return context_; }
  QsoSource& qsos() { return *qsos_; }

 private:
  ExportContext context_;
  FileObject* log_ = nullptr;
  std::unique_ptr<QsoSource> qsos_ = std::make_unique<EmptyQsoSource>();
};

}  // namespace korvelant
