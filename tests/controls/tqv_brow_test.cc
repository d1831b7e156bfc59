#include "controls/tqv_brow.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDialog>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "base/dialogs.h"
#include "screenshot.h"
#include "storage/coding.h"
#include "storage/engine/engine.h"
#include "storage/engine/fault_file.h"
#include "storage/fileobjects/fixture.h"

namespace korvelant {
namespace {

namespace e = engine;

std::string FourDigits(int n) {
  char k[8];
  std::snprintf(k, sizeof k, "%04d", n);
  return k;
}

// Index 1 by call (duplicates allowed), index 2 by number.
std::string CallKey(int key, std::span<const uint8_t> r) {
  if (r.size() < 24) return {};
  return key == 1 ? GetText(r.data() + 8, 10) : FourDigits(GetI32(r.data() + 20));
}

// A grid over a file set of calls, read through its file object: each record holds its call at
// offset 8 and its number at offset 20.
class TqvBrowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(storage_.started());
    FileDefinition d;
    d.name = "CALLS";
    d.record_length = 32;
    d.keys = {{10, true}, {4, false}};
    d.build_key = CallKey;
    d.flush_after_write = false;
    ASSERT_TRUE(CreateFileObject(d, dir_.path(), &file_).ok());
    const char* calls[] = {"DL1ABC", "DK2XY", "DF3QQ", "DO4ZZ", "DL9AA", "DJ5RR",
                           "DM6TT",  "DB7UU", "DC8VV", "DD0WW", "DG1SS", "DH2PP"};
    int n = 0;
    for (const char* c : calls) Add(c, ++n);
    brow_.resize(400, 200);
    brow_.OnReadRecord = [this](int32_t recno) {
      if (!file_->ReadRecordNumber(recno).ok()) return false;
      std::copy_n(file_->image().data(), sizeof rec_, rec_);
      return true;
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
      if (!file_->ReadRecordNumber(recno).ok()) return std::string();
      return CallKey(key, file_->image());
    };
  }
  void TearDown() override {
    if (file_ != nullptr) (void)ReleaseFileObject(file_);
  }

  static std::string NumberKey(int n) { return FourDigits(n); }

  void Add(const std::string& call, int number) {
    file_->ClearBuffer();
    PutText(file_->buffer() + 8, 10, call);
    PutI32(file_->buffer() + 20, number);
    ASSERT_TRUE(file_->InsertCurrent().ok());
  }

  // Deletes the grid's current record through the file object.
  bool DeleteCurrentRecord() {
    return file_->ReadRecordNumber(brow_.CurrentRecordNumber()).ok() && file_->DeleteCurrent().ok();
  }

  int64_t Count() {
    int64_t count = -1;
    EXPECT_TRUE(file_->CountRecords(&count).ok());
    return count;
  }

  std::string CurrentCall() {
    int row = brow_.Browser()->Highlighted();
    return row < 0 ? "" : brow_.Grid()->item(row, 0)->text().toStdString();
  }

  TempDir dir_;
  e::FaultFileSystem faults_{e::PosixFileSystem()};
  StorageScope storage_{dir_.path(), &faults_};
  FileObject* file_ = nullptr;
  uint8_t rec_[32] = {};
  TqvBrow brow_;
};

