// What the tests of the prefix, call-book and settings files share: a temporary data directory
// with the storage system started, and the package files of a fresh install.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "storage/fileobjects/fixture.h"
#include "test_paths.h"

namespace korvelant {

inline constexpr char kPackageDir[] = "/usr/share/hamradio-files";

inline bool PackageInstalled() {
  return std::filesystem::exists(std::string(kPackageDir) + "/cty.csv") &&
         std::filesystem::exists(std::string(kPackageDir) + "/WAG_call_history.txt");
}

inline std::string TestDataFile(const std::string& name) {
  return std::string(KORVELANT_TEST_DATA) + "/radio/" + name;
}

// A data directory of its own with the storage system started, for one test.
class DataDirTest : public testing::Test {
 protected:
  DataDirTest() : storage_(dir_.path()) {}
  void SetUp() override { ASSERT_TRUE(storage_.started()); }

  const std::string& data() const { return dir_.path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }
  StorageScope& storage() { return storage_; }

 private:
  TempDir dir_;
  StorageScope storage_;
};

}  // namespace korvelant
