/*
 * Tests FillFromCallBook, which looks up a worked station in a call book, a call list and a
 * member-number list and writes what it finds into those received report parts whose exchange kind
 * in the contest definition matches the contest type. FakeSource keeps each source in a map and
 * counts call-list reads, so a test can check when the list is consulted. The parameterised cases
 * pair a type character and three exchange kinds with source contents, and they state the report
 * parts and the second call expected afterwards. The last test reads a call-list entry from raw
 * record bytes at fixed offsets.
 */
#include "logging/call_book_fill.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "memory_qso_log.h"
#include "storage/coding.h"
#include "storage/files/suite_files.h"

namespace korvelant {
namespace {

// Sources in memory, keyed by base call; counts the call-list reads.
class FakeSource : public CallBookSource {
 public:
  // Book and list entries are keyed by the base call the station is known by.
  std::map<std::string, CallBookEntry> book;
  std::map<std::string, CallListEntry> list;
  // Member numbers are keyed by the call exactly as worked, suffix included, unlike the other two
  // maps.
  std::map<std::string, std::string> numbers;
  // This is raised on every FindCallList call, whether or not the call is found.
  int list_reads = 0;

  // Each lookup returns a copy of the stored entry, or nullopt when the key is missing.
  std::optional<CallBookEntry> FindCallBook(std::string_view call) override {
    auto it = book.find(std::string(call));
    if (it == book.end()) return std::nullopt;
    return it->second;
  }
  std::optional<CallListEntry> FindCallList(std::string_view call) override {
    ++list_reads;
    auto it = list.find(std::string(call));
    if (it == list.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::string> FindMemberNumber(std::string_view call) override {
    auto it = numbers.find(std::string(call));
    if (it == numbers.end()) return std::nullopt;
    return it->second;
  }
};

// Builds a call-book entry from its four codes, and the codes not passed stay empty strings.
CallBookEntry Book(const char* dok, const char* dig = "", const char* agcw = "",
                   const char* naval = "") {
  CallBookEntry e;
  e.dok = dok;
  e.dig = dig;
  e.agcw = agcw;
  e.naval = naval;
  return e;
}

// Builds the matching call-list entry in the same way, so a case can give the list other values
// than the book.
CallListEntry List(const char* dok, const char* dig = "", const char* agcw = "",
                   const char* naval = "") {
  CallListEntry e;
  e.dok = dok;
  e.dig = dig;
  e.agcw = agcw;
  e.naval = naval;
  return e;
}

// In each case, name becomes the test-name suffix and type is the contest type character. Kinds
// are the exchange kinds of received parts 1 to 3, and book and list hold the source entries,
// nullopt meaning none. Expected holds all four parts afterwards, and call2 the expected
// second-call field.
struct FillCase {
  const char* name;
  char type;
  std::array<int32_t, 3> kinds;
  std::optional<CallBookEntry> book;
  std::optional<CallListEntry> list;
  const char* number;  // call-number list, "" none
  ReportParts expected;
  const char* call2;
};

class FillFromCallBookCases : public testing::TestWithParam<FillCase> {};

// The station is worked as DL1ABC/P; the sources know it by its base call.
TEST_P(FillFromCallBookCases, ReplacesThePartsOfTheKind) {
  const FillCase& c = GetParam();
  FakeSource source;
  // Book and list are stored under the base call while the record carries /P. A case that expects
  // a value from them therefore shows that the lookup uses the base call, while the member number
  // sits under the full call.
  if (c.book) source.book["DL1ABC"] = *c.book;
  if (c.list) source.list["DL1ABC"] = *c.list;
  if (*c.number) source.numbers["DL1ABC/P"] = c.number;
  ContestDefinition definition;
  definition.ReceivedExchangeKinds = c.kinds;
  QsoRecord record = MakeQso("DL1ABC/P");
  // A known second call shows whether the fill overwrote it or left it alone.
  record.Set(qso::kCall2, "OLD");
  // Part 0 is the signal report and is not changed by any case. Parts 1 to 3 start as A, B and C,
  // so each replacement is visible.
  ReportParts received{"599", "A", "B", "C"};
  const ReportParts before = received;

  const bool changed = FillFromCallBook(definition, c.type, source, received, record);

  EXPECT_EQ(received, c.expected);
  // The return value must be true exactly when at least one part changed.
  EXPECT_EQ(changed, !(received == before));
  EXPECT_EQ(record.Get(qso::kCall2), c.call2);
  // The composed report is written into the record only on a change. Otherwise the received report
  // in the record stays empty.
  EXPECT_EQ(record.ReadReport(QsoReport::kReceived), changed ? ComposeReport(received) : "");
}

// Kind 4 fills the DOK for type I, taking the list when the book has none. Kind 8 fills from the
// book's DOK for type H with no fallback to the list. Kind 16 takes DIG for type 7 and AGCW for
// type f. Kind 19 takes the naval number for type i, with MF added when it is all digits, and the
// member number for type k. For DIG and naval, a 0 in the book sends the lookup on to the list.
// Every part whose kind matches is filled.
INSTANTIATE_TEST_SUITE_P(Cases, FillFromCallBookCases,
                         testing::Values(FillCase{"Dok_FromBook",
                                                  'I',
                                                  {4, 0, 0},
                                                  Book("I01"),
                                                  List("Z99"),
                                                  "",
                                                  {"599", "I01", "B", "C"},
                                                  "OLD"},
                                         FillCase{"Dok_BookWithoutDokTakesList",
                                                  'I',
                                                  {4, 0, 0},
                                                  Book(""),
                                                  List("Z99"),
                                                  "",
                                                  {"599", "Z99", "B", "C"},
                                                  "OLD"},
                                         FillCase{"Dok_OnlyList",
                                                  'I',
                                                  {7, 4, 0},
                                                  std::nullopt,
                                                  List("Z99"),
                                                  "",
                                                  {"599", "A", "Z99", "C"},
                                                  "OLD"},
                                         FillCase{"Dok_Nowhere",
                                                  'I',
                                                  {4, 0, 0},
                                                  std::nullopt,
                                                  std::nullopt,
                                                  "",
                                                  {"599", "A", "B", "C"},
                                                  "OLD"},
                                         FillCase{"Dok_EveryPartOfTheKind",
                                                  'I',
                                                  {4, 7, 4},
                                                  Book("I01"),
                                                  std::nullopt,
                                                  "",
                                                  {"599", "I01", "B", "I01"},
                                                  "OLD"},
                                         FillCase{"Area_BookOnly",
                                                  'H',
                                                  {8, 0, 0},
                                                  std::nullopt,
                                                  List("Z99"),
                                                  "",
                                                  {"599", "A", "B", "C"},
                                                  "OLD"},
                                         FillCase{"Area_FromBook",
                                                  'H',
                                                  {8, 0, 0},
                                                  Book("A01HF"),
                                                  std::nullopt,
                                                  "",
                                                  {"599", "A01HF", "B", "C"},
                                                  "OLD"},
                                         FillCase{"Dig_FromBook",
                                                  '7',
                                                  {16, 0, 0},
                                                  Book("", "1234"),
                                                  List("", "999"),
                                                  "",
                                                  {"599", "1234", "B", "C"},
                                                  "1234"},
                                         FillCase{"Dig_ZeroTakesList",
                                                  '7',
                                                  {16, 0, 0},
                                                  Book("", "0"),
                                                  List("", "999"),
                                                  "",
                                                  {"599", "999", "B", "C"},
                                                  "999"},
                                         FillCase{"Dig_ZeroEverywhere",
                                                  '7',
                                                  {16, 0, 0},
                                                  Book("", "0"),
                                                  List("", "0"),
                                                  "",
                                                  {"599", "A", "B", "C"},
                                                  "OLD"},
                                         FillCase{"Dig_OtherTypeNothing",
                                                  'I',
                                                  {16, 0, 0},
                                                  Book("", "1234"),
                                                  std::nullopt,
                                                  "",
                                                  {"599", "A", "B", "C"},
                                                  "OLD"},
                                         FillCase{"Agcw_PartsTwoAndThree",
                                                  'f',
                                                  {16, 16, 0},
                                                  Book("", "", "3456"),
                                                  std::nullopt,
                                                  "",
                                                  {"599", "3456", "3456", "C"},
                                                  "3456"},
                                         FillCase{"Naval_DigitsGetMF",
                                                  'i',
                                                  {19, 0, 0},
                                                  Book("", "", "", "1234"),
                                                  std::nullopt,
                                                  "",
                                                  {"599", "MF1234", "B", "C"},
                                                  "MF1234"},
                                         FillCase{"Naval_WithLetters",
                                                  'i',
                                                  {19, 0, 0},
                                                  Book("", "", "", "X123"),
                                                  std::nullopt,
                                                  "",
                                                  {"599", "X123", "B", "C"},
                                                  "X123"},
                                         FillCase{"Naval_ZeroTakesList",
                                                  'i',
                                                  {19, 0, 0},
                                                  Book("", "", "", "0"),
                                                  List("", "", "", "77"),
                                                  "",
                                                  {"599", "MF77", "B", "C"},
                                                  "MF77"},
                                         FillCase{"Naval_ZeroEverywhere",
                                                  'i',
                                                  {19, 0, 0},
                                                  Book("", "", "", "0"),
                                                  List("", "", "", ""),
                                                  "",
                                                  {"599", "A", "B", "C"},
                                                  "OLD"},
                                         FillCase{"Qcwa_FromNumberList",
                                                  'k',
                                                  {19, 0, 0},
                                                  Book("I01"),
                                                  std::nullopt,
                                                  "4711",
                                                  {"599", "4711", "B", "C"},
                                                  "4711"},
                                         FillCase{"Qcwa_NotInList",
                                                  'k',
                                                  {19, 0, 0},
                                                  Book("I01"),
                                                  std::nullopt,
                                                  "",
                                                  {"599", "A", "B", "C"},
                                                  "OLD"}),
                         [](const testing::TestParamInfo<FillCase>& info) {
                           // The case name becomes the test-name suffix, so each name must be
                           // unique and may hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// With a DOK in the book, the list is never asked, so list_reads stays 0. The parts are joined as
// they stand, so "59 " followed by the filled DOK composes to 59 I01.
TEST(FillFromCallBook, CallListIsReadOnlyWhenTheBookHasNoValue) {
  FakeSource source;
  source.book["DL1ABC"] = Book("I01");
  ContestDefinition definition;
  definition.ReceivedExchangeKinds = {4, 0, 0};
  QsoRecord record = MakeQso("DL1ABC");
  ReportParts received{"59 ", "", "", ""};
  EXPECT_TRUE(FillFromCallBook(definition, 'I', source, received, record));
  EXPECT_EQ(source.list_reads, 0);
  EXPECT_EQ(record.ReadReport(QsoReport::kReceived), "59 I01");
}

// An empty call returns false even though the book holds an entry under the empty key.
TEST(FillFromCallBook, EmptyCallLooksNothingUp) {
  FakeSource source;
  source.book[""] = Book("I01");
  ContestDefinition definition;
  definition.ReceivedExchangeKinds = {4, 0, 0};
  QsoRecord record = MakeQso("");
  ReportParts received{"59 ", "", "", ""};
  EXPECT_FALSE(FillFromCallBook(definition, 'I', source, received, record));
}

// Each field is written with PutText at its own offset and capacity, and ReadCallListEntry must
// read every one back. A span cut to its first 70 bytes yields a default entry with no fields
// filled.
TEST(ReadCallListEntry, FieldsAtTheirOffsets) {
  std::array<uint8_t, kCallListRecordLength> bytes{};
  PutText(bytes.data() + kCallListCallOffset, kCallListCallCapacity, "DL1ABC");
  PutText(bytes.data() + kCallListDigOffset, kCallListDigCapacity, "1234");
  PutText(bytes.data() + kCallListAgcwOffset, kCallListAgcwCapacity, "567");
  PutText(bytes.data() + kCallListNameOffset, kCallListNameCapacity, "Hans");
  PutText(bytes.data() + kCallListNavalOffset, kCallListNavalCapacity, "89");
  PutText(bytes.data() + kCallListDokOffset, kCallListDokCapacity, "I01");
  const CallListEntry e = ReadCallListEntry(bytes);
  EXPECT_EQ(e.call, "DL1ABC");
  EXPECT_EQ(e.dig, "1234");
  EXPECT_EQ(e.agcw, "567");
  EXPECT_EQ(e.name, "Hans");
  EXPECT_EQ(e.naval, "89");
  EXPECT_EQ(e.dok, "I01");
  EXPECT_EQ(ReadCallListEntry(std::span<const uint8_t>(bytes).first(70)), CallListEntry{});
}

}  // namespace
}  // namespace korvelant
