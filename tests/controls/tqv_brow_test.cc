#include "controls/tqv_brow.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTest>
#include <filesystem>
#include <string>

#include "base/dialogs.h"
#include "screenshot.h"
#include "storage/coding.h"
#include "storage/engine/engine.h"

namespace korvelant {
namespace {

namespace e = engine;

// A grid over a file set of calls: index 1 by call, index 2 by number; each record holds its
// call at offset 8 and its number at offset 20.
class TqvBrowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvbrow-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(e::EngineStart(e::kDefaultPageBuffers), e::kOk);
    e::KeyDefinition keys[] = {{10, true}, {4, false}};
    ASSERT_EQ(e::CreateFileblock(dir_ + "/CALLS", 32, keys), e::kOk);
    ASSERT_EQ(e::OpenFileblock(dir_ + "/CALLS", false, &fb_), e::kOk);
    const char* calls[] = {"DL1ABC", "DK2XY", "DF3QQ", "DO4ZZ", "DL9AA", "DJ5RR",
                           "DM6TT",  "DB7UU", "DC8VV", "DD0WW", "DG1SS", "DH2PP"};
    int n = 0;
    for (const char* c : calls) Add(c, ++n);
    brow_.resize(400, 200);
    brow_.OnReadRecord = [this](int32_t recno) {
      return e::ReadRecord(fb_, recno, rec_) == e::kOk;
    };
    brow_.OnBuildRow = [this](int32_t, std::string& line) {
      line = GetText(rec_ + 8, 10) + ";" + std::to_string(GetI32(rec_ + 20));
      return true;
    };
    brow_.OnSuchFeld2KeyStr = [](const std::string& t) { return t; };
    brow_.OnInitSortList = [this] {
      brow_.AddSortListEntry("Call");
      brow_.AddSortListEntry("Nummer");
    };
    brow_.OnSortList2Key = [](int pos, std::string& low, std::string& high) {
      low.clear();
      high.clear();
      return pos + 1;
    };
    brow_.OnKeyOfRecord = [this](int key, int32_t recno) {
      uint8_t r[32];
      if (e::ReadRecord(fb_, recno, r) != e::kOk) return std::string();
      return key == 1 ? GetText(r + 8, 10) : NumberKey(GetI32(r + 20));
    };
  }
  void TearDown() override {
    (void)e::EngineStop();
    std::filesystem::remove_all(dir_);
  }

  static std::string NumberKey(int n) {
    char k[8];
    std::snprintf(k, sizeof k, "%04d", n);
    return k;
  }

  void Add(const std::string& call, int number) {
    uint8_t rec[32] = {};
    PutText(rec + 8, 10, call);
    PutI32(rec + 20, number);
    int32_t recno = 0;
    ASSERT_EQ(e::InsertRecord(fb_, rec, recno), e::kOk);
    ASSERT_EQ(e::InsertKey(fb_, 1, recno, call), e::kOk);
    ASSERT_EQ(e::InsertKey(fb_, 2, recno, NumberKey(number)), e::kOk);
  }

  std::string CurrentCall() {
    int row = brow_.Browser()->Highlighted();
    return row < 0 ? "" : brow_.Grid()->item(row, 0)->text().toStdString();
  }

  std::string dir_;
  e::Fileblock* fb_ = nullptr;
  uint8_t rec_[32] = {};
  TqvBrow brow_;
};

