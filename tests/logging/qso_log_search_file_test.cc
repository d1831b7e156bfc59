// The duplicate check and the rules that read the log, on a real QSO log: the file set "KVLK" +
// contest number in a temporary data directory, searched through its file object.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "logging/dupe_check.h"
#include "logging/qso_log_search.h"
#include "logging/qso_points.h"
#include "logging/qso_record.h"
#include "memory_qso_log.h"
#include "storage/fileobjects/file_object.h"
#include "storage_directory.h"

namespace korvelant {
namespace {

class QsoLogSearchFile : public testing::QsoLogDirectory {
 protected:
  QsoLogSearchFile() : QsoLogDirectory(3) {}

  QsoRecord Insert(const QsoRecord& r) { return InsertQso(r); }

  bool Duplicate(const QsoRecord& entry, char type, uint8_t rule) {
    FileObjectQsoLogSearch search(log_);
    bool duplicate = false;
    FileStatus status = FindDuplicate(entry, type, rule, search, &duplicate);
    EXPECT_TRUE(status.ok()) << status.error();
    return duplicate;
  }

};

TEST_F(QsoLogSearchFile, EmptyLogHasNoDuplicates) {
  for (uint8_t rule = 0; rule <= 5; ++rule) {
    EXPECT_FALSE(Duplicate(MakeQso("DL1ABC"), '6', rule)) << int(rule);
  }
}

TEST_F(QsoLogSearchFile, RulesWalkTheIndexesOfTheFile) {
  Insert(MakeQso("DL1AB", 'b', "CW"));
  Insert(MakeQso("DL1ABC", 'b', "SSB"));
  Insert(MakeQso("DL1ABC/P", 'b', "FM"));
  Insert(MakeQso("DL1ABD", 'c', "CW"));

  EXPECT_FALSE(Duplicate(MakeQso("DL1ABC", 'b', "CW"), 'I', 1));
  EXPECT_TRUE(Duplicate(MakeQso("DL1ABC", 'b', "SSB"), 'I', 1));
  EXPECT_TRUE(Duplicate(MakeQso("DL1ABC", 'b', "CW"), 'D', 2));
  EXPECT_FALSE(Duplicate(MakeQso("DL1ABC", 'c', "CW"), 'D', 2));
  // Field day: the second record of the station on the band is the portable one.
  EXPECT_TRUE(Duplicate(MakeQso("DL1ABC/P", 'b', "CW"), '9', 2));
  EXPECT_TRUE(Duplicate(MakeQso("DL1ABC", 'b', "CW"), '9', 2));
  EXPECT_FALSE(Duplicate(MakeQso("DL1ABC/M", 'b', "CW"), '9', 2));
  EXPECT_FALSE(Duplicate(MakeQso("DL1ABC", 'k', "CW"), 'E', 3));
  EXPECT_TRUE(Duplicate(MakeQso("DL1ABD", 'k', "CW"), 'E', 3));
  EXPECT_TRUE(Duplicate(MakeQso("DL1ABD", 'k', "SSB"), 'S', 5));
  EXPECT_FALSE(Duplicate(MakeQso("DL1ABE", 'k', "SSB"), 'S', 5));
}

TEST_F(QsoLogSearchFile, CheckedStoredQsoStaysCurrentForItsUpdate) {
  QsoRecord a = Insert(MakeQso("DL1ABC", 'b', "CW"));
  Insert(MakeQso("DL1ABC", 'c', "CW"));
  Insert(MakeQso("DL2XYZ", 'b', "CW"));

  EXPECT_TRUE(Duplicate(a, 'E', 3));  // the QSO on 40 m
  EXPECT_EQ(log_->current_record(), a.Get(qso::kRecordNo));

  // Points of a stored QSO that searched the log: the update lands on that QSO.
  QsoRecord k = a;
  k.WriteDok("G01");
  const QsoPointsContext context{'K', 1, "G01", ""};
  FileObjectQsoLogSearch search(log_);
  FileStatus status;
  k.Set(qso::kPoints, QsoPoints(k, ContestDefinition{}, context, &search, &status));
  ASSERT_TRUE(status.ok());
  EXPECT_EQ(log_->current_record(), a.Get(qso::kRecordNo));
  ASSERT_TRUE(k.CopyTo(log_->work_buffer()));
  ASSERT_TRUE(log_->UpdateCurrent().ok());
  ASSERT_TRUE(log_->ReadRecordNumber(a.Get(qso::kRecordNo)).ok());
  const QsoRecord stored = *QsoRecord::FromBytes(log_->image().first(kQsoRecordSize));
  EXPECT_EQ(stored.ReadDok(), "G01");
  EXPECT_EQ(stored.Get(qso::kPoints), 1);
}

TEST_F(QsoLogSearchFile, StoredQsoIsFoundByItsRecordNoWhenASlotWasUsedAgain) {
  // A log that is not renumbered (its QSO numbers went out on the air): a deleted QSO's slot is
  // used again by the next insert, whose automatic RecordNo is then not its slot.
  const QsoRecord a = Insert(MakeQso("DL1ABC", 'b', "CW", 149295, 100));
  const QsoRecord b = Insert(MakeQso("DL2ABC", 'b', "CW", 149295, 200));
  const QsoRecord c = Insert(MakeQso("DL3ABC", 'b', "CW", 149295, 300));
  ASSERT_TRUE(log_->ReadRecordNumber(b.Get(qso::kRecordNo)).ok());
  ASSERT_TRUE(log_->DeleteCurrent().ok());
  const QsoRecord d = Insert(MakeQso("DL4ABC", 'b', "CW", 149295, 400));
  ASSERT_NE(d.Get(qso::kRecordNo), b.Get(qso::kRecordNo));

  FileObjectQsoLogSearch search(log_);
  for (const QsoRecord* want : {&a, &c, &d}) {
    QsoRecord found;
    ASSERT_TRUE(search.ReadRecordNumber(want->Get(qso::kRecordNo), &found).ok());
    EXPECT_EQ(found.Get(qso::kCall), want->Get(qso::kCall));
  }
  QsoRecord gone;
  EXPECT_TRUE(search.ReadRecordNumber(b.Get(qso::kRecordNo), &gone).not_found());
}

TEST_F(QsoLogSearchFile, FirstQsoWithOwnDokAndNordicSquareOnTheFile) {
  QsoRecord first = MakeQso("DL1ABC", 'b', "SSB", 149295, 100);
  first.WriteDok("G01");
  first = Insert(first);
  QsoRecord second = MakeQso("DL2ABC", 'b', "SSB", 149295, 200);
  second.WriteDok("G01");
  second = Insert(second);
  FileObjectQsoLogSearch search(log_);
  const QsoPointsContext k{'K', 1, "G01", ""};
  EXPECT_EQ(QsoPoints(first, ContestDefinition{}, k, &search), 1);
  EXPECT_EQ(QsoPoints(second, ContestDefinition{}, k, &search), 0);

  QsoRecord n1 = MakeQso("SM1ABC", 'k', "SSB");
  n1.Set(qso::kLocator, "JP80XX");
  n1.Set(qso::kDistanceKm, 2500);
  n1 = Insert(n1);
  QsoRecord n2 = MakeQso("SM2ABC", 'k', "SSB");
  n2.Set(qso::kLocator, "JP80AA");
  n2.Set(qso::kDistanceKm, 900);
  n2 = Insert(n2);
  const QsoPointsContext n{'N', 1, "", ""};
  EXPECT_EQ(QsoPoints(n1, ContestDefinition{}, n, &search), 2500);
  EXPECT_EQ(QsoPoints(n2, ContestDefinition{}, n, &search), 900);
}

}  // namespace
}  // namespace korvelant
