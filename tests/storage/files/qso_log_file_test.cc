/*
 * Checks the 27 keys that BuildQsoLogKey derives from a QSO record. A sample record with every
 * keyed field set to a distinct value traces each key once. Focused cases cover base-call
 * extraction, the choice between the two foreign bytes for key 17, the mark flag, the two-byte
 * mode sequence, the DOK join, fixed key lengths on random and short records, and the zero-padded
 * log file names.
 */
#include "storage/files/qso_log_file.h"

#include <gtest/gtest.h>

#include <random>

#include "record_builder.h"

namespace korvelant {
namespace {

using testing::Hex;
using testing::RecordBuilder;
using testing::Unhex;

// A QSO with every keyed field set to a distinct value.
RecordBuilder SampleQso() {
  // The call carries a prefix and a designator so that the base-call keys must strip them down to
  // DL1ABC.
  RecordBuilder r(kQsoRecordLength);
  r.Set(qso::kRecordNo, 17)
      .Set(qso::kCall, "PA/DL1ABC")
      .Set(qso::kLocator, "JO31AB")
      .Set(qso::kQsoDate, 153000)  // 00 02 55 A8
      .Set(qso::kQsoTime, 45296)   // 12:34:56 = 00 00 B0 F0
      .Set(qso::kMode, "CW")
      .Set(qso::kPrefixEdit, "PA")
      .Set(qso::kMultiPrefix, "DL")
      .Set(qso::kMarkFlag, 1)
      .Set(qso::kRegionCode, "NW")
      .Set(qso::kDokHead, "Z12345")
      .Set(qso::kBand, 'b')
      .Set(qso::kBandSeqA, 42)
      .Set(qso::kCall2, "DF0XYZ/QRP")
      .Set(qso::kNewMultiMark1, "JO31")
      .Set(qso::kBandSeqB, 41)
      .Set(qso::kQsoNo, 300)
      .Set(qso::kForeignQsl1, 'X')
      .Set(qso::kForeignQsl2, 'Y')
      .Set(qso::kDokTail, "67")
      .Set(qso::kModeSeq, 7);
  return r;
}

// Shared tail of the call, locator and date-time keys: the big-endian date followed by the
// big-endian time.
const std::string kDateTime = Unhex("00 02 55 A8 00 00 B0 F0");
// Base call padded to 14 characters, as it appears in keys 2, 6 and 9.
const std::string kBaseCall = "DL1ABC        ";

struct KeyCase {
  int key;
  std::string expected;
};

TEST(QsoLogKeys, EveryKeyOfASampleQso) {
  const RecordBuilder qso = SampleQso();
  // Keys starting with "b" lead with the band character. Keys 11, 12 and 24 are descending number
  // keys, 99999999 minus the sequence number, so the highest sequence sorts first.
  const std::vector<KeyCase> cases = {
      {1, kDateTime},
      {2, kBaseCall + kDateTime},
      {3, "JO31AB" + kDateTime},
      {4, Unhex("81 80 80 80 91")},
      {5, "DL    "},
      {6, kBaseCall},
      {7, "1"},
      {8, "b" + Unhex("81 80 80 80 A9")},
      {9, "b" + kBaseCall + "CW    "},
      {10, "bDL    "},
      {11, "b" + Unhex("81 AF D7 C1 D5")},  // 99999999 - 42
      {12, "b" + Unhex("81 AF D7 C1 D6")},  // 99999999 - 41
      {13, Unhex("81 80 80 82 AC")},
      {14, "bX"},
      {15, "bY"},
      {16, "XY"},
      {17, "bX"},
      {18, "Z1234567"},
      {19, "JO31  "},
      {20, "DF0XYZ"},
      {21, "bZ1234567"},
      {22, "bPA    "},
      {23, "bJO31AB"},
      {24, "a" + Unhex("81 AF D7 C1 F8")},  // mode code of CW, 99999999 - 7
      {25, "bNW"},
      {26, "NW"},
      {27, "bDF0XYZ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(BuildQsoLogKey(c.key, qso.span())), Hex(c.expected)) << "key " << c.key;
  }
  // Key numbers outside 1 to 27 give an empty key.
  EXPECT_EQ(BuildQsoLogKey(0, qso.span()), "");
  EXPECT_EQ(BuildQsoLogKey(28, qso.span()), "");
}

TEST(QsoLogKeys, BaseCallKeysIgnoreDesignatorsAndCase) {
  // Lower case, a leading prefix with a slash, and a trailing designator, even an empty one after
  // the slash, all reduce to the same base call.
  for (const char* call : {"DL1ABC", "dl1abc/p", "DL1ABC/", "PA/DL1ABC", "DL1ABC/QRP"}) {
    RecordBuilder qso = SampleQso();
    qso.Set(qso::kCall, call);
    EXPECT_EQ(BuildQsoLogKey(kQsoKeyCall, qso.span()), kBaseCall) << call;
    EXPECT_EQ(BuildQsoLogKey(kQsoKeyCallDateTime, qso.span()), kBaseCall + kDateTime) << call;
  }
}

struct ByteCase {
  const char* name;
  uint8_t at170;
  uint8_t at171;
  std::string key17;
};

TEST(QsoLogKeys, Key17TakesTheSecondForeignByteOnlyWhenTheFirstIsEmpty) {
  // Only a zero first byte counts as empty; a blank first byte is used as it is. A blank second
  // byte is turned into a zero byte.
  const std::vector<ByteCase> cases = {
      {"second when first is 0", 0, 'A', std::string("bA")},
      {"zero when second is blank", 0, ' ', std::string("b\0", 2)},
      {"zero when both are 0", 0, 0, std::string("b\0", 2)},
      {"first when set", 'X', 'A', std::string("bX")},
      {"a blank first byte counts as set", ' ', 'A', std::string("b ")},
  };
  for (const auto& c : cases) {
    RecordBuilder qso = SampleQso();
    qso.Set(qso::kForeignQsl1, c.at170).Set(qso::kForeignQsl2, c.at171);
    EXPECT_EQ(Hex(BuildQsoLogKey(kQsoKeyBandForeignEither, qso.span())), Hex(c.key17)) << c.name;
  }
}

TEST(QsoLogKeys, Key7MarksOnlyFlagValueOne) {
  // Only the value 1 sets the mark; every other byte, including 2 and 255, gives a blank.
  for (auto [flag, key] :
       {std::pair<uint8_t, const char*>{1, "1"}, {0, " "}, {2, " "}, {255, " "}}) {
    RecordBuilder qso = SampleQso();
    qso.Set(qso::kMarkFlag, flag);
    EXPECT_EQ(BuildQsoLogKey(kQsoKeyMark, qso.span()), key) << int(flag);
  }
}

TEST(QsoLogKeys, ModeSequenceKeyReadsOnlyTheTwoByteField) {
  RecordBuilder qso = SampleQso();
  const std::string expected = BuildQsoLogKey(kQsoKeyModeSeqDescending, qso.span());
  // The mode sequence is a two-byte field, so changing byte 215 must leave the key unchanged.
  qso.Byte(215, 0xFF);
  EXPECT_EQ(Hex(BuildQsoLogKey(kQsoKeyModeSeqDescending, qso.span())), Hex(expected));
  // The highest mode sequence number sorts first.
  qso.Set(qso::kModeSeq, 8);
  // 8 is one more than the sample's 7, so its descending key must compare lower.
  EXPECT_LT(BuildQsoLogKey(kQsoKeyModeSeqDescending, qso.span()), expected);
  qso.Set(qso::kModeSeq, 65535);
  EXPECT_EQ(Hex(BuildQsoLogKey(kQsoKeyModeSeqDescending, qso.span())),
            Hex("a" + Unhex("81 AF D3 C2 80")));  // 99999999 - 65535 = 99934464
}

TEST(QsoLogKeys, DokJoinsBothPartsAndPads) {
  RecordBuilder qso = SampleQso();
  // An empty tail leaves just the head padded to 8, with the band in front for the band key.
  qso.Set(qso::kDokHead, "I38").Set(qso::kDokTail, "");
  EXPECT_EQ(BuildQsoLogKey(kQsoKeyDok, qso.span()), "I38     ");
  EXPECT_EQ(BuildQsoLogKey(kQsoKeyBandDok, qso.span()), "bI38     ");
}

// Whatever bytes a record holds (a damaged file being rebuilt), every key fits its index: key 26
// is two bytes in a three-byte index, every other key fills its index exactly.
TEST(QsoLogKeys, KeysOfArbitraryRecordsFitTheirIndexes) {
  const FileDefinition def = QsoLogDefinition(1);
  ASSERT_EQ(def.KeyCount(), kQsoLogKeyCount);
  std::mt19937 rng(216);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> record(kQsoRecordLength);
    for (auto& b : record) b = static_cast<uint8_t>(byte(rng));
    for (int k = 1; k <= kQsoLogKeyCount; ++k) {
      // Key 26, the region, is the only exception: 2 bytes in a 3-byte index.
      const size_t want = k == kQsoKeyRegion ? 2 : def.keys[k - 1].length;
      EXPECT_EQ(def.build_key(k, record).size(), want) << "key " << k;
    }
  }
}

TEST(QsoLogKeys, ShortBufferReadsMissingBytesAsZero) {
  RecordBuilder qso = SampleQso();
  // The record is cut after 150 bytes, so the QSO number reads as 0 and gives the number key of 0.
  // The call, date and time lie within the first 150 bytes and keep their key.
  std::vector<uint8_t> shorter(qso.bytes().begin(), qso.bytes().begin() + 150);
  EXPECT_EQ(BuildQsoLogKey(kQsoKeyQsoNumber, shorter), Unhex("81 80 80 80 80"));
  EXPECT_EQ(BuildQsoLogKey(kQsoKeyCallDateTime, shorter), kBaseCall + kDateTime);
  // Even with no bytes at all, the band plus second call key keeps its 7-byte width.
  EXPECT_EQ(BuildQsoLogKey(kQsoKeyBandCall2, std::span<const uint8_t>()).size(), 7u);
}

TEST(QsoLogFileName, FourDigitsWithLeadingZeros) {
  EXPECT_EQ(QsoLogFileName(12), "KVLK0012");
  EXPECT_EQ(QsoLogFileName(7), "KVLK0007");
  EXPECT_EQ(QsoLogFileName(0), "KVLK0000");
  EXPECT_EQ(QsoLogFileName(9999), "KVLK9999");
  // Larger numbers keep every digit instead of colliding with a smaller contest's log.
  EXPECT_EQ(QsoLogFileName(10012), "KVLK10012");
  // A negative contest number gives no file name, and its definition then has an empty name.
  EXPECT_EQ(QsoLogFileName(-1), "");
  EXPECT_EQ(QsoLogDefinition(12).name, "KVLK0012");
  EXPECT_EQ(QsoLogDefinition(-3).name, "");
}

}  // namespace
}  // namespace korvelant
