/*
 * Exercises TKBrowser, a windowed view over one index of a file object. The fixture creates a file
 * set with a single key built from the 20 text bytes at offset 8, inserts records, and gives the
 * browser a row builder that reads each record by number and may reject it. Rows() holds the
 * visible lines and Current() the highlighted one, null when there are none. First, Last and
 * Reposition return 0 on success, and Next, Previous and the paging calls return false when they
 * cannot move. The tests cover key ranges, stepping and paging in key order, rejected rows,
 * repositioning, resizing, a moved index cursor and the scroll bar.
 */
#include "storage/browse/k_browser.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "storage/coding.h"
#include "storage/engine/engine.h"
#include "storage/fileobjects/fixture.h"

namespace korvelant {
namespace {

namespace e = engine;

// A file set with one index (key length 6, duplicates allowed) whose records carry their key
// text at offset 8, so that a line can be built from the record. The browser reads it through a
// file object, as the grid does.
std::string TextKey(int key, std::span<const uint8_t> r) {
  // Only key 1 is built; a record shorter than 28 bytes (8 plus 20 text bytes) gives an empty key.
  return key == 1 && r.size() >= 28 ? GetText(r.data() + 8, 20) : std::string();
}

class KBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(storage_.started());
    FileDefinition d;
    d.name = "BROWSE";
    d.record_length = 32;
    d.keys = {{6, true}};
    d.build_key = TextKey;
    d.flush_after_write = false;
    ASSERT_TRUE(CreateFileObject(d, dir_.path(), &file_).ok());
    ASSERT_TRUE(file_->Open().ok());
  }
  void TearDown() override {
    if (file_ != nullptr) (void)ReleaseFileObject(file_);
  }

  void Add(const std::string& key) {
    file_->ClearBuffer();
    PutText(file_->buffer() + 8, 20, key);
    ASSERT_TRUE(file_->InsertCurrent().ok());
  }

  TKBrowser::BuildRowFunc Lines() {
    // Returning false leaves the row out; an empty reject_ keeps every row.
    return [this](int32_t recno, std::string& text) {
      if (!file_->ReadRecordNumber(recno).ok()) return false;
      text = GetText(file_->image().data() + 8, 20);
      return reject_.empty() || text.find(reject_) == std::string::npos;
    };
  }

  static std::vector<std::string> Texts(const TKBrowser& b) {
    std::vector<std::string> t;
    for (const auto& r : b.Rows()) t.push_back(r.text);
    return t;
  }

  TempDir dir_;
  StorageScope storage_{dir_.path()};
  FileObject* file_ = nullptr;
  std::string reject_;
};

TEST_F(KBrowserTest, OneCharacterRangeShowsExactlyTheKeysStartingWithIt) {
  // "H0001" and "J0001" fall outside the "I" range, and "I", being shorter, sorts before "I0001".
  for (const char* k : {"H0001", "I0001", "I0002", "I0003", "J0001", "I"}) Add(k);
  TKBrowser b(file_, 1, "I", "I", Lines());
  b.SetRowCount(10);
  ASSERT_EQ(b.First(), 0);
  EXPECT_EQ(Texts(b), (std::vector<std::string>{"I", "I0001", "I0002", "I0003"}));
  // All four matches fit in 10 rows, so after First the browser already reports being at the end.
  EXPECT_TRUE(b.AtLast());
  ASSERT_EQ(b.Last(), 0);
  EXPECT_EQ(Texts(b), (std::vector<std::string>{"I", "I0001", "I0002", "I0003"}));
  EXPECT_EQ(b.Current()->text, "I0003");
}

TEST_F(KBrowserTest, EmptyRangeGivesEmptyListAndNavigationDoesNothing) {
  Add("A0001");
  // No key starts with "Z", so the range is empty.
  TKBrowser b(file_, 1, "Z", "Z", Lines());
  EXPECT_EQ(b.First(), 0);
  EXPECT_TRUE(b.Rows().empty());
  EXPECT_EQ(b.Current(), nullptr);
  EXPECT_FALSE(b.Next());
  EXPECT_FALSE(b.PreviousPage());
  EXPECT_EQ(b.Last(), 0);
  EXPECT_TRUE(b.Rows().empty());
}

TEST_F(KBrowserTest, StepsAndPagesThroughALargeFileInOrder) {
  const int n = 1000;
  // The records are inserted in descending order, so the ascending texts come from index order,
  // not insertion order.
  for (int i = n - 1; i >= 0; --i) {
    char k[8];
    std::snprintf(k, sizeof k, "%05d", i);
    Add(k);
  }
  TKBrowser b(file_, 1, "", "", Lines());
  b.SetRowCount(7);
  ASSERT_EQ(b.First(), 0);
  int seen = 1;
  std::string last = b.Current()->text;
  while (b.Next()) {
    ASSERT_LT(last, b.Current()->text);
    last = b.Current()->text;
    ++seen;
    ASSERT_LE(static_cast<int>(b.Rows().size()), 7);
  }
  EXPECT_EQ(seen, n);
  EXPECT_EQ(last, "00999");
  int back = 1;
  while (b.Previous()) ++back;
  EXPECT_EQ(back, n);
  EXPECT_EQ(b.Current()->text, "00000");

  int pages = 0;
  while (b.NextPage()) ++pages;
  EXPECT_EQ(b.Rows().back().text, "00999");
  // 1000 = 142 × 7 + 6, so the last page would hold 6 rows; it is filled from above to 7 rows
  // ending at 00999.
  EXPECT_EQ(b.Rows().size(), 7u);  // a short last page is filled from above
  EXPECT_GE(pages, n / 7 - 1);
  while (b.PreviousPage()) {
  }
  EXPECT_EQ(b.Rows().front().text, "00000");
}

