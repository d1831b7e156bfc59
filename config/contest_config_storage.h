// The configuration dialog's storage on the real files: the contest file, the statistics file,
// the suite's own-station record (KVSETUP) and the call-book (KVCBUCH).
//
// The contest list keeps reading records of the contest file while the dialog is open (the grid
// behind it repaints), so the contest record is written back by its record number, which the
// storage remembers, and never by whatever record happens to be current.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/contest_config_form.h"
#include "storage/fileobjects/file_object.h"

namespace korvelant {

class FileContestConfigStorage : public ContestConfigStorage {
 public:
  // `contest_record_number` is the record of an existing contest in `contests`, or -1 for a new
  // one (InsertContest sets it).
  FileContestConfigStorage(FileObject& contests, FileObject& evaluations,
                           std::string data_directory, int32_t contest_record_number);

  bool InsertContest(ContestRecord& contest) override;
  bool UpdateContest(const ContestRecord& contest) override;
  bool InsertEvaluation(const EvaluationRecord& evaluation) override;
  bool UpdateEvaluation(const EvaluationRecord& evaluation) override;
  bool WriteOwnStation(const ConfigStationData& station) override;
  std::string MemberNumberOf(std::string_view call, char contest_type) override;

  int32_t contest_record_number() const { return recno_; }

 private:
  // Writes the evaluation record over the stored one of its contest, or adds it.
  bool StoreEvaluation(const EvaluationRecord& evaluation);

  FileObject& contests_;
  FileObject& evaluations_;
  std::string dir_;
  int32_t recno_;
};

// The suite's own-station data as the dialog shows them: KVSETUP's record (name, street,
// "PLZ+Ort", country, DOK, locator) with the program-wide own call and listener number.
ConfigStationData ReadConfigStation(const std::string& data_directory);

// The program-wide local-time offset in whole hours (0: the computer runs on UTC). It lives in
// the suite settings' time offset choice, which counts only on the day it was saved, so that the
// question is answered again on another contest day.
int32_t ProgramLocalTimeOffset();
void SetProgramLocalTimeOffset(int32_t hours);

}  // namespace korvelant