TEST_F(TqvBrowTest, ShowsOnlyWhatFitsAndMovesWithTheKeys) {
  ASSERT_TRUE(brow_.SetBrowseFile(fb_, 1, "", ""));
  int visible = brow_.VisibleRows();
  EXPECT_EQ(brow_.Grid()->rowCount(), visible);
  EXPECT_EQ(CurrentCall(), "DB7UU");
  EXPECT_EQ(brow_.Grid()->item(0, 1)->text().toStdString(), "8");
  QTest::keyClick(brow_.Grid(), Qt::Key_Down);
  EXPECT_EQ(CurrentCall(), "DC8VV");
  QTest::keyClick(brow_.Grid(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(CurrentCall(), "DO4ZZ");
  QTest::keyClick(brow_.Grid(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(CurrentCall(), "DB7UU");
}

TEST_F(TqvBrowTest, QuickSearchMovesToTheFirstMatchAtEachKeystroke) {
  ASSERT_TRUE(brow_.SetBrowseFile(fb_, 1, "", ""));
  QTest::keyClicks(brow_.SearchField(), "DL");
  EXPECT_EQ(CurrentCall(), "DL1ABC");
  QTest::keyClicks(brow_.SearchField(), "9");
  EXPECT_EQ(CurrentCall(), "DL9AA");
}

TEST_F(TqvBrowTest, ChangingTheSortOrderStaysOnTheRecord) {
  ASSERT_TRUE(brow_.SetBrowseFile(fb_, 1, "", ""));
  brow_.Reposition("DM6TT");
  ASSERT_EQ(CurrentCall(), "DM6TT");
  QComboBox* sort = brow_.findChild<QComboBox*>();
  ASSERT_NE(sort, nullptr);
  EXPECT_TRUE(sort->isEnabled());
  sort->activated(1);
  EXPECT_EQ(brow_.CurrentKeyNumber(), 2);
  EXPECT_EQ(CurrentCall(), "DM6TT");
}

TEST_F(TqvBrowTest, DeleteAsksAndRepositionsOnTheNextRecord) {
  ScriptedDialogs dialogs;
  ScopedDialogs scope(&dialogs);
  ASSERT_TRUE(brow_.SetBrowseFile(fb_, 1, "", ""));
  brow_.Reposition("DF3QQ");
  bool allow = false;
  brow_.OnBefore_Loesch = [&] { return allow; };
  brow_.OnLoesch_Feld = [this] { return GetText(rec_ + 8, 10); };
  brow_.OnDatensatz_Loeschen = [this] {
    int32_t recno = brow_.CurrentRecordNumber();
    std::string call = GetText(rec_ + 8, 10);
    return e::RemoveKey(fb_, 1, recno, call) == e::kOk &&
           e::RemoveKey(fb_, 2, recno, NumberKey(GetI32(rec_ + 20))) == e::kOk &&
           e::RemoveRecord(fb_, recno) == e::kOk;
  };
  QTest::keyClick(brow_.Grid(), Qt::Key_Delete);
  EXPECT_TRUE(dialogs.shown().empty());  // not allowed: nothing is asked
  allow = true;
  dialogs.QueueAnswer(true);
  QTest::keyClick(brow_.Grid(), Qt::Key_Delete);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, " L\xF6schen \"DF3QQ\"");
  EXPECT_EQ(CurrentCall(), "DG1SS");
  int32_t count = 0;
  ASSERT_EQ(e::RecordsInUse(fb_, count), e::kOk);
  EXPECT_EQ(count, 11);
}

TEST_F(TqvBrowTest, LargeFileReadsOnlyTheScreen) {
  // 5,000 more records: calls "X0000" .. "X4999", numbered 1000 and up.
  for (int i = 0; i < 5000; ++i) Add("X" + NumberKey(i), 1000 + i);
  int reads = 0;
  auto read = brow_.OnReadRecord;
  brow_.OnReadRecord = [&](int32_t recno) {
    ++reads;
    return read(recno);
  };
  brow_.resize(400, 300);
  brow_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&brow_));
  ASSERT_TRUE(brow_.SetBrowseFile(fb_, 1, "", ""));
  int visible = brow_.VisibleRows();
  ASSERT_GT(visible, 3);
  // Building the screen and paging read a screen's worth of records, not the file.
  EXPECT_LE(reads, 3 * visible + 4);
  reads = 0;
  for (int i = 0; i < 20; ++i) QTest::keyClick(brow_.Grid(), Qt::Key_PageDown);
  EXPECT_LE(reads, 20 * (2 * visible + 4));
  EXPECT_EQ(CurrentCall().substr(0, 1), "X");
  // Quick search, sort change and delete far into the file.
  QTest::keyClicks(brow_.SearchField(), "X4321");
  EXPECT_EQ(CurrentCall(), "X4321");
  QComboBox* sort = brow_.findChild<QComboBox*>();
  sort->activated(1);
  EXPECT_EQ(CurrentCall(), "X4321");
  EXPECT_EQ(brow_.Grid()->item(brow_.Browser()->Highlighted(), 1)->text(), QStringLiteral("5321"));
  ScriptedDialogs dialogs(true);
  ScopedDialogs scope(&dialogs);
  brow_.OnBefore_Loesch = [] { return true; };
  brow_.OnLoesch_Feld = [this] { return GetText(rec_ + 8, 10); };
  brow_.OnDatensatz_Loeschen = [this] {
    int32_t recno = brow_.CurrentRecordNumber();
    return e::RemoveKey(fb_, 1, recno, GetText(rec_ + 8, 10)) == e::kOk &&
           e::RemoveKey(fb_, 2, recno, NumberKey(GetI32(rec_ + 20))) == e::kOk &&
           e::RemoveRecord(fb_, recno) == e::kOk;
  };
  QTest::keyClick(brow_.Grid(), Qt::Key_Delete);
  EXPECT_EQ(CurrentCall(), "X4322");  // the next by number
  int32_t count = 0;
  ASSERT_EQ(e::RecordsInUse(fb_, count), e::kOk);
  EXPECT_EQ(count, 12 + 5000 - 1);
  SaveScreenshot(&brow_, QStringLiteral("browse_grid_5000"));
}

TEST_F(TqvBrowTest, OneSortEntryIsSelectedAndDisabled) {
  brow_.OnInitSortList = [this] { brow_.AddSortListEntry("Call"); };
  ASSERT_TRUE(brow_.SetBrowseFile(fb_, 1, "", ""));
  QComboBox* sort = brow_.findChild<QComboBox*>();
  EXPECT_FALSE(sort->isEnabled());
  EXPECT_EQ(brow_.SortlistItemIndex(), 0);
}

TEST_F(TqvBrowTest, MissingFileblockFailsWithTheStepMessage) {
  ScriptedDialogs dialogs;
  ScopedDialogs scope(&dialogs);
  EXPECT_FALSE(brow_.SetBrowseFile(nullptr, 1, "", ""));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_NE(dialogs.shown()[0].text.find("Fehler beim Erstellen der Liste! (FNr 2)"),
            std::string::npos);
  EXPECT_EQ(brow_.CurrentKeyNumber(), 0);
}

}  // namespace
}  // namespace korvelant
