// Renumbering a real QSO log: the numbers, the multiplier marks, a log that needs nothing, the
// serial-number contests, and a crash or an I/O error at every write point, after which the log
// must open and be the old log or the renumbered one, never a mixture.
#include "logging/renumber_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/contest_codes.h"
#include "logging/multiplier_rules.h"
#include "multiplier_fixtures.h"
#include "qso_log_fixture.h"
#include "storage/fileobjects/file_object.h"
#include "storage/files/module_file_set.h"

namespace korvelant {
namespace {

// Every key the key builder makes of every record is in its index, every index holds as many
// entries as there are records, and the engine's structure check finds nothing.
void ExpectConsistent(FileObject* log, const std::vector<QsoRecord>& records,
                      const std::string& context = {}) {
  engine::Fileblock* fb = log->fileblock();
  ASSERT_NE(fb, nullptr) << context;
  std::vector<std::string> faults;
  EXPECT_EQ(engine::CheckFileblock(fb, faults), 0) << context;
  EXPECT_TRUE(faults.empty()) << context << ": " << (faults.empty() ? "" : faults[0]);
  for (int k = 1; k <= kQsoLogKeyCount; ++k) {
    int32_t count = 0;
    ASSERT_EQ(engine::IndexSize(fb, k, count), 0);
    EXPECT_EQ(count, static_cast<int32_t>(records.size())) << context << " key " << k;
  }
  for (const QsoRecord& r : records) {
    int32_t recno = 0;
    ASSERT_EQ(engine::LocateKey(fb, kQsoKeyRecordNumber, recno,
                                BuildQsoLogKey(kQsoKeyRecordNumber, r.Bytes())),
              0)
        << context;
    for (int k = 1; k <= kQsoLogKeyCount; ++k) {
      bool present = false;
      ASSERT_EQ(engine::HasKey(fb, k, recno, BuildQsoLogKey(k, r.Bytes()), present), 0);
      EXPECT_TRUE(present) << context << " key " << k << " of " << r.Get(qso::kCall);
    }
  }
}

struct Numbers {
  std::string call;
  int32_t record_no, qso_no, band_seq, mode_seq;
  friend bool operator==(const Numbers&, const Numbers&) = default;
};
std::ostream& operator<<(std::ostream& out, const Numbers& n) {
  return out << n.call << " " << n.record_no << "/" << n.qso_no << "/" << n.band_seq << "/"
             << n.mode_seq;
}

std::vector<Numbers> NumbersOf(const std::vector<QsoRecord>& records) {
  std::vector<Numbers> out;
  for (const QsoRecord& r : records) {
    EXPECT_EQ(r.Get(qso::kBandSeqA), r.Get(qso::kBandSeqB)) << r.Get(qso::kCall);
    out.push_back({r.Get(qso::kCall), r.Get(qso::kRecordNo), r.Get(qso::kQsoNo),
                   r.Get(qso::kBandSeqA), r.Get(qso::kModeSeq)});
  }
  return out;
}

class Renumbering : public QsoLogFixture {
 protected:
  RenumberResult Renumber(const TestContest& contest, RenumberOptions options = {}) {
    return RenumberLog(log_, contest.definition,
                       MultiplierRules(contest.definition, contest.record), options);
  }
  // A log entered out of order: two bands, CW and SSB (USB shares SSB's mode code), a QSO typed
  // in late and a band-change marker.
  void EnterMixedLog() {
    Insert(Contact("DL1AA", 'b', "CW", 0));
    Insert(Contact("DL2BB", 'b', "SSB", 5));
    Insert(Marker('c', 6));
    Insert(Contact("DL3CC", 'c', "CW", 10));
    Insert(Contact("DL4DD", 'c', "USB", 20));
    Insert(Contact("DL5EE", 'b', "CW", 3));  // typed in late: between DL1AA and DL2BB
    Insert(Contact("DL6FF", 'c', "CW", 15));
  }
  TestContest contest_ = MakeContest('D', {}, 0, "bc");
};

TEST_F(Renumbering, NumbersFollowDateAndTimeBandAndModeCode) {
  EnterMixedLog();
  std::vector<int> progress;
  RenumberOptions options;
  options.progress = [&](std::string_view title, int percent) {
    EXPECT_EQ(title, "Neunummerierung");
    progress.push_back(percent);
  };
  options.follow_record_no = 6;  // DL5EE, entered sixth
  const RenumberResult r = Renumber(contest_, options);
  ASSERT_TRUE(r.status.ok()) << r.status.error();
  EXPECT_TRUE(r.rewritten);
  EXPECT_EQ(r.contacts, 6);
  EXPECT_EQ(r.markers_dropped, 1);
  EXPECT_EQ(r.followed_record_no, 2);
  EXPECT_EQ(r.followed_qso_no, 2);
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 100);

