/*
 * Tests the DOK-history parser, storing and finding DOKs in the call-book file, and importing a
 * DOK history text into a data directory. The parser test works on text in memory. The
 * CallBookTest fixture opens the call book on the first Book() call and releases it in TearDown.
 * Tests that run an import first release the file and reset book_ to null, so the next Book() call
 * opens it again and sees what the import wrote.
 */
#include "suite/call_book.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data_fixture.h"
#include "suite/call_book_dok_history.h"
#include "storage/coding.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/suite_files.h"

namespace korvelant {
namespace {

TEST(DokHistory, ReadsCallsAndDoksAndSkipsBadLines) {
  const std::string text =
      "# DOK list\r\n"
      "\r\n"
      "DA0A,N11\r\n"
      "dl7v/dl7vtw , y10\r\n"
      "DA0DOM,\r\n"
      "no comma here\r\n"
      "DL1 ABC,B01\r\n"
      "DL1XYZ,TOOLONGDOK\r\n"
      "DL2XYZ,B-1\r\n"
      ",C01\r\n"
      "DR165TESLA,165NT";
  std::vector<std::string> messages;
  DokHistory h = ParseDokHistory(text, &messages);
  // Only DA0A, the slash pair and DR165TESLA become entries. The call and the DOK are trimmed and
  // upper-cased, as entry 1 shows.
  ASSERT_EQ(h.entries.size(), 3u);
  EXPECT_EQ(h.entries[0].call, "DA0A");
  EXPECT_EQ(h.entries[0].dok, "N11");
  EXPECT_EQ(h.entries[1].call, "DL7V/DL7VTW");
  EXPECT_EQ(h.entries[1].dok, "Y10");
  EXPECT_EQ(h.entries[1].line, 4);
  EXPECT_EQ(h.entries[2].dok, "165NT");
  // "DA0DOM," has a call but an empty DOK. It is counted here rather than becoming an entry or a
  // message.
  EXPECT_EQ(h.without_dok, 1u);
  // Each of the five other rejected lines gives one message, in file order. The comment line and
  // the blank line give none.
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_NE(messages[0].find("line 6"), std::string::npos);
}

class CallBookTest : public DataDirTest {
 protected:
  // Opens the call book only once and caches the handle. If the acquisition fails, the EXPECT
  // records the failure and the caller gets a null pointer.
  FileObject* Book() {
    if (!book_) {
      EXPECT_TRUE(AcquireFile(data(), ModuleFile::kCallBook, &book_).ok());
    }
    return book_;
  }
  void TearDown() override { (void)ReleaseFile(book_); }
  FileObject* book_ = nullptr;
};

TEST_F(CallBookTest, StoreAddsUpdatesAndKeepsTheOtherFields) {
  DokStoreResult result;
  // The call is stored under its base call: the "PA/" prefix and the "/P" suffix are dropped and
  // the rest is upper-cased. The find below shows this.
  ASSERT_TRUE(StoreCallBookDok(Book(), "PA/dl1abc/P", "I01", &result).ok());
  EXPECT_EQ(result, DokStoreResult::kAdded);
  CallBookEntry entry;
  ASSERT_TRUE(FindCallBookEntry(Book(), "DL1ABC", &entry).ok());
  EXPECT_EQ(entry.call, "DL1ABC");
  EXPECT_EQ(entry.dok, "I01");
  // A new entry holds nothing but the call and the DOK.
  std::vector<uint8_t> expected(kCallBookRecordLength, 0);
  PutText(&expected[4], 10, "DL1ABC");
  PutText(&expected[299], 8, "I01");
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Book()->image().begin()));

  // Fields of other programs survive a DOK change.
  Book()->buffer()[200] = 0x5A;
  // Byte 200 and the name stand for data the DOK store does not own. UpdateCurrent writes them
  // into the record before the DOK changes.
  call_book::kName.Write(Book()->work_buffer(), "Hans");
  ASSERT_TRUE(Book()->UpdateCurrent().ok());
  ASSERT_TRUE(StoreCallBookDok(Book(), "DL1ABC", "Z9", &result).ok());
  EXPECT_EQ(result, DokStoreResult::kUpdated);
  // The "/M" suffix is stripped on lookup too, so this finds the same DL1ABC entry.
  ASSERT_TRUE(FindCallBookEntry(Book(), "DL1ABC/M", &entry).ok());
  EXPECT_EQ(entry.dok, "Z9");
  EXPECT_EQ(entry.name, "Hans");
  EXPECT_EQ(Book()->image()[200], 0x5A);
  // Byte 302 lay inside the old three-character DOK. Replacing it with the two-character "Z9" must
  // clear that byte, not keep it.
  EXPECT_EQ(Book()->image()[299 + 3], 0);  // no rest of the longer old DOK
  ASSERT_TRUE(StoreCallBookDok(Book(), "DL1ABC", "Z9", &result).ok());
  EXPECT_EQ(result, DokStoreResult::kUnchanged);

