// A test on real files: a temporary data directory with the storage system started on it (its
// retry pauses skipped and a fatal storage error recorded instead of ending the program), all
// stopped and removed again after the test, which fails when a fatal error was recorded.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "logging/qso_record.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/retry_decision.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"

namespace korvelant::testing {

class StorageDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvtest.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    SetTrailDirectory(dir_);
    SetRetrySleep([](std::chrono::milliseconds) {});
    SetProgramEnd([this](int error) { fatal_error_ = error; });
    ASSERT_TRUE(StartStorage().ok());
    EndStorageStartup();
  }

  void TearDown() override {
    StopStorage();
    SetProgramEnd(nullptr);
    SetRetrySleep(nullptr);
    SetTrailDirectory("");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    EXPECT_EQ(fatal_error_, 0);
  }

  std::string dir_;
  int fatal_error_ = 0;
};

// The QSO log of one contest in the directory, open through its file object.
class QsoLogDirectory : public StorageDirectory {
 protected:
  explicit QsoLogDirectory(int32_t contest_number) : contest_number_(contest_number) {}

  void SetUp() override {
    StorageDirectory::SetUp();
    ASSERT_TRUE(AcquireQsoLog(dir_, contest_number_, &log_).ok());
  }

  void TearDown() override {
    if (log_ != nullptr) (void)ReleaseFile(log_);
    log_ = nullptr;
    StorageDirectory::TearDown();
  }

  // Inserts `r` as the entry cycle does; returns it as stored, with its record number.
  QsoRecord InsertQso(const QsoRecord& r) {
    log_->ClearBuffer();
    EXPECT_TRUE(r.CopyTo(log_->work_buffer()));
    const FileStatus status = log_->InsertCurrent();
    EXPECT_TRUE(status.ok()) << status.error();
    return *QsoRecord::FromBytes(log_->image().first(kQsoRecordSize));
  }

  int32_t contest_number_;
  FileObject* log_ = nullptr;
};

}  // namespace korvelant::testing