  const std::vector<QsoRecord> records = Records();
  // call, record number, QSO number, band sequence, mode sequence (per mode code)
  const std::vector<Numbers> expected = {
      {"DL1AA", 1, 1, 1, 1}, {"DL5EE", 2, 2, 2, 2}, {"DL2BB", 3, 3, 3, 1},
      {"DL3CC", 4, 4, 1, 3}, {"DL6FF", 5, 5, 2, 4}, {"DL4DD", 6, 6, 3, 2},
  };
  EXPECT_EQ(NumbersOf(records), expected);
  ExpectConsistent(log_, records);
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/KVLKTEMP.DAT"));

  // The log stays usable through its object, and a second renumbering finds nothing to do.
  const RenumberResult again = Renumber(contest_);
  EXPECT_TRUE(again.status.ok());
  EXPECT_FALSE(again.rewritten);
  Release();
  Acquire();
  EXPECT_EQ(log_->last_open_outcome(), OpenOutcome::kOpened);
  EXPECT_EQ(NumbersOf(Records()), expected);
}

TEST_F(Renumbering, NewMultiplierMarksMoveToTheEarliestQso) {
  TestContest contest = MakeContest('D', {4}, 0, "bc");
  contest.definition.MultiplierNames[0] = "DOK";
  QsoRecord late = Contact("DL1AA", 'b', "CW", 30);
  late.WriteDok("I01");
  late.Set(qso::kNewMultiMark1, "I01");  // it was the first I01 when it was entered
  QsoRecord early = Contact("DL2BB", 'b', "CW", 10);
  early.WriteDok("I01");
  QsoRecord other_band = Contact("DL3CC", 'c', "CW", 20);
  other_band.WriteDok("I01");
  Insert(late);
  Insert(early);
  Insert(other_band);
  ASSERT_TRUE(Renumber(contest).status.ok());
  const std::vector<QsoRecord> records = Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].Get(qso::kCall), "DL2BB");
  EXPECT_EQ(records[0].Get(qso::kNewMultiMark1), "I01");
  EXPECT_EQ(records[1].Get(qso::kCall), "DL3CC");  // per band: new again on 40 m
  EXPECT_EQ(records[1].Get(qso::kNewMultiMark1), "I01");
  EXPECT_EQ(records[2].Get(qso::kCall), "DL1AA");
  EXPECT_EQ(records[2].Get(qso::kNewMultiMark1), "");
}

TEST_F(Renumbering, LogInOrderWritesNothing) {
  // Entered in order, with the numbers and marks a renumbering gives.
  Insert(Contact("DL1AA", 'b', "CW", 0));
  Insert(Contact("DL2BB", 'b', "CW", 1));
  ASSERT_TRUE(Renumber(contest_).status.ok());  // gives them their numbers
  const auto files = SaveFiles();
  const int64_t points = layer_.write_points();
  const RenumberResult r = Renumber(contest_);
  EXPECT_TRUE(r.status.ok());
  EXPECT_FALSE(r.rewritten);
  EXPECT_EQ(layer_.write_points(), points);
  EXPECT_EQ(SaveFiles(), files);

  // Deleting the last QSO leaves the others as they are: nothing to write either.
  Insert(Contact("DL3CC", 'b', "CW", 2));
  ASSERT_TRUE(Renumber(contest_).status.ok());
  ASSERT_TRUE(log_->ReadLast(kQsoKeyRecordNumber).ok());
  ASSERT_TRUE(log_->DeleteCurrent().ok());
  const int64_t before_delete_renumber = layer_.write_points();
  EXPECT_FALSE(Renumber(contest_).rewritten);
  EXPECT_EQ(layer_.write_points(), before_delete_renumber);
}

TEST_F(Renumbering, SerialNumberContestKeepsItsNumbers) {
  TestContest serial = contest_;
  serial.definition.SentExchangeKinds[0] = Stored(ExchangeKind::kSerialQsoNo);
  EnterMixedLog();
  const std::vector<QsoRecord> before = Records();
  const int64_t points = layer_.write_points();
  const RenumberResult r = Renumber(serial);
  EXPECT_TRUE(r.status.ok());
  EXPECT_TRUE(r.serial_numbers);
  EXPECT_FALSE(r.rewritten);
  EXPECT_EQ(layer_.write_points(), points);
  EXPECT_EQ(Records(), before);

  // The other serial kinds do not prevent renumbering.
  TestContest band_serial = contest_;
  band_serial.definition.SentExchangeKinds[0] = Stored(ExchangeKind::kSerialBandSeq);
  EXPECT_TRUE(Renumber(band_serial).rewritten);
}