  // A base call longer than 10 characters has no entry.
  EXPECT_EQ(StoreCallBookDok(Book(), "DL1ABCDEFGHI", "A01", &result).error(), kErrMissingName);
  EXPECT_TRUE(FindCallBookEntry(Book(), "DL1ABCDEFGHI", &entry).not_found());
  EXPECT_TRUE(FindCallBookEntry(Book(), "DL2ABC", &entry).not_found());
}

TEST_F(CallBookTest, ImportOfTheRealDokHistory) {
  // This test needs the installed package file, so it is skipped where that file is absent.
  if (!PackageInstalled()) GTEST_SKIP() << "hamradio-files is not installed";
  DokImportReport report;
  ASSERT_TRUE(ImportDokHistory(kDefaultDokHistoryFile, data(), &report)) << report.failure;
  EXPECT_GT(report.added, 3800u);
  EXPECT_EQ(report.updated, 0u);
  EXPECT_GT(report.without_dok, 0u);
  CallBookEntry entry;
  ASSERT_TRUE(FindCallBookEntry(Book(), "DA0A", &entry).ok());
  EXPECT_EQ(entry.dok, "N11");
  ASSERT_TRUE(FindCallBookEntry(Book(), "DL7VTW", &entry).ok());  // from DL7V/DL7VTW
  EXPECT_EQ(entry.dok, "Y10");
  ASSERT_TRUE(FindCallBookEntry(Book(), "DK60HERTEN", &entry).ok());
  EXPECT_EQ(entry.dok, "N20");
  int64_t count = 0;
  ASSERT_TRUE(Book()->CountRecords(&count).ok());
  // Each added call is one record, so the record count equals the number added.
  EXPECT_EQ(count, static_cast<int64_t>(report.added));
  // Releases the handle before the second import. Book() is not used again in this test.
  ASSERT_TRUE(ReleaseFile(book_).ok());
  book_ = nullptr;

  // A second import changes nothing.
  DokImportReport again;
  ASSERT_TRUE(ImportDokHistory(kDefaultDokHistoryFile, data(), &again));
  EXPECT_EQ(again.added, 0u);
  EXPECT_EQ(again.updated, 0u);
  // On the second run every call the first run handled is reported unchanged.
  EXPECT_EQ(again.unchanged, report.added + report.updated + report.unchanged);
  EXPECT_TRUE(CheckOnDisk(File("KVCBUCH")).empty());
}

TEST_F(CallBookTest, ImportUpdatesKnownCallsAndReportsBadLines) {
  DokStoreResult result;
  ASSERT_TRUE(StoreCallBookDok(Book(), "DL1ABC", "OLD", &result).ok());
  ASSERT_TRUE(ReleaseFile(book_).ok());
  book_ = nullptr;
  // The four lines give one update (OLD to I01), one addition, and two skipped lines, each with a
  // message: the over-long call and the line without a comma.
  std::ofstream(File("doks.txt")) << "DL1ABC,I01\nDL2ABC,I02\nDL1ABCDEFGHIJ,I03\nbroken\n";
  DokImportReport report;
  ASSERT_TRUE(ImportDokHistory(File("doks.txt"), data(), &report)) << report.failure;
  EXPECT_EQ(report.added, 1u);
  EXPECT_EQ(report.updated, 1u);
  EXPECT_EQ(report.skipped, 2u);
  EXPECT_EQ(report.messages.size(), 2u);
  CallBookEntry entry;
  ASSERT_TRUE(FindCallBookEntry(Book(), "DL1ABC", &entry).ok());
  EXPECT_EQ(entry.dok, "I01");

  // A file that cannot be opened makes the import return false with the reason in failure.
  EXPECT_FALSE(ImportDokHistory(File("missing.txt"), data(), &report));
  EXPECT_NE(report.failure.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace korvelant