TEST_F(TqvBrowTest, ShowsOnlyWhatFitsAndMovesWithTheKeys) {
  ASSERT_TRUE(brow_.SetBrowseFile(file_, 1, "", ""));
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

TEST_F(TqvBrowTest, AListBoundBeforeItsWindowIsShownFillsTheRowsThatFitOnceShown) {
  // A dialog binds its list while it is still hidden and small; the list's height settles when
  // the dialog is shown, and then every record that fits must be listed, not just the first.
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new TqvBrow(&dialog);
  layout->addWidget(list);
  list->OnReadRecord = brow_.OnReadRecord;
  list->OnBuildRow = brow_.OnBuildRow;
  ASSERT_TRUE(list->SetBrowseFile(file_, 1, "", ""));
  dialog.resize(400, 500);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_GE(list->VisibleRows(), 12);
  EXPECT_EQ(list->Browser()->Rows().size(), 12u);
}

TEST_F(TqvBrowTest, QuickSearchMovesToTheFirstMatchAtEachKeystroke) {
  ASSERT_TRUE(brow_.SetBrowseFile(file_, 1, "", ""));
  QTest::keyClicks(brow_.SearchField(), "DL");
  EXPECT_EQ(CurrentCall(), "DL1ABC");
  QTest::keyClicks(brow_.SearchField(), "9");
  EXPECT_EQ(CurrentCall(), "DL9AA");
}

TEST_F(TqvBrowTest, ChangingTheSortOrderStaysOnTheRecord) {
  ASSERT_TRUE(brow_.SetBrowseFile(file_, 1, "", ""));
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
  ASSERT_TRUE(brow_.SetBrowseFile(file_, 1, "", ""));
  brow_.Reposition("DF3QQ");
  bool allow = false;
  brow_.OnBefore_Loesch = [&] { return allow; };
  brow_.OnLoesch_Feld = [this] { return GetText(rec_ + 8, 10); };
  brow_.OnDatensatz_Loeschen = [this] { return DeleteCurrentRecord(); };
  QTest::keyClick(brow_.Grid(), Qt::Key_Delete);
  EXPECT_TRUE(dialogs.shown().empty());  // not allowed: nothing is asked
  allow = true;
  dialogs.QueueAnswer(true);
  QTest::keyClick(brow_.Grid(), Qt::Key_Delete);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, " L\xF6schen \"DF3QQ\"");
  EXPECT_EQ(dialogs.shown()[0].caption, "Sicherheitsabfrage");
  EXPECT_EQ(CurrentCall(), "DG1SS");
  EXPECT_EQ(Count(), 11);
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
  ASSERT_TRUE(brow_.SetBrowseFile(file_, 1, "", ""));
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
  brow_.OnDatensatz_Loeschen = [this] { return DeleteCurrentRecord(); };
  QTest::keyClick(brow_.Grid(), Qt::Key_Delete);
  EXPECT_EQ(CurrentCall(), "X4322");  // the next by number
  EXPECT_EQ(Count(), 12 + 5000 - 1);
  SaveScreenshot(&brow_, QStringLiteral("browse_grid_5000"));
}

// A read that fails while the list moves is shown, not turned into a shorter list: errors the
// storage layer reports as fatal through its own message, the others through the grid's.
TEST_F(TqvBrowTest, AStorageErrorWhileMovingIsShown) {
  ScriptedDialogs dialogs;  // the retry question is answered No
  ScopedDialogs scope(&dialogs);
  ASSERT_TRUE(brow_.SetBrowseFile(file_, 1, "", ""));
  ASSERT_TRUE(dialogs.shown().empty());
  // The file set is closed and cannot be reopened: its folder is gone (retry may help).
  ASSERT_TRUE(file_->Close().ok());
  faults_.FailNth(e::FaultOp::kOpen, 1, ENOTDIR);
  QTest::keyClick(brow_.Grid(), Qt::Key_End, Qt::ControlModifier);
  ASSERT_FALSE(dialogs.shown().empty());
  EXPECT_EQ(dialogs.shown().back().kind, ScriptedDialogs::Kind::kInfo);
  EXPECT_EQ(dialogs.shown().back().text, "Fehler beim Lesen der Liste! (Fehler 9900)");
  EXPECT_EQ(brow_.Browser()->LastError(), e::kErrPathNotFound);
  EXPECT_TRUE(storage_.fatal().errors().empty());
  // Once the file set can be opened again, the list works as before, without a message.
  const size_t shown = dialogs.shown().size();
  QTest::keyClick(brow_.Grid(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(CurrentCall(), "DB7UU");
  EXPECT_EQ(dialogs.shown().size(), shown);

  // Stepping past the screen's edge: the failed step is shown as well.
  dialogs.Clear();
  ASSERT_TRUE(file_->Close().ok());
  faults_.FailNth(e::FaultOp::kOpen, 1, ENOTDIR);
  QTest::keyClick(brow_.Grid(), Qt::Key_PageDown);
  ASSERT_FALSE(dialogs.shown().empty());
  EXPECT_EQ(dialogs.shown().back().text, "Fehler beim Lesen der Liste! (Fehler 9900)");
}

TEST_F(TqvBrowTest, AFatalStorageErrorIsShownOnceByTheStorageLayer) {
  ScriptedDialogs dialogs;
  ScopedDialogs scope(&dialogs);
  ASSERT_TRUE(brow_.SetBrowseFile(file_, 1, "", ""));
  ASSERT_TRUE(file_->Close().ok());
  faults_.FailNth(e::FaultOp::kOpen, 1, EIO);
  QTest::keyClick(brow_.Grid(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(brow_.Browser()->LastError(), e::kErrOsOther);
  ASSERT_EQ(storage_.fatal().errors().size(), 1u);
  ASSERT_EQ(dialogs.Texts(), std::vector<std::string>{FatalErrorMessage(e::kErrOsOther)});
}

TEST_F(TqvBrowTest, OneSortEntryIsSelectedAndDisabled) {
  brow_.OnInitSortList = [this] { brow_.AddSortListEntry("Call"); };
  ASSERT_TRUE(brow_.SetBrowseFile(file_, 1, "", ""));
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