TEST_F(Renumbering, SerialNumberContestEmptiesAnEmptyLogCompletely) {
  TestContest serial = contest_;
  serial.definition.SentExchangeKinds[1] = Stored(ExchangeKind::kSerialQsoNo);
  Insert(Contact("DL1AA", 'b', "CW", 0));
  ASSERT_TRUE(log_->ReadFirst(kQsoKeyRecordNumber).ok());
  ASSERT_TRUE(log_->DeleteCurrent().ok());
  int32_t slots = 0;
  ASSERT_EQ(engine::SlotCount(log_->fileblock(), slots), 0);
  ASSERT_EQ(slots, 2);  // the deleted slot
  const RenumberResult r = Renumber(serial);
  ASSERT_TRUE(r.status.ok());
  EXPECT_TRUE(r.rewritten);
  ASSERT_EQ(engine::SlotCount(log_->fileblock(), slots), 0);
  EXPECT_EQ(slots, 1);
  // A new QSO is the first again.
  EXPECT_EQ(Insert(Contact("DL2BB", 'b', "CW", 1)).Get(qso::kRecordNo), 1);
}

TEST_F(Renumbering, ScratchSetInUseIsLeftAloneAndTheLogUnchanged) {
  FileObject* other = nullptr;
  ASSERT_TRUE(AcquireFile(dir_, ModuleFile::kQsoScratch, &other).ok());
  other->ClearBuffer();
  ASSERT_TRUE(Contact("DL9ZZ", 'b', "CW", 1).CopyTo(other->work_buffer()));
  ASSERT_TRUE(other->InsertCurrent().ok());
  EnterMixedLog();
  const std::vector<QsoRecord> before = Records();
  const RenumberResult r = Renumber(contest_);
  EXPECT_FALSE(r.status.ok());
  EXPECT_FALSE(r.rewritten);
  EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{kRenumberScratchError});
  EXPECT_EQ(Records(), before);
  // The other user's record is still there.
  int64_t count = 0;
  ASSERT_TRUE(other->CountRecords(&count).ok());
  EXPECT_EQ(count, 1);
  ASSERT_TRUE(ReleaseFile(other).ok());
  // Free again, the scratch name serves the next renumbering.
  EXPECT_TRUE(Renumber(contest_).rewritten);
}

TEST_F(Renumbering, LeftoverScratchSetIsReplaced) {
  // An interrupted renumbering of another log left a scratch set behind.
  {
    FileObject* other = nullptr;
    FileDefinition scratch = QsoLogDefinition(99);
    scratch.name = "KVLKTEMP";
    ASSERT_TRUE(AcquireDefinedFile(dir_, scratch, &other).ok());
    other->ClearBuffer();
    QsoRecord stray = Contact("DL9ZZ", 'b', "CW", 1);
    ASSERT_TRUE(stray.CopyTo(other->work_buffer()));
    ASSERT_TRUE(other->InsertCurrent().ok());
    ASSERT_TRUE(ReleaseFile(other).ok());
  }
  EnterMixedLog();
  ASSERT_TRUE(Renumber(contest_).status.ok());
  std::vector<std::string> calls = Calls();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"DL1AA", "DL5EE", "DL2BB", "DL3CC", "DL6FF", "DL4DD"}));
}

TEST_F(Renumbering, AnIndexThatMissesARecordStopsItWithoutLosingTheRecord) {
  EnterMixedLog();
  const std::vector<QsoRecord> before = Records();
  // The date/time index loses the entry of DL3CC (record 4).
  const QsoRecord& lost = before.at(3);
  ASSERT_EQ(lost.Get(qso::kCall), "DL3CC");
  ASSERT_EQ(engine::RemoveKey(log_->fileblock(), kQsoKeyDateTime, 4,
                              BuildQsoLogKey(kQsoKeyDateTime, lost.Bytes())),
            0);
  const RenumberResult r = Renumber(contest_);
  EXPECT_FALSE(r.status.ok());
  EXPECT_FALSE(r.rewritten);
  EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{kRenumberScratchError});
  EXPECT_EQ(Records(), before);
}

// ---- Crashes and I/O errors ------------------------------------------------------------------

