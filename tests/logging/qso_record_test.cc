/*
 * Pins the byte layout of QsoRecord, a buffer of kQsoRecordSize bytes. Each field case names a
 * setter, the field's offset and width, and the exact bytes it must produce. Integers are
 * little-endian, and text is a length byte followed by the characters, cut to capacity. The tests
 * write each field on a zeroed record, and again on a patterned record loaded through FromBytes
 * where no other byte may change; they also read every field from hand-placed bytes and check how
 * reports and DOKs are split across several fields.
 */
#include "logging/qso_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace korvelant {
namespace {

using Bytes = std::vector<uint8_t>;
using Raw = std::array<uint8_t, kQsoRecordSize>;

// Expected bytes of a text field: a length byte, then the characters; Text("DL") gives {2, 'D',
// 'L'}, and the zeros up to capacity come from the zeroed Raw it is put into.
Bytes Text(const std::string& s) {
  Bytes b(s.size() + 1);
  b[0] = static_cast<uint8_t>(s.size());
  for (size_t i = 0; i < s.size(); ++i) b[i + 1] = static_cast<uint8_t>(s[i]);
  return b;
}

// No bounds check, so offset plus bytes.size() must stay within kQsoRecordSize.
void Put(Raw& raw, size_t offset, const Bytes& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) raw[offset + i] = bytes[i];
}

Raw Pattern() {
  Raw p;
  // Neighbouring bytes differ by 11 modulo 256, so a write that strays outside its field is very
  // likely to change a byte the tests compare.
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 11 + 1);
  return p;
}

struct FieldCase {
  const char* name;
  std::function<void(QsoRecord&)> set;
  size_t offset;
  size_t size;  // bytes the field occupies (a text field: capacity + 1)
  // Only the leading bytes of the field; the rest of size must be zero, so a shorter text must
  // clear whatever the record held there before.
  Bytes expected;
};

// Lets gtest print a failing case by its name instead of dumping the std::function.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.name;
}

