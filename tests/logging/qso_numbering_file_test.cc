// Numbering new QSOs on a real QSO log: the file set "KVLK" + contest number in a temporary data
// directory, written and read through its file object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "logging/qso_log_index.h"
#include "logging/qso_numbering.h"
#include "logging/qso_record.h"
#include "storage/fileobjects/file_object.h"
#include "storage_directory.h"

namespace korvelant {
namespace {

class QsoLogNumbering : public testing::QsoLogDirectory {
 protected:
  QsoLogNumbering() : QsoLogDirectory(7) {}

  // Prepares the numbers of a new QSO as the entry row does, then enters it with them.
  QsoNumbers Enter(char band, const std::string& mode) {
    FileObjectQsoLogIndex index(log_);
    QsoNumbers numbers;
    FileStatus status = NextQsoNumbers(index, band, mode, &numbers);
    EXPECT_TRUE(status.ok()) << status.error();
    QsoRecord r;
    r.Set(qso::kCall, "DL" + std::to_string(numbers.qso_no) + "ABC");
    r.Set(qso::kQsoDate, 149295);
    r.Set(qso::kQsoTime, 28800 + numbers.qso_no);
    r.Set(qso::kBand, band);
    r.Set(qso::kMode, mode);
    r.WriteReport(QsoReport::kSent, "59 001");
    ApplyQsoNumbers(numbers, r);
    InsertQso(r);
    return numbers;
  }

};

TEST_F(QsoLogNumbering, EmptyLogGivesOneEverywhere) {
  FileObjectQsoLogIndex index(log_);
  QsoNumbers numbers;
  ASSERT_TRUE(NextQsoNumbers(index, 'b', "SSB", &numbers).ok());
  EXPECT_EQ(numbers, (QsoNumbers{1, 1, 1, 1}));
}

TEST_F(QsoLogNumbering, NumbersRunPerContestBandAndModeCode) {
  EXPECT_EQ(Enter('b', "SSB"), (QsoNumbers{1, 1, 1, 1}));
  EXPECT_EQ(Enter('b', "SSB"), (QsoNumbers{2, 2, 2, 2}));
  EXPECT_EQ(Enter('b', "CW"), (QsoNumbers{3, 3, 3, 1}));
  // First QSO on 40 m while 80 m has three.
  EXPECT_EQ(Enter('c', "SSB"), (QsoNumbers{4, 1, 1, 3}));
  // "USB" is mode code 'b' like "SSB": it continues that count.
  EXPECT_EQ(Enter('c', "USB"), (QsoNumbers{5, 2, 2, 4}));
  EXPECT_EQ(Enter('a', "CW"), (QsoNumbers{6, 1, 1, 2}));
  EXPECT_EQ(Enter('b', "CW"), (QsoNumbers{7, 4, 4, 3}));
}

TEST_F(QsoLogNumbering, NumbersSurviveClosingAndReopeningTheLog) {
  for (int i = 0; i < 30; ++i) Enter(i % 3 == 0 ? 'k' : 'l', i % 2 == 0 ? "FM" : "SSB");
  ASSERT_TRUE(ReleaseFile(log_).ok());
  log_ = nullptr;
  ASSERT_TRUE(AcquireQsoLog(dir_, 7, &log_).ok());
  FileObjectQsoLogIndex index(log_);
  QsoNumbers numbers;
  ASSERT_TRUE(NextQsoNumbers(index, 'k', "FM", &numbers).ok());
  EXPECT_EQ(numbers, (QsoNumbers{31, 11, 11, 16}));
  ASSERT_TRUE(NextQsoNumbers(index, 'l', "SSB", &numbers).ok());
  EXPECT_EQ(numbers, (QsoNumbers{31, 21, 21, 16}));
}

}  // namespace
}  // namespace korvelant
