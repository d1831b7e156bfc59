// A journal left behind by another program of the suite is replayed on open and removed; the
// suite's shared-access control file under the same name is left alone.
#include "storage/engine/engine_fixture.h"

namespace korvelant::engine::testing {
namespace {

// Builds journal files as the other programs write them.
class JournalWriter {
 public:
  JournalWriter() : bytes_{0} {}  // byte 0 carries nothing

  // A page before-image of an index with key length `kl`: `page` holds `items` of (ref, key).
  JournalWriter& Page(int16_t index, int32_t page, int kl, int32_t left,
                      const std::vector<std::pair<int32_t, std::string>>& items) {
    size_t n = 6 + items.size() * static_cast<size_t>(kl + 9);
    std::vector<uint8_t> img(n, 0);
    PutU16(img.data(), static_cast<uint16_t>(items.size()));
    PutI32(img.data() + 2, left);
    for (size_t i = 0; i < items.size(); ++i) {
      uint8_t* it = img.data() + 6 + i * static_cast<size_t>(kl + 9);
      PutI32(it, items[i].first);
      it[8] = static_cast<uint8_t>(items[i].second.size());
      std::copy(items[i].second.begin(), items[i].second.end(), it + 9);
    }
    Tag(static_cast<int16_t>(items.size()));
    Tag(index);
    bytes_.insert(bytes_.end(), img.begin() + 4, img.end());
    I32(page);
    I32(left);
    return *this;
  }
  // A header before-image (index 0: the data header's first 21 bytes).
  JournalWriter& Header(int16_t index, const std::vector<uint8_t>& image, int32_t link) {
    Tag(1000);
    Tag(index);
    std::vector<uint8_t> img = image;
    img.resize(28, 0);
    if (index == 0) img[20] = 0;
    bytes_.insert(bytes_.end(), img.begin(), img.end());
    I32(link);
    return *this;
  }
  JournalWriter& End() {
    Tag(2000);
    return *this;
  }
  JournalWriter& Raw(std::vector<uint8_t> b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  void Tag(int16_t v) {
    uint8_t b[2];
    PutI16(b, v);
    bytes_.insert(bytes_.end(), b, b + 2);
  }
  void I32(int32_t v) {
    uint8_t b[4];
    PutI32(b, v);
    bytes_.insert(bytes_.end(), b, b + 4);
  }
  std::vector<uint8_t> bytes_;
};

class Journal : public EngineTest {
 protected:
  // State A: record 1 with key "AAA"; state B adds record 2 with key "BBB". The files are left
  // in state B, and `a_*` hold A's header bytes.
  void SetUp() override {
    EngineTest::SetUp();
    Fileblock* fb = CreateOpen("J", 24, {{5, false}});
    int32_t r = 0;
    ASSERT_EQ(InsertRecord(fb, MakeRecord(24, 1), r), kOk);
    ASSERT_EQ(InsertKey(fb, 1, r, "AAA"), kOk);
    ASSERT_EQ(CloseFileblock(fb), kOk);
    std::vector<uint8_t> dat = ReadFileBytes(Path("J.DAT"));
    std::vector<uint8_t> ix = ReadFileBytes(Path("J.IX"));
    a_data_.assign(dat.begin(), dat.begin() + 21);
    a_key_.assign(ix.begin(), ix.begin() + 28);
    fb = Open("J");
    ASSERT_EQ(InsertRecord(fb, MakeRecord(24, 2), r), kOk);
    ASSERT_EQ(InsertKey(fb, 1, r, "BBB"), kOk);
    ASSERT_EQ(CloseFileblock(fb), kOk);
  }
  std::vector<uint8_t> a_data_, a_key_;
};

TEST_F(Journal, BeforeImagesAreReplayedAndTheJournalRemoved) {
  JournalWriter j;
  j.Page(1, 1, 5, 0, {{1, "AAA"}}).Header(1, a_key_, -2).Header(0, a_data_, -2).End();
  WriteFileBytes(Path("J.DIA"), j.bytes());
  Fileblock* fb = Open("J");
  ASSERT_NE(fb, nullptr);
  EXPECT_FALSE(std::filesystem::exists(Path("J.DIA")));
  EXPECT_EQ(Entries(fb, 1), std::vector<std::string>{"AAA/1"});
  EXPECT_EQ(Header(fb).num_recs, 1);
  EXPECT_EQ(Header(fb, 1).key_count, 1);
  ExpectConsistent(fb);
}

TEST_F(Journal, SlotTakenFromTheFreeChainIsLinkedAgain) {
  // State C: record 2 removed (the chain holds 2); state D: a new record took slot 2.
  Fileblock* fb = Open("J");
  ASSERT_EQ(RemoveKey(fb, 1, 2, "BBB"), kOk);
  ASSERT_EQ(RemoveRecord(fb, 2), kOk);
  ASSERT_EQ(CloseFileblock(fb), kOk);
  std::vector<uint8_t> c_data = ReadFileBytes(Path("J.DAT"));
  c_data.resize(21);
  fb = Open("J");
  int32_t r = 0;
  ASSERT_EQ(InsertRecord(fb, MakeRecord(24, 3), r), kOk);
  ASSERT_EQ(r, 2);
  ASSERT_EQ(CloseFileblock(fb), kOk);
  JournalWriter j;
  j.Header(0, c_data, -1);                   // the operation took slot 2, which held the link -1
  WriteFileBytes(Path("J.DIA"), j.bytes());  // ends at the end of the file, without tag 2000
  fb = Open("J");
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(Header(fb).first_free, 2);
  EXPECT_EQ(Header(fb).number_free, 1);
  EXPECT_EQ(GetI32(&ReadFileBytes(Path("J.DAT"))[2 * 24]), -1);
  ExpectConsistent(fb);
}

TEST_F(Journal, OtherFilesUnderTheJournalNameAreLeftAlone) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // One key: units of (1 + 1) / 8 + 1 = 1 byte after the 3-byte head.
  std::vector<uint8_t> control = {0, 0xD0, 0x07, 0xFF, 0x00, 0x12};
  const Case cases[] = {
      {"resting journal of one byte", {0}},
      {"empty file", {}},
      {"shared-access control file", control},
  };
  for (const Case& c : cases) {
    WriteFileBytes(Path("J.DIA"), c.bytes);
    Fileblock* fb = Open("J");
    ASSERT_NE(fb, nullptr) << c.what;
    EXPECT_EQ(Entries(fb, 1).size(), 2u) << c.what;
    ASSERT_EQ(CloseFileblock(fb), kOk);
    EXPECT_EQ(ReadFileBytes(Path("J.DIA")), c.bytes) << c.what;
  }
}

TEST_F(Journal, UnreadableJournalFailsTheOpen) {
  std::vector<uint8_t> data = ReadFileBytes(Path("J.DAT"));
  std::vector<uint8_t> index = ReadFileBytes(Path("J.IX"));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"unknown tag", JournalWriter().Raw({7, 0}).bytes()},
      {"index number out of range", JournalWriter().Page(2, 1, 5, 0, {{1, "A"}}).bytes()},
      {"page beyond the file", JournalWriter().Page(1, 9, 5, 0, {{1, "A"}}).bytes()},
      {"record cut short", JournalWriter().Raw({0xE8, 0x03, 0, 0, 1}).bytes()},
  };
  for (const Case& c : cases) {
    WriteFileBytes(Path("J.DAT"), data);
    WriteFileBytes(Path("J.IX"), index);
    WriteFileBytes(Path("J.DIA"), c.bytes);
    Fileblock* fb = nullptr;
    EXPECT_EQ(OpenFileblock(Path("J"), false, &fb), kErrReplay) << c.what;
    EXPECT_EQ(fb, nullptr);
    EXPECT_TRUE(std::filesystem::exists(Path("J.DIA"))) << c.what;
  }
  JournalWriter ok;
  ok.Page(1, 1, 5, 0, {{1, "AAA"}});
  WriteFileBytes(Path("J.DIA"), ok.bytes());
  Fileblock* fb = nullptr;
  EXPECT_EQ(OpenFileblock(Path("J"), true, &fb), kErrReplayReadOnly);
}

}  // namespace
}  // namespace korvelant::engine::testing