class RenumberingFaults : public Renumbering {
 protected:
  void SetUp() override {
    Renumbering::SetUp();
    EnterMixedLog();
    // A deleted record, so that the old data file has a free slot.
    Insert(Contact("DL7GG", 'b', "CW", 40));
    ASSERT_TRUE(log_->ReadLast(kQsoKeyRecordNumber).ok());
    ASSERT_TRUE(log_->DeleteCurrent().ok());
    old_ = Records();
    Release();
    files_ = SaveFiles();
    // The renumbered log, from an undisturbed run on a counting layer.
    engine::FaultFileSystem counter(engine::PosixFileSystem());
    counter.SkipDiskSync(true);
    StartOn(&counter);
    Acquire();
    const RenumberResult r = Renumber(contest_);
    ASSERT_TRUE(r.status.ok());
    ASSERT_TRUE(r.rewritten);
    new_ = Records();
    Release();
    write_points_ = counter.write_points();
    for (uint32_t op = 1; op <= static_cast<uint32_t>(engine::FaultOp::kSyncDir); op <<= 1) {
      calls_ += counter.calls(static_cast<engine::FaultOp>(op));
    }
    StartOn(&layer_);
    ASSERT_GT(write_points_, 5);
    ASSERT_NE(NumbersOf(old_), NumbersOf(new_));
  }

  // Opens the log as the program does (rebuilding it when it must) and
  // checks it is the old or the new log, whole. Returns which, or nullopt.
  std::optional<bool> ReopenIsNew(const std::string& context) {
    StartOn(&layer_);
    FileObject* log = nullptr;
    FileStatus s = AcquireQsoLog(dir_, kFixtureContest, &log);
    EXPECT_TRUE(s.ok()) << context << ": " << s.error();
    if (!s.ok()) return std::nullopt;
    const std::vector<QsoRecord> records = Records(log);
    ExpectConsistent(log, records, context);
    (void)ReleaseFile(log);
    if (records == old_) return false;
    if (records == new_) return true;
    ADD_FAILURE() << context << ": the log is neither the old nor the renumbered one ("
                  << records.size() << " records)";
    return std::nullopt;
  }

  std::vector<QsoRecord> old_, new_;
  std::map<std::string, std::string> files_;
  int64_t write_points_ = 0;
  int64_t calls_ = 0;
};

TEST_F(RenumberingFaults, CrashAtEveryWritePointLeavesTheOldOrTheNewLog) {
  int olds = 0, news = 0;
  for (int64_t n = 1; n <= write_points_; ++n) {
    const std::string context = "crash at write point " + std::to_string(n);
    RestoreFiles(files_);
    engine::FaultFileSystem fault(engine::PosixFileSystem());
    fault.SkipDiskSync(true);
    StartOn(&fault);
    const engine::CrashLoss loss = n % 3 == 0   ? engine::CrashLoss::kDropAll
                                   : n % 3 == 1 ? engine::CrashLoss::kKeepPrefix
                                                : engine::CrashLoss::kRandomSubset;
    fault.CrashAtWritePoint(n, loss, static_cast<uint32_t>(n));
    if (AcquireQsoLog(dir_, kFixtureContest, &log_).ok()) {
      (void)Renumber(contest_);
      Release();
    }
    EXPECT_TRUE(fault.crashed()) << context;
    std::optional<bool> is_new = ReopenIsNew(context);
    if (!is_new) break;
    ++(*is_new ? news : olds);
  }
  // Both outcomes occur: the crash point decides.
  EXPECT_GT(olds, 0);
  EXPECT_GT(news, 0);
  fatal_error_ = 0;  // the crashes ended in the fatal error path, as they should
}

TEST_F(RenumberingFaults, IoErrorAtEveryCallLeavesTheOldOrTheNewLogAndSaysSo) {
  for (int64_t n = 1; n <= calls_; ++n) {
    const std::string context = "error at call " + std::to_string(n);
    RestoreFiles(files_);
    engine::FaultFileSystem fault(engine::PosixFileSystem());
    fault.SkipDiskSync(true);
    StartOn(&fault);
    ASSERT_TRUE(AcquireQsoLog(dir_, kFixtureContest, &log_).ok()) << context;
    dialogs_.Clear();
    fault.FailNth(engine::FaultOp::kAny, n, EIO);
    const RenumberResult r = Renumber(contest_);
    Release();
    std::optional<bool> is_new = ReopenIsNew(context);
    if (!is_new) break;
    if (!r.status.ok()) {
      // A failure is reported with one of the two texts.
      const std::vector<std::string> texts = dialogs_.Texts();
      const bool told = std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t == kRenumberScratchError || t == kRenumberRebuildError;
      });
      EXPECT_TRUE(told) << context;
      if (std::count(texts.begin(), texts.end(), std::string(kRenumberScratchError)) > 0) {
        EXPECT_FALSE(*is_new) << context << ": the scratch set failed, the log must be the old";
      }
    }
  }
  fatal_error_ = 0;  // the storage error path ran for the failed reads, as it should
}

}  // namespace
}  // namespace korvelant