// Worked layouts: QsoTime 28800 is 0x7080 and is written 80 70 00 00; Call holds 13 bytes
// including the length byte, so DL/PA1234567/P is cut to its first 12 characters; FreqMHz is the
// IEEE float 3.5f, 0x40600000, in little-endian order.
std::vector<FieldCase> FieldCases() {
  return {
      {"RecordNo",
       [](QsoRecord& r) { r.Set(qso::kRecordNo, 0x0A0B0C0D); },
       4,
       4,
       {0x0D, 0x0C, 0x0B, 0x0A}},
      {"Call", [](QsoRecord& r) { r.Set(qso::kCall, "DL1ABC/P"); }, 8, 13, Text("DL1ABC/P")},
      {"CallCutTo12", [](QsoRecord& r) { r.Set(qso::kCall, "DL/PA1234567/P"); }, 8, 13,
       Text("DL/PA1234567")},
      {"Locator", [](QsoRecord& r) { r.Set(qso::kLocator, "JO43AB"); }, 21, 7, Text("JO43AB")},
      {"QsoDate", [](QsoRecord& r) { r.Set(qso::kQsoDate, -1); }, 28, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"QsoTime", [](QsoRecord& r) { r.Set(qso::kQsoTime, 28800); }, 32, 4, {0x80, 0x70, 0, 0}},
      {"Mode", [](QsoRecord& r) { r.Set(qso::kMode, "FSK441"); }, 36, 7, Text("FSK441")},
      {"NewMultiMark2", [](QsoRecord& r) { r.Set(qso::kNewMultiMark2, "26123"); }, 59, 7,
       Text("26123")},
      {"DistanceKm",
       [](QsoRecord& r) { r.Set(qso::kDistanceKm, 1234); },
       66,
       4,
       {0xD2, 0x04, 0, 0}},
      {"PrefixEdit", [](QsoRecord& r) { r.Set(qso::kPrefixEdit, "DL1"); }, 70, 7, Text("DL1")},
      {"MultiPrefix", [](QsoRecord& r) { r.Set(qso::kMultiPrefix, "DL"); }, 77, 7, Text("DL")},
      {"NameQth", [](QsoRecord& r) { r.Set(qso::kNameQth, "Hans;Emden"); }, 84, 31,
       Text("Hans;Emden")},
      {"RegionCode", [](QsoRecord& r) { r.Set(qso::kRegionCode, "26"); }, 116, 3, Text("26")},
      {"Continent", [](QsoRecord& r) { r.Set(qso::kContinent, "EU"); }, 122, 3, Text("EU")},
      {"Band", [](QsoRecord& r) { r.Set(qso::kBand, 'b'); }, 132, 1, {'b'}},
      {"BandSeqA", [](QsoRecord& r) { r.Set(qso::kBandSeqA, 300); }, 133, 4, {0x2C, 0x01, 0, 0}},
      {"Points", [](QsoRecord& r) { r.Set(qso::kPoints, 0xFFFE); }, 137, 2, {0xFE, 0xFF}},
      {"QslRcvd", [](QsoRecord& r) { r.Set(qso::kQslRcvd, 'J'); }, 139, 1, {'J'}},
      {"Call2", [](QsoRecord& r) { r.Set(qso::kCall2, "DA0XYZ"); }, 140, 13, Text("DA0XYZ")},
      {"NewMultiMark1", [](QsoRecord& r) { r.Set(qso::kNewMultiMark1, "I01"); }, 153, 7,
       Text("I01")},
      {"BandSeqB", [](QsoRecord& r) { r.Set(qso::kBandSeqB, 301); }, 160, 4, {0x2D, 0x01, 0, 0}},
      {"QsyBand", [](QsoRecord& r) { r.Set(qso::kQsyBand, 'c'); }, 165, 1, {'c'}},
      {"QsoNo", [](QsoRecord& r) { r.Set(qso::kQsoNo, 100000); }, 166, 4, {0xA0, 0x86, 0x01, 0x00}},
      {"ForeignFlag", [](QsoRecord& r) { r.Set(qso::kForeignFlag, 0); }, 172, 1, {0}},
      {"QslSend", [](QsoRecord& r) { r.Set(qso::kQslSend, 'Y'); }, 193, 1, {'Y'}},
      {"FreqMHz",
       [](QsoRecord& r) { r.Set(qso::kFreqMHz, 3.5f); },
       203,
       4,
       {0x00, 0x00, 0x60, 0x40}},
      {"ModeSeq", [](QsoRecord& r) { r.Set(qso::kModeSeq, 0x1234); }, 213, 2, {0x34, 0x12}},
  };
}

class QsoRecordField : public testing::TestWithParam<FieldCase> {};

TEST_P(QsoRecordField, WritesExactlyItsBytesOnAClearedRecord) {
  const FieldCase& c = GetParam();
  // A default QsoRecord must be all zero bytes, since everything outside the field is compared
  // against zero.
  QsoRecord r;
  c.set(r);
  Raw expected{};
  Put(expected, c.offset, c.expected);
  EXPECT_EQ(r.Bytes(), expected);
}

