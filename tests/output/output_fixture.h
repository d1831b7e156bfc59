// Fixture of the output tests: a temporary data directory with a contest record (KVKK), its
// statistics record (KVKZ), the suite settings (KVSETUP) and a QSO log (KVLK + number), all
// written through the module's file objects, and the export source read back from it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "config/contest_record.h"
#include "config/evaluation_record.h"
#include "logging/qso_record.h"
#include "output/export_source.h"
#include "storage/fileobjects/file_object.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/module_files.h"
#include "storage_directory.h"
#include "suite/settings_record.h"
#include "test_paths.h"

namespace korvelant::testing {

// A QSO as the tests write it: date "dd.mm.yyyy" ("" = none), time "hh:mm".
struct QsoSpec {
  std::string call;
  std::string date;
  std::string time;
  char band;
  std::string mode;
  std::string sent;
  std::string received;
  uint16_t points = 0;
  std::string dok = "";
  std::string name_qth = "";
  std::string call2 = "";
  std::string multi_mark1 = "";
};

inline QsoRecord MakeQso(const QsoSpec& q) {
  QsoRecord r;
  r.Set(qso::kCall, q.call);
  r.Set(qso::kQsoDate, q.date.empty() ? -1 : *ParseDateText(q.date, "dd.mm.yyyy"));
  r.Set(qso::kQsoTime, q.time.empty() ? -1 : *ParseTimeText(q.time, "hh:mm"));
  r.Set(qso::kBand, q.band);
  r.Set(qso::kMode, q.mode);
  r.WriteReport(QsoReport::kSent, q.sent);
  r.WriteReport(QsoReport::kReceived, q.received);
  r.Set(qso::kPoints, q.points);
  r.WriteDok(q.dok);
  r.Set(qso::kNameQth, q.name_qth);
  r.Set(qso::kCall2, q.call2);
  r.Set(qso::kNewMultiMark1, q.multi_mark1);
  return r;
}

// A band-change marker to `band`.
inline QsoRecord MakeMarker(char band) {
  QsoRecord r;
  r.Set(qso::kBand, band);
  r.Set(qso::kQsyBand, band);
  r.Set(qso::kQsoDate, -1);
  r.Set(qso::kQsoTime, -1);
  return r;
}

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The expected file under tests/data/output.
inline std::string Expected(const std::string& name) {
  return ReadFileBytes(std::filesystem::path(KORVELANT_TEST_DATA) / "output" / name);
}

// Own-station data of the fixture's suite settings.
struct StationSpec {
  std::string call = "DL1NOR";
  std::string listener_id = "DE-1234";
  std::string name = "Jan Jansen";
  std::string street = "Deichstr. 5";
  std::string town = "26506 Norden";
  std::string country = "Deutschland";
  std::string locator = "JO33PO";
  std::string dok = "I01";
  bool german = true;
};

class OutputFixture : public StorageDirectory {
 protected:
  void TearDown() override {
    source_.reset();
    StorageDirectory::TearDown();
  }

  // Stores the contest record and its statistics record; returns the contest number assigned.
  int32_t StoreContest(ContestRecord contest, EvaluationRecord evaluation) {
    FileObject* file = nullptr;
    EXPECT_TRUE(AcquireFile(dir_, ModuleFile::kContests, &file).ok());
    file->ClearBuffer();
    EXPECT_TRUE(contest.CopyTo(file->work_buffer()));
    EXPECT_TRUE(file->InsertCurrent().ok());
    const int32_t number = ContestRecord::FromBytes(file->work_buffer().first(kContestRecordSize))
                               ->Get(contest::kContestNumber);
    EXPECT_TRUE(ReleaseFile(file).ok());
    evaluation.Set(evaluation::kContestNumber, number);
    EXPECT_TRUE(AcquireFile(dir_, ModuleFile::kEvaluation, &file).ok());
    file->ClearBuffer();
    EXPECT_TRUE(evaluation.CopyTo(file->work_buffer()));
    EXPECT_TRUE(file->InsertCurrent().ok());
    EXPECT_TRUE(ReleaseFile(file).ok());
    return number;
  }

  void StoreSettings(const StationSpec& spec) {
    std::vector<uint8_t> record(kSetupRecordLength, 0);
    OwnStationData station;
    station.call = spec.call;
    station.name = spec.name;
    station.street = spec.street;
    station.town = spec.town;
    station.country = spec.country;
    station.locator = spec.locator;
    station.dok = spec.dok;
    WriteOwnStation(station, record);
    SuiteSettings settings;
    settings.own_call = spec.call;
    settings.listener_id = spec.listener_id;
    settings.own_locator = spec.locator;
    settings.own_name = spec.name;
    settings.language = spec.german ? 1 : 0;
    WriteSetupRecord(settings, 1, record);
    FileObject* file = nullptr;
    ASSERT_TRUE(AcquireFile(dir_, ModuleFile::kSetup, &file).ok());
    file->ClearBuffer();
    std::copy(record.begin(), record.end(), file->work_buffer().begin());
    ASSERT_TRUE(file->InsertCurrent().ok());
    ASSERT_TRUE(ReleaseFile(file).ok());
  }

  void StoreQsos(int32_t contest_number, const std::vector<QsoRecord>& qsos) {
    FileObject* log = nullptr;
    ASSERT_TRUE(AcquireQsoLog(dir_, contest_number, &log).ok());
    for (const QsoRecord& q : qsos) {
      log->ClearBuffer();
      ASSERT_TRUE(q.CopyTo(log->work_buffer()));
      ASSERT_TRUE(log->InsertCurrent().ok());
    }
    ASSERT_TRUE(ReleaseFile(log).ok());
  }

  // Reads the stored contest back as an export does. Date and time of the files: 04.10.2008
  // 12:00:00.
  ExportSource& Open(int32_t contest_number) {
    source_ = std::make_unique<ExportSource>();
    FileStatus s =
        source_->Open(dir_, contest_number, *ParseDateText("04.10.2008", "dd.mm.yyyy"), 12 * 3600);
    EXPECT_TRUE(s.ok()) << s.error();
    return *source_;
  }

  std::unique_ptr<ExportSource> source_;
};

// A contest record of type `type` with class `class_number`, own call and DOK.
inline ContestRecord MakeContest(char type, uint8_t class_number, const std::string& own_call,
                                 const std::string& dok) {
  ContestRecord c;
  c.StampCreationMarks();
  c.Set(contest::kContestType, type);
  c.Set(contest::kParticipationType, class_number);
  c.Set(contest::kOwnCall, own_call);
  c.Set(contest::kOwnDok, dok);
  c.Set(contest::kCreationLocator, "JO33PO");
  c.Set(contest::kContestTitle, "Test");
  c.Set(contest::kStartDate, *ParseDateText("03.10.2008", "dd.mm.yyyy"));
  c.Set(contest::kEndDate, *ParseDateText("03.10.2008", "dd.mm.yyyy"));
  return c;
}

}  // namespace korvelant::testing
