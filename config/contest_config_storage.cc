/*
 * Implements the dialog's storage on the contest file, the statistics file, the suite's
 * own-station settings and the call-book. A contest record is written back only through the record
 * number the storage remembers: InsertContest sets it and UpdateContest reads that record again
 * before writing over it. Evaluation records are found by their contest number and then updated,
 * or added when missing. The own-station write reads the stored settings, changes the station
 * fields and keeps the running interface language. The free functions read the station data and
 * the program-wide local-time offset.
 */
#include "config/contest_config_storage.h"

#include "suite/call_book.h"
#include "base/language.h"
#include "suite/settings_store.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/key_encoding.h"

namespace korvelant {

// `contest_record_number` is -1 for a new contest until InsertContest stores the record number the
// file assigned.
FileContestConfigStorage::FileContestConfigStorage(FileObject& contests, FileObject& evaluations,
                                                   std::string data_directory,
                                                   int32_t contest_record_number)
    : contests_(contests),
      evaluations_(evaluations),
      dir_(std::move(data_directory)),
      recno_(contest_record_number) {}

bool FileContestConfigStorage::InsertContest(ContestRecord& contest) {
  // Starts from a cleared work buffer, not from whatever record the contest list last read into
  // it.
  contests_.ClearBuffer();
  if (!contest.CopyTo(contests_.work_buffer())) return false;
  if (!contests_.InsertCurrent().ok()) return false;
  // The file gave the contest its number.
  auto stored = ContestRecord::FromBytes(contests_.work_buffer());
  if (!stored) return false;
  // Only the assigned contest number is copied back into the caller's record, and the record
  // number is kept so later updates reach this record.
  contest.Set(contest::kContestNumber, stored->Get(contest::kContestNumber));
  recno_ = contests_.current_record();
  return true;
}

bool FileContestConfigStorage::UpdateContest(const ContestRecord& contest) {
  // Fails while no record is remembered, for example for a new contest whose insert failed;
  // reading the record also makes it current for UpdateCurrent.
  if (recno_ <= 0 || !contests_.ReadRecordNumber(recno_).ok()) return false;
  auto stored = ContestRecord::FromBytes(contests_.work_buffer());
  // Never write one contest over another.
  if (!stored || stored->Get(contest::kContestNumber) != contest.Get(contest::kContestNumber))
    return false;
  if (!contest.CopyTo(contests_.work_buffer())) return false;
  return contests_.UpdateCurrent().ok();
}

bool FileContestConfigStorage::StoreEvaluation(const EvaluationRecord& evaluation) {
  // Key 1 is looked up with the contest number encoded by NumberToKey.
  FileStatus st =
      evaluations_.ReadExact(1, NumberToKey(evaluation.Get(evaluation::kContestNumber)));
  if (st.ok()) {
    if (!evaluation.CopyTo(evaluations_.work_buffer())) return false;
    return evaluations_.UpdateCurrent().ok();
  }
  // Only not-found leads to an insert; any other read status counts as a failure and nothing is
  // written.
  if (!st.not_found()) return false;
  evaluations_.ClearBuffer();
  if (!evaluation.CopyTo(evaluations_.work_buffer())) return false;
  return evaluations_.InsertCurrent().ok();
}

bool FileContestConfigStorage::InsertEvaluation(const EvaluationRecord& evaluation) {
  // The contest list may have added a cleared record for the contest already.
  return StoreEvaluation(evaluation);
}

bool FileContestConfigStorage::UpdateEvaluation(const EvaluationRecord& evaluation) {
  return StoreEvaluation(evaluation);
}

bool FileContestConfigStorage::WriteOwnStation(const ConfigStationData& station) {
  OwnStationSettings settings;
  // Reading first keeps the settings fields the dialog does not show at their stored values.
  if (!ReadOwnStationSettings(dir_, &settings).ok()) return false;
  settings.station.call = station.own_call;
  settings.station.name = station.name;
  settings.station.street = station.street;
  settings.station.town = station.postcode_place;
  settings.station.country = station.country;
  settings.station.dok = station.dok;
  settings.station.locator = station.locator;
  // The dialog changes the station, never the language the program speaks.
  settings.language = InterfaceLanguage();
  if (!WriteOwnStationSettings(dir_, settings).ok()) return false;
  // The listener number goes to the working settings only after the file write succeeded.
  WorkingSettings().listener_id = station.swl_number;
  return true;
}

std::string FileContestConfigStorage::MemberNumberOf(std::string_view call, char contest_type) {
  if (contest_type != '7' && contest_type != 'f') return std::string();
  FileObject* book = nullptr;
  if (!AcquireFile(dir_, ModuleFile::kCallBook, &book).ok()) return std::string();
  CallBookEntry entry;
  bool found = FindCallBookEntry(book, call, &entry).ok();
  (void)ReleaseFile(book);
  if (!found) return std::string();
  std::string number = contest_type == '7' ? entry.dig : entry.agcw;
  while (!number.empty() && number.back() == ' ') number.pop_back();
  while (!number.empty() && number.front() == ' ') number.erase(0, 1);
  // Blanks are trimmed at both ends, and "0" means no number, so " 0 " gives an empty string.
  return number == "0" ? std::string() : number;
}

ConfigStationData ReadConfigStation(const std::string& data_directory) {
  ConfigStationData data;
  OwnStationSettings settings;
  // When the settings cannot be read, the station fields stay empty, but the own call and listener
  // number are still filled in.
  if (ReadOwnStationSettings(data_directory, &settings).ok()) {
    data.name = settings.station.name;
    data.street = settings.station.street;
    data.postcode_place = settings.station.town;
    data.country = settings.station.country;
    data.dok = settings.station.dok;
    data.locator = settings.station.locator;
  }
  const SuiteSettings& working = WorkingSettings();
  data.own_call = working.own_call;
  data.swl_number = working.listener_id;
  return data;
}

int32_t ProgramLocalTimeOffset() {
  // The byte is read as signed, so a stored 254 gives an offset of -2 hours.
  return static_cast<int8_t>(WorkingSettings().time_offset_choice);
}

void SetProgramLocalTimeOffset(int32_t hours) {
  // The reverse conversion: -2 is stored as 254.
  WorkingSettings().time_offset_choice = static_cast<uint8_t>(static_cast<int8_t>(hours));
}

}  // namespace korvelant