TEST_F(KBrowserTest, RejectedRecordsAreLeftOut) {
  for (const char* k : {"A0001", "A0002X", "A0003", "A0004X", "A0005"}) Add(k);
  reject_ = "X";
  TKBrowser b(file_, 1, "A", "A", Lines());
  b.SetRowCount(2);
  ASSERT_EQ(b.First(), 0);
  // With two rows, the rejected A0002X and A0004X are skipped over.
  EXPECT_EQ(Texts(b), (std::vector<std::string>{"A0001", "A0003"}));
  EXPECT_TRUE(b.Next());
  EXPECT_TRUE(b.Next());
  // Two steps move the highlight from A0001 through A0003 to A0005, and the window scrolls so that
  // A0005 is the bottom row.
  EXPECT_EQ(Texts(b), (std::vector<std::string>{"A0003", "A0005"}));
  EXPECT_FALSE(b.Next());
  ASSERT_EQ(b.Last(), 0);
  EXPECT_EQ(Texts(b), (std::vector<std::string>{"A0003", "A0005"}));
}

TEST_F(KBrowserTest, RepositionHighlightsTheFirstKeyNotLess) {
  for (int i = 0; i < 50; ++i) {
    char k[8];
    std::snprintf(k, sizeof k, "K%03d", i * 2);
    Add(k);
  }
  TKBrowser b(file_, 1, "", "", Lines());
  b.SetRowCount(5);
  // The keys are K000 to K098 in steps of 2; K011 falls between K010 and K012, and the first key
  // not less than it is K012.
  ASSERT_EQ(b.Reposition("K011"), 0);
  EXPECT_EQ(b.Current()->text, "K012");
  EXPECT_EQ(b.Rows().size(), 5u);
  ASSERT_EQ(b.Reposition("K097"), 0);  // near the end: the screen is filled from above
  EXPECT_EQ(b.Current()->text, "K098");
  EXPECT_EQ(b.Rows().size(), 5u);
  // K098 is the last key, so the five rows are K090 to K098.
  EXPECT_EQ(b.Rows().front().text, "K090");
  ASSERT_EQ(b.Reposition("Z"), 0);  // after every key: the last record
  EXPECT_EQ(b.Current()->text, "K098");
}

TEST_F(KBrowserTest, ResizingRefillsFromTheTopRowOrKeepsIt) {
  for (int i = 0; i < 20; ++i) {
    char k[8];
    std::snprintf(k, sizeof k, "R%03d", i);
    Add(k);
  }
  TKBrowser b(file_, 1, "", "", Lines());
  b.SetRowCount(4);
  ASSERT_EQ(b.Reposition("R005"), 0);
  // Growing the window keeps R005 as the top row and fills below it; shrinking to 3 keeps it too
  // and cuts rows from the bottom.
  b.SetRowCount(8);
  EXPECT_EQ(b.Rows().front().text, "R005");
  EXPECT_EQ(b.Rows().size(), 8u);
  b.SetRowCount(3);
  EXPECT_EQ(Texts(b), (std::vector<std::string>{"R005", "R006", "R007"}));
}

TEST_F(KBrowserTest, OtherUsersOfTheIndexDoNotDisturbStepping) {
  for (int i = 0; i < 30; ++i) {
    char k[8];
    std::snprintf(k, sizeof k, "C%03d", i);
    Add(k);
  }
  TKBrowser b(file_, 1, "", "", Lines());
  b.SetRowCount(3);
  ASSERT_EQ(b.First(), 0);
  std::vector<std::string> seen{b.Current()->text};
  while (true) {
    int32_t r = 0;
    // Moves the position of key 1 on the same fileblock to C020 between steps; getting all 30 keys
    // in order shows that Next does not depend on that position.
    ASSERT_EQ(e::LocateKey(file_->fileblock(), 1, r, "C020"),
              e::kOk);  // someone else moves the cursor
    if (!b.Next()) break;
    seen.push_back(b.Current()->text);
  }
  ASSERT_EQ(seen.size(), 30u);
  // seen[21] is C021, the key right after the C020 the cursor was moved to.
  EXPECT_EQ(seen[21], "C021");
}

TEST_F(KBrowserTest, ScrollBarMaximumCapsAt247BeyondThreeThousandRecords) {
  for (int i = 0; i < 3001; ++i) {
    char k[8];
    std::snprintf(k, sizeof k, "%05d", i);
    Add(k);
  }
  TKBrowser b(file_, 1, "", "", Lines());
  ASSERT_EQ(b.First(), 0);
  EXPECT_EQ(b.ScrollMaximum(), 247);
  EXPECT_EQ(b.ScrollPosition(), 0);
  ASSERT_EQ(b.Last(), 0);
  // At the last record the scroll position is near the maximum, so the position follows the place
  // in the file.
  EXPECT_GT(b.ScrollPosition(), 200);
}

}  // namespace
}  // namespace korvelant
