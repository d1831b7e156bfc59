// A real QSO log for the correction and renumbering tests: the storage system started on a
// fault-injecting file layer (which passes everything through until a test plans a fault), the
// QSO log of contest 7 in a temporary data directory, and helpers to fill and read it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "logging/qso_record.h"
#include "storage/engine/engine.h"
#include "storage/engine/fault_file.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/retry_decision.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {

inline constexpr int32_t kFixtureContest = 7;
// 3 October 2026 as a day number.
inline constexpr int32_t kFixtureDay = 155869;

// A contact: call, band, mode, time of day in minutes after 08:00 on kFixtureDay.
inline QsoRecord Contact(const std::string& call, char band, const std::string& mode,
                         int minute) {
  QsoRecord r;
  r.Set(qso::kCall, call);
  r.Set(qso::kBand, band);
  r.Set(qso::kMode, mode);
  r.Set(qso::kQsoDate, kFixtureDay);
  r.Set(qso::kQsoTime, 8 * 3600 + minute * 60);
  r.WriteReport(QsoReport::kSent, "599001");
  r.WriteReport(QsoReport::kReceived, "599");
  r.Set(qso::kMultiPrefix, call.substr(0, 2));
  r.Set(qso::kPoints, 1);
  r.Set(qso::kQslSend, 'N');
  return r;
}

// A band-change marker to `band`.
inline QsoRecord Marker(char band, int minute) {
  QsoRecord r;
  r.Set(qso::kQsyBand, band);
  r.Set(qso::kQsoDate, kFixtureDay);
  r.Set(qso::kQsoTime, 8 * 3600 + minute * 60);
  return r;
}

class QsoLogFixture : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "kvrenum.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    SetTrailDirectory(dir_);
    SetRetrySleep([](std::chrono::milliseconds) {});
    SetProgramEnd([this](int error) { fatal_errors_.push_back(error); });
    StartOn(&layer_);
    Acquire();
  }

  void TearDown() override {
    if (log_ != nullptr) (void)ReleaseFile(log_);
    log_ = nullptr;
    StopStorage();
    SetProgramEnd(nullptr);
    SetRetrySleep(nullptr);
    SetTrailDirectory("");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void StartOn(engine::OsFileSystem* fs) {
    StopStorage();
    ASSERT_TRUE(StartStorage(fs).ok());
    EndStorageStartup();
  }
  void Acquire() { ASSERT_TRUE(AcquireQsoLog(dir_, kFixtureContest, &log_).ok()); }
  void Release() {
    (void)ReleaseFile(log_);
    log_ = nullptr;
  }
  std::string LogPath() const { return dir_ + "/" + QsoLogFileName(kFixtureContest); }

  // Inserts `r` as the entry cycle does (the file numbers it); returns it as stored.
  QsoRecord Insert(QsoRecord r) {
    r.Set(qso::kRecordNo, 0);
    log_->ClearBuffer();
    EXPECT_TRUE(r.CopyTo(log_->work_buffer()));
    FileStatus s = log_->InsertCurrent();
    EXPECT_TRUE(s.ok()) << s.error();
    return *QsoRecord::FromBytes(log_->image().first(kQsoRecordSize));
  }

  // Every record in entry order (index 4).
  std::vector<QsoRecord> Records(FileObject* log = nullptr) {
    if (log == nullptr) log = log_;
    std::vector<QsoRecord> out;
    FileStatus s = log->ReadFirst(kQsoKeyRecordNumber);
    for (; s.ok(); s = log->ReadNext(kQsoKeyRecordNumber)) {
      out.push_back(*QsoRecord::FromBytes(log->image().first(kQsoRecordSize)));
    }
    EXPECT_TRUE(s.not_found()) << s.error();
    return out;
  }

  // The calls in entry order.
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (const QsoRecord& r : Records()) calls.push_back(r.Get(qso::kCall));
    return calls;
  }

  // The files of the log and of the scratch set, as name -> bytes.
  std::map<std::string, std::string> SaveFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("KVLK", 0) != 0) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      files[name] = bytes.str();
    }
    return files;
  }
  void RestoreFiles(const std::map<std::string, std::string>& files) const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      if (entry.path().filename().string().rfind("KVLK", 0) == 0) {
        std::filesystem::remove(entry.path());
      }
    }
    for (const auto& [name, bytes] : files) {
      std::ofstream out(dir_ + "/" + name, std::ios::binary | std::ios::trunc);
      out << bytes;
    }
  }

  std::string dir_;
  engine::FaultFileSystem layer_{engine::PosixFileSystem()};
  FileObject* log_ = nullptr;
  std::vector<int> fatal_errors_;
  ScriptedDialogs dialogs_;
  ScopedDialogs scoped_dialogs_{&dialogs_};
};

}  // namespace korvelant