TEST_P(QsoRecordField, LeavesEveryOtherByteOfAStoredRecordAlone) {
  const FieldCase& c = GetParam();
  const Raw pattern = Pattern();
  auto r = QsoRecord::FromBytes(pattern);
  ASSERT_TRUE(r.has_value());
  c.set(*r);
  for (size_t i = 0; i < kQsoRecordSize; ++i) {
    if (i >= c.offset && i < c.offset + c.size) {
      // Inside the field come the expected bytes first, then zeros for the unused capacity:
      // Text("DL") at 77 fills 77 to 79 and leaves 80 to 83 zero.
      uint8_t want = i - c.offset < c.expected.size() ? c.expected[i - c.offset] : 0;
      EXPECT_EQ(r->Bytes()[i], want) << "field byte at offset " << i;
    } else {
      EXPECT_EQ(r->Bytes()[i], pattern[i]) << "byte at offset " << i << " changed";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layout, QsoRecordField, testing::ValuesIn(FieldCases()),
                         [](const testing::TestParamInfo<FieldCase>& info) {
                           return std::string(info.param.name);
                         });

// Each value is placed by hand at its offset, so reading is checked without relying on the
// setters; kMarkFlag, kSpare119, kPrefixLocked and the two foreign QSL fields have no write case
// and are only checked here.
TEST(QsoRecordRead, ReadsEveryFieldFromItsOffset) {
  Raw raw{};
  Put(raw, 4, {9, 0, 0, 0});
  Put(raw, 8, Text("DL1ABC"));
  Put(raw, 21, Text("JO43"));
  Put(raw, 28, {0xFF, 0xFF, 0xFF, 0xFF});
  Put(raw, 32, {0x80, 0x70, 0, 0});
  Put(raw, 36, Text("SSB"));
  Put(raw, 59, Text("M2"));
  Put(raw, 66, {0x10, 0, 0, 0});
  Put(raw, 70, Text("DL1"));
  Put(raw, 77, Text("DL"));
  Put(raw, 84, Text("Anna;Aurich"));
  Put(raw, 115, {1});
  Put(raw, 116, Text("26"));
  Put(raw, 119, Text("xy"));
  Put(raw, 122, Text("EU"));
  // One contiguous run: Band 'k' at 132, BandSeqA 5 at 133 to 136, Points 12 at 137 to 138 and
  // QslRcvd 'j' at 139.
  Put(raw, 132, {'k', 5, 0, 0, 0, 12, 0, 'j'});
  Put(raw, 140, Text("DA0X"));
  Put(raw, 153, Text("M1"));
  // BandSeqB 6 at 160 to 163, PrefixLocked 1 at 164, QsyBand blank at 165, QsoNo 42 at 166 to 169,
  // then the single bytes 'A', 'B' and 'C' at 170 to 172.
  Put(raw, 160, {6, 0, 0, 0, 1, ' ', 42, 0, 0, 0, 'A', 'B', 'C'});
  Put(raw, 193, {'N'});
  Put(raw, 203, {0x00, 0x00, 0x10, 0x43});  // 144.0f
  Put(raw, 213, {0xFF, 0xFF});
  auto r = QsoRecord::FromBytes(raw);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->Get(qso::kRecordNo), 9);
  EXPECT_EQ(r->Get(qso::kCall), "DL1ABC");
  EXPECT_EQ(r->Get(qso::kLocator), "JO43");
  // Four FF bytes read as -1, so the date is a signed 32-bit value, while the two FF bytes of
  // ModeSeq read as 65535, an unsigned 16-bit value.
  EXPECT_EQ(r->Get(qso::kQsoDate), -1);
  EXPECT_EQ(r->Get(qso::kQsoTime), 28800);
  EXPECT_EQ(r->Get(qso::kMode), "SSB");
  EXPECT_EQ(r->Get(qso::kNewMultiMark2), "M2");
  EXPECT_EQ(r->Get(qso::kDistanceKm), 16);
  EXPECT_EQ(r->Get(qso::kPrefixEdit), "DL1");
  EXPECT_EQ(r->Get(qso::kMultiPrefix), "DL");
  EXPECT_EQ(r->Get(qso::kNameQth), "Anna;Aurich");
  EXPECT_EQ(r->Get(qso::kMarkFlag), 1);
  EXPECT_EQ(r->Get(qso::kRegionCode), "26");
  EXPECT_EQ(r->Get(qso::kSpare119), "xy");
  EXPECT_EQ(r->Get(qso::kContinent), "EU");
  EXPECT_EQ(r->Get(qso::kBand), 'k');
  EXPECT_EQ(r->Get(qso::kBandSeqA), 5);
  EXPECT_EQ(r->Get(qso::kPoints), 12);
  EXPECT_EQ(r->Get(qso::kQslRcvd), 'j');
  EXPECT_EQ(r->Get(qso::kCall2), "DA0X");
  EXPECT_EQ(r->Get(qso::kNewMultiMark1), "M1");
  EXPECT_EQ(r->Get(qso::kBandSeqB), 6);
  EXPECT_EQ(r->Get(qso::kPrefixLocked), 1);
  // A blank QsyBand does not make the record a marker.
  EXPECT_EQ(r->Get(qso::kQsyBand), ' ');
  EXPECT_FALSE(r->IsQsyMarker());
  EXPECT_EQ(r->Get(qso::kQsoNo), 42);
  EXPECT_EQ(r->Get(qso::kForeignQsl1), 'A');
  EXPECT_EQ(r->Get(qso::kForeignQsl2), 'B');
  EXPECT_EQ(r->Get(qso::kForeignFlag), 'C');
  EXPECT_EQ(r->Get(qso::kQslSend), 'N');
  EXPECT_FLOAT_EQ(r->Get(qso::kFreqMHz), 144.0f);
  EXPECT_EQ(r->Get(qso::kModeSeq), 65535);
}

TEST(QsoRecordRead, FromBytesRefusesAnotherLength) {
  // Only a buffer of exactly kQsoRecordSize bytes is accepted; one byte short or one byte over
  // yields no record.
  EXPECT_FALSE(QsoRecord::FromBytes(std::vector<uint8_t>(kQsoRecordSize - 1)).has_value());
  EXPECT_FALSE(QsoRecord::FromBytes(std::vector<uint8_t>(kQsoRecordSize + 1)).has_value());
}

TEST(QsoRecordWrite, FieldsOfTheSiblingProgramSurviveEditingEveryField) {
  // A record written by the sibling program: the bytes this module never sets must come back
  // unchanged after an edit of everything the module does set.
  Raw raw = Pattern();
  auto r = QsoRecord::FromBytes(raw);
  ASSERT_TRUE(r.has_value());
  for (const FieldCase& c : FieldCases()) {
    // ForeignFlag is skipped because its byte, 172, is among those checked below to stay
    // unchanged.
    if (std::string(c.name) != "ForeignFlag") c.set(*r);
  }
  r->WriteReport(QsoReport::kSent, "599001/I01/ABC/XYZ");
  r->WriteReport(QsoReport::kReceived, "59 A01");
  r->WriteDok("I01");
  // These are the bytes that no setter, report write or DOK write here touches: the first four,
  // MarkFlag at 115, Spare119 at 119 to 121, PrefixLocked at 164, the foreign bytes at 170 to 172,
  // and 215 after ModeSeq.
  for (size_t offset : {0, 1, 2, 3, 115, 119, 120, 121, 164, 170, 171, 172, 215}) {
    EXPECT_EQ(r->Bytes()[offset], raw[offset]) << "byte at offset " << offset;
  }
}

struct ReportCase {
  const char* text;
  const char* head;
  const char* mid1;
  const char* mid2;
  const char* tail;
  const char* read_back;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class ReportPieces : public testing::TestWithParam<ReportCase> {};

// A report of up to 20 characters is split into a 9-character head, two 2-character middle pieces
// and a 7-character tail, each a separate text field; sent and received use different offsets
// (head 173 or 183, middles 200 and 210 or 197 and 207, tail 43 or 51).
TEST_P(ReportPieces, SentAndReceivedGoToTheirOwnFourFields) {
  const ReportCase& c = GetParam();
  for (QsoReport which : {QsoReport::kSent, QsoReport::kReceived}) {
    const bool sent = which == QsoReport::kSent;
    QsoRecord r;
    r.WriteReport(which, c.text);
    Raw expected{};
    Put(expected, sent ? 173 : 183, Text(c.head));
    Put(expected, sent ? 200 : 197, Text(c.mid1));
    Put(expected, sent ? 210 : 207, Text(c.mid2));
    Put(expected, sent ? 43 : 51, Text(c.tail));
    EXPECT_EQ(r.Bytes(), expected) << (sent ? "sent" : "received");
    // Reading joins the four pieces again, and the pieces of the other direction stay empty.
    EXPECT_EQ(r.ReadReport(which), c.read_back);
    EXPECT_EQ(r.ReadReport(sent ? QsoReport::kReceived : QsoReport::kSent), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReportPieces,
    testing::Values(ReportCase{"", "", "", "", "", ""},
                    ReportCase{"59 A01", "59 A01", "", "", "", "59 A01"},
                    ReportCase{"599001//B", "599001//B", "", "", "", "599001//B"},
                    ReportCase{"599001/I01", "599001/I0", "1", "", "", "599001/I01"},
                    ReportCase{"59 001/JO43AB", "59 001/JO", "43", "AB", "", "59 001/JO43AB"},
                    ReportCase{"599001/JO43AB/26123", "599001/JO", "43", "AB", "/26123",
                               "599001/JO43AB/26123"},
                    ReportCase{"12345678901234567890", "123456789", "01", "23", "4567890",
                               "12345678901234567890"},
                    // Longer than 20: cut to 20.
                    ReportCase{"123456789012345678901234", "123456789", "01", "23", "4567890",
                               "12345678901234567890"}));

// The second write must clear the middle and tail pieces of the first; otherwise ReadReport would
// join 599 with the old 43, AB and /26123 and return 59943AB/26123.
TEST(ReportPieces, RewritingAShorterReportLeavesNoOldPieces) {
  QsoRecord r;
  r.WriteReport(QsoReport::kSent, "599001/JO43AB/26123");
  r.WriteReport(QsoReport::kSent, "599");
  EXPECT_EQ(r.ReadReport(QsoReport::kSent), "599");
  Raw expected{};
  Put(expected, 173, Text("599"));
  EXPECT_EQ(r.Bytes(), expected);
}

struct DokCase {
  const char* dok;
  const char* head;
  const char* tail;
  const char* read_back;
};

void PrintTo(const DokCase& c, std::ostream* os) {
  *os << '"' << c.dok << '"';
}

class DokPieces : public testing::TestWithParam<DokCase> {};

// 70JAHRE splits into 70JAHR at 125 and E at 194; anything past eight characters is dropped, so
// DARC20251 reads back as DARC2025.
TEST_P(DokPieces, HeadTakesSixCharactersTailTwo) {
  const DokCase& c = GetParam();
  QsoRecord r;
  r.WriteDok(c.dok);
  Raw expected{};
  Put(expected, 125, Text(c.head));
  Put(expected, 194, Text(c.tail));
  EXPECT_EQ(r.Bytes(), expected);
  EXPECT_EQ(r.ReadDok(), c.read_back);
}

INSTANTIATE_TEST_SUITE_P(Texts, DokPieces,
                         testing::Values(DokCase{"", "", "", ""}, DokCase{"I01", "I01", "", "I01"},
                                         DokCase{"SAAR50", "SAAR50", "", "SAAR50"},
                                         DokCase{"70JAHRE", "70JAHR", "E", "70JAHRE"},
                                         DokCase{"DARC2025", "DARC20", "25", "DARC2025"},
                                         DokCase{"DARC20251", "DARC20", "25", "DARC2025"}));

TEST(QsyMarker, OnlyABandCodeMarksTheRecord) {
  for (auto [band, marker] : std::vector<std::pair<char, bool>>{
           {0, false}, {' ', false}, {'b', true}, {'k', true}, {'0', true}}) {
    QsoRecord r;
    // Any code other than zero and a space counts as a marker, including the digit '0'.
    r.Set(qso::kQsyBand, band);
    EXPECT_EQ(r.IsQsyMarker(), marker) << "QsyBand " << static_cast<int>(band);
  }
}

TEST(NameQth, SplitsAtTheFirstSemicolon) {
  // Only the first semicolon splits: later ones stay in the QTH, a missing one leaves the QTH
  // empty, and a leading one leaves the name empty.
  EXPECT_EQ(SplitNameQth("Hans;Emden").name, "Hans");
  EXPECT_EQ(SplitNameQth("Hans;Emden").qth, "Emden");
  EXPECT_EQ(SplitNameQth("Hans;Emden;Ostfriesland").qth, "Emden;Ostfriesland");
  EXPECT_EQ(SplitNameQth("Hans").name, "Hans");
  EXPECT_EQ(SplitNameQth("Hans").qth, "");
  EXPECT_EQ(SplitNameQth(";Emden").name, "");
  EXPECT_EQ(SplitNameQth(";Emden").qth, "Emden");
}

}  // namespace
}  // namespace korvelant
