#include "logging/qso_numbering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

// A QSO log held in memory: every index is the sorted list of the keys the QSO log's own key
// builder makes, so the look-ups see the same order as on disk.
class MemoryQsoLog : public QsoLogIndex {
 public:
  void Add(const QsoRecord& r) { records_.push_back(r); }

  // Every read from now on fails with `error`.
  void FailWith(int error) { fail_ = error; }
  int reads() const { return reads_; }

  FileStatus ReadLast(int key_number, QsoRecord* record) override {
    ++reads_;
    if (fail_) return FileStatus(*fail_);
    auto entries = Index(key_number);
    if (entries.empty()) return FileStatus(kErrEndOfIndex);
    *record = records_[entries.back().second];
    return FileStatus::Ok();
  }

  FileStatus ReadAtOrAfter(int key_number, std::string_view key, QsoRecord* record) override {
    ++reads_;
    if (fail_) return FileStatus(*fail_);
    auto entries = Index(key_number);
    auto it = std::lower_bound(entries.begin(), entries.end(),
                               std::make_pair(std::string(key), size_t{0}));
    if (it == entries.end()) return FileStatus(kErrNoKeyAtOrAfter);
    *record = records_[it->second];
    return FileStatus::Ok();
  }

 private:
  // (key, position) pairs in index order; equal keys in insertion order, as duplicates are kept.
  std::vector<std::pair<std::string, size_t>> Index(int key_number) const {
    std::vector<std::pair<std::string, size_t>> entries;
    for (size_t i = 0; i < records_.size(); ++i) {
      entries.emplace_back(BuildQsoLogKey(key_number, records_[i].Bytes()), i);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  std::vector<QsoRecord> records_;
  std::optional<int> fail_;
  int reads_ = 0;
};

QsoRecord Qso(char band, const std::string& mode, int32_t qso_no, int32_t seq_a, int32_t seq_b,
              uint16_t mode_seq) {
  QsoRecord r;
  r.Set(qso::kCall, "DL1ABC");
  r.Set(qso::kBand, band);
  r.Set(qso::kMode, mode);
  r.Set(qso::kQsoNo, qso_no);
  r.Set(qso::kBandSeqA, seq_a);
  r.Set(qso::kBandSeqB, seq_b);
  r.Set(qso::kModeSeq, mode_seq);
  return r;
}

QsoNumbers Next(QsoLogIndex& log, char band, const std::string& mode) {
  QsoNumbers numbers;
  FileStatus status = NextQsoNumbers(log, band, mode, &numbers);
  EXPECT_TRUE(status.ok()) << status.error();
  return numbers;
}

TEST(QsoNumbering, EmptyLogStartsEveryNumberAtOne) {
  MemoryQsoLog log;
  EXPECT_EQ(Next(log, 'b', "SSB"), (QsoNumbers{1, 1, 1, 1}));
}

TEST(QsoNumbering, NextNumbersFollowTheHighestOfBandAndMode) {
  MemoryQsoLog log;
  log.Add(Qso('b', "SSB", 1, 1, 1, 1));
  log.Add(Qso('b', "CW", 2, 2, 2, 1));
  log.Add(Qso('c', "SSB", 3, 1, 1, 2));
  log.Add(Qso('b', "SSB", 4, 3, 3, 3));
  EXPECT_EQ(Next(log, 'b', "SSB"), (QsoNumbers{5, 4, 4, 4}));
  EXPECT_EQ(Next(log, 'c', "CW"), (QsoNumbers{5, 2, 2, 2}));
}

TEST(QsoNumbering, FirstQsoOfABandStartsAtOneWhileOtherBandsHaveQsos) {
  // Bands on both sides of the new one hold QSOs: 'a' sorts before 'b', 'c' after it.
  MemoryQsoLog log;
  log.Add(Qso('a', "CW", 1, 1, 1, 1));
  log.Add(Qso('a', "CW", 2, 2, 2, 2));
  log.Add(Qso('c', "CW", 3, 1, 1, 3));
  QsoNumbers n = Next(log, 'b', "CW");
  EXPECT_EQ(n.qso_no, 4);
  EXPECT_EQ(n.band_seq_a, 1);
  EXPECT_EQ(n.band_seq_b, 1);
  EXPECT_EQ(n.mode_seq, 4);
  // And the last band of the order, with nothing after it in the index.
  EXPECT_EQ(Next(log, 's', "CW").band_seq_a, 1);
}

TEST(QsoNumbering, BandSequenceNumbersComeFromTheirOwnIndexes) {
  // Records of the sibling program may carry a BandSeqB that differs from BandSeqA.
  MemoryQsoLog log;
  log.Add(Qso('k', "FM", 1, 7, 20, 1));
  log.Add(Qso('k', "FM", 2, 9, 11, 2));
  QsoNumbers n = Next(log, 'k', "FM");
  EXPECT_EQ(n.band_seq_a, 10);
  EXPECT_EQ(n.band_seq_b, 21);
}

TEST(QsoNumbering, QsoNumberIsTheHighestNotTheLastEntered) {
  MemoryQsoLog log;
  log.Add(Qso('b', "SSB", 12, 1, 1, 1));
  log.Add(Qso('b', "SSB", 3, 2, 2, 2));
  EXPECT_EQ(Next(log, 'b', "SSB").qso_no, 13);
}

TEST(QsoNumbering, ModeTextsSharingAModeCodeShareOneCount) {
  // "SSB", "USB" and "LSB" are mode code 'b'; every QSO of the code gets a number of its own,
  // as renumbering gives them.
  MemoryQsoLog log;
  log.Add(Qso('b', "SSB", 1, 1, 1, 1));
  log.Add(Qso('b', "SSB", 2, 2, 2, 2));
  uint16_t seq = 0;
  ASSERT_TRUE(NextModeSeq(log, "USB", &seq).ok());
  EXPECT_EQ(seq, 3);
  log.Add(Qso('b', "USB", 3, 3, 3, 3));
  ASSERT_TRUE(NextModeSeq(log, "USB", &seq).ok());
  EXPECT_EQ(seq, 4);
  ASSERT_TRUE(NextModeSeq(log, "LSB", &seq).ok());
  EXPECT_EQ(seq, 4);
  // "DIGI" and "DIGITAL" both fall under the code of all other modes.
  log.Add(Qso('b', "DIGI", 4, 4, 4, 1));
  ASSERT_TRUE(NextModeSeq(log, "DIGITAL", &seq).ok());
  EXPECT_EQ(seq, 2);
}

TEST(QsoNumbering, ModeOfAnotherCodeStartsAtOne) {
  // The index holds codes 'a' (CW) and 'd' (FM); 'b' (SSB) lands on the FM entries.
  MemoryQsoLog log;
  log.Add(Qso('b', "CW", 1, 1, 1, 1));
  log.Add(Qso('b', "FM", 2, 2, 2, 1));
  log.Add(Qso('b', "FM", 3, 3, 3, 2));
  uint16_t seq = 0;
  ASSERT_TRUE(NextModeSeq(log, "SSB", &seq).ok());
  EXPECT_EQ(seq, 1);
  ASSERT_TRUE(NextModeSeq(log, "FM", &seq).ok());
  EXPECT_EQ(seq, 3);
  ASSERT_TRUE(NextModeSeq(log, "CW", &seq).ok());
  EXPECT_EQ(seq, 2);
}

TEST(QsoNumbering, ModeSequenceStaysAtItsLargestValue) {
  MemoryQsoLog log;
  log.Add(Qso('b', "CW", 1, 1, 1, std::numeric_limits<uint16_t>::max()));
  uint16_t seq = 0;
  ASSERT_TRUE(NextModeSeq(log, "CW", &seq).ok());
  EXPECT_EQ(seq, std::numeric_limits<uint16_t>::max());
}

TEST(QsoNumbering, NumberWithoutSuccessorIsAnError) {
  MemoryQsoLog log;
  log.Add(Qso('b', "CW", std::numeric_limits<int32_t>::max(), 1, 1, 1));
  QsoNumbers n{7, 7, 7, 7};
  FileStatus status = NextQsoNumbers(log, 'b', "CW", &n);
  EXPECT_EQ(status.error(), kErrAutoNumberOverflow);
  EXPECT_EQ(n, (QsoNumbers{7, 7, 7, 7}));
}

TEST(QsoNumbering, ReadErrorIsReportedNotTakenForAnEmptyLog) {
  MemoryQsoLog log;
  log.Add(Qso('b', "CW", 1, 1, 1, 1));
  log.FailWith(kErrShortRead);
  QsoNumbers n{7, 7, 7, 7};
  EXPECT_EQ(NextQsoNumbers(log, 'b', "CW", &n).error(), kErrShortRead);
  EXPECT_EQ(n, (QsoNumbers{7, 7, 7, 7}));
  int32_t seq = 5;
  EXPECT_EQ(NextBandSeqA(log, 'b', &seq).error(), kErrShortRead);
  EXPECT_EQ(NextBandSeqB(log, 'b', &seq).error(), kErrShortRead);
  EXPECT_EQ(seq, 5);
}

TEST(QsoNumbering, ApplyWritesTheFourFields) {
  QsoRecord r;
  ApplyQsoNumbers({12, 3, 4, 5}, r);
  EXPECT_EQ(r.Get(qso::kQsoNo), 12);
  EXPECT_EQ(r.Get(qso::kBandSeqA), 3);
  EXPECT_EQ(r.Get(qso::kBandSeqB), 4);
  EXPECT_EQ(r.Get(qso::kModeSeq), 5);
}

}  // namespace
}  // namespace korvelant
