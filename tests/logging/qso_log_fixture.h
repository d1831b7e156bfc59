// A real QSO log for the correction and renumbering tests: the QSO log of contest 7 in a
// temporary data directory (storage_directory.h), reached through a fault-injecting file layer
// that passes everything through until a test plans a fault, scripted message boxes, and helpers
// to fill and read the log and to save and restore its files.
#pragma once

#include <gtest/gtest.h>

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
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/qso_log_file.h"
#include "storage_directory.h"

namespace korvelant {

inline constexpr int32_t kFixtureContest = 7;
// 3 October 2026 as a day number.
inline constexpr int32_t kFixtureDay = 155869;

// A contact: call, band, mode, time of day in minutes after 08:00 on kFixtureDay.
inline QsoRecord Contact(const std::string& call, char band, const std::string& mode, int minute) {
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

class QsoLogFixture : public testing::QsoLogDirectory {
 protected:
  QsoLogFixture() : QsoLogDirectory(kFixtureContest) {}

  void SetUp() override {
    QsoLogDirectory::SetUp();
    // The same log, reached through the fault-injecting layer from now on. The layer decides
    // what a crash keeps, so the disk need not be asked to make anything durable.
    Release();
    layer_.SkipDiskSync(true);
    StartOn(&layer_);
    Acquire();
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

  // Inserts `r` as the entry cycle does (the file numbers it); returns it as stored.
  QsoRecord Insert(QsoRecord r) {
    r.Set(qso::kRecordNo, 0);
    return InsertQso(r);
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

  engine::FaultFileSystem layer_{engine::PosixFileSystem()};
  ScriptedDialogs dialogs_;
  ScopedDialogs scoped_dialogs_{&dialogs_};
};

}  // namespace korvelant
