/*
 * Checks the fixed byte layout of an evaluation record: a four-byte contest number at offset 4,
 * three arrays of 100 little-endian four-byte values from offset 8, three columns of 100 two-byte
 * values from 1208, and two option bytes at 1808 and 1809. Records come from FromBytes or the
 * default constructor, change through Set and are read back with Get or Bytes. A parameterized
 * suite writes each field into a patterned record and requires that only that field's bytes
 * change.
 */
#include "config/evaluation_record.h"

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

// Fills each byte with i*13+5 cut to eight bits, so neighbouring bytes differ and a stray write
// shows; offset 20, for example, holds 265 mod 256 = 9.
std::array<uint8_t, kEvaluationRecordSize> Pattern() {
  std::array<uint8_t, kEvaluationRecordSize> p;
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 13 + 5);
  return p;
}

// One write to check: the setter to run, the first offset it touches and the bytes expected there,
// least significant first.
struct FieldCase {
  const char* name;
  std::function<void(EvaluationRecord&)> set;
  size_t offset;
  Bytes expected;
};

// Position p of an array sits at its base plus (p - 1) times the element width: EvalQso 100 is 8 +
// 4*99 = 404, and column 3 starts at 1208 + 2*200 = 1608. Negative values are two's complement, so
// -2 in a column is FE FF.
std::vector<FieldCase> FieldCases() {
  return {
      {"ContestNumber",
       [](EvaluationRecord& r) { r.Set(evaluation::kContestNumber, 12); },
       4,
       {12, 0, 0, 0}},
      {"EvalQsoFirst",
       [](EvaluationRecord& r) { r.Set(evaluation::kEvalQso, 1, 0x010203); },
       8,
       {3, 2, 1, 0}},
      {"EvalQsoLast",
       [](EvaluationRecord& r) { r.Set(evaluation::kEvalQso, 100, 9); },
       404,
       {9, 0, 0, 0}},
      {"EvalMultiFirst",
       [](EvaluationRecord& r) { r.Set(evaluation::kEvalMulti, 1, 9); },
       408,
       {9, 0, 0, 0}},
      {"EvalMultiLast",
       [](EvaluationRecord& r) { r.Set(evaluation::kEvalMulti, 100, -1); },
       804,
       {0xFF, 0xFF, 0xFF, 0xFF}},
      {"EvalPointsFirst",
       [](EvaluationRecord& r) { r.Set(evaluation::kEvalPoints, 1, 500); },
       808,
       {0xF4, 0x01, 0, 0}},
      {"EvalPointsLast",
       [](EvaluationRecord& r) { r.Set(evaluation::kEvalPoints, 100, 500); },
       1204,
       {0xF4, 0x01, 0, 0}},
      {"Column1First",
       [](EvaluationRecord& r) { r.Set(evaluation::ColumnMulti(1), 1, 0x0102); },
       1208,
       {2, 1}},
      {"Column1Last",
       [](EvaluationRecord& r) { r.Set(evaluation::ColumnMulti(1), 100, 3); },
       1406,
       {3, 0}},
      {"Column2First",
       [](EvaluationRecord& r) { r.Set(evaluation::ColumnMulti(2), 1, 3); },
       1408,
       {3, 0}},
      {"Column3First",
       [](EvaluationRecord& r) { r.Set(evaluation::ColumnMulti(3), 1, 3); },
       1608,
       {3, 0}},
      {"Column3Last",
       [](EvaluationRecord& r) { r.Set(evaluation::ColumnMulti(3), 100, -2); },
       1806,
       {0xFE, 0xFF}},
      {"RstNotLocked",
       [](EvaluationRecord& r) { r.Set(evaluation::kRstNotLocked, true); },
       1808,
       {255}},
      {"LogUncountedDupes",
       [](EvaluationRecord& r) { r.Set(evaluation::kLogUncountedDupes, true); },
       1809,
       {255}},
  };
}

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.name;
}

class EvaluationRecordField : public testing::TestWithParam<FieldCase> {};

TEST_P(EvaluationRecordField, WritesItsBytesAndNothingElse) {
  const FieldCase& c = GetParam();
  const auto pattern = Pattern();
  auto r = EvaluationRecord::FromBytes(pattern);
  ASSERT_TRUE(r.has_value());
  c.set(*r);
  // Field bytes are checked one by one; outside the field the loop stops at the first changed
  // byte, so a wide stray write reports once.
  for (size_t i = 0; i < kEvaluationRecordSize; ++i) {
    if (i >= c.offset && i < c.offset + c.expected.size()) {
      EXPECT_EQ(r->Bytes()[i], c.expected[i - c.offset]) << "field byte at offset " << i;
    } else if (r->Bytes()[i] != pattern[i]) {
      ADD_FAILURE() << "byte at offset " << i << " changed";
      break;
    }
  }
}

// Test names come from each case's name, so names must stay unique and be valid identifiers.
INSTANTIATE_TEST_SUITE_P(Layout, EvaluationRecordField, testing::ValuesIn(FieldCases()),
                         [](const testing::TestParamInfo<FieldCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(EvaluationRecordRead, ReadsTheArraysAtTheirPositions) {
  std::array<uint8_t, kEvaluationRecordSize> raw{};
  raw[4] = 12;
  raw[8 + 4 * 6] = 42;          // EvalQso 7
  raw[408 + 4 * 99] = 5;        // EvalMulti 100
  raw[808 + 4 * 1] = 0x10;      // EvalPoints 2
  raw[808 + 4 * 1 + 1] = 0x27;  //   = 0x2710 = 10000
  raw[1408 + 2 * 49] = 8;       // EvalColumnMulti column 2, position 50
  raw[1809] = 255;
  auto r = EvaluationRecord::FromBytes(raw);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->Get(evaluation::kContestNumber), 12);
  EXPECT_EQ(r->Get(evaluation::kEvalQso, 7), 42);
  EXPECT_EQ(r->Get(evaluation::kEvalQso, 6), 0);
  EXPECT_EQ(r->Get(evaluation::kEvalMulti, 100), 5);
  EXPECT_EQ(r->Get(evaluation::kEvalPoints, 2), 10000);
  EXPECT_EQ(r->Get(evaluation::ColumnMulti(2), 50), 8);
  EXPECT_EQ(r->Get(evaluation::ColumnMulti(1), 50), 0);
  EXPECT_FALSE(r->Get(evaluation::kRstNotLocked));
  EXPECT_TRUE(r->Get(evaluation::kLogUncountedDupes));
}

// Set with position 0, 101 or a negative one, or with column 0 or 4, changes no byte, and Get at
// such places returns 0.
TEST(EvaluationRecordRead, PositionsAndColumnsOutOfRangeAreIgnored) {
  EvaluationRecord r;
  r.Set(evaluation::kEvalQso, 0, 1);
  r.Set(evaluation::kEvalQso, 101, 1);
  r.Set(evaluation::kEvalMulti, 101, 1);
  r.Set(evaluation::kEvalPoints, -5, 1);
  r.Set(evaluation::ColumnMulti(0), 1, 1);
  r.Set(evaluation::ColumnMulti(4), 1, 1);
  r.Set(evaluation::ColumnMulti(1), 101, 1);
  EXPECT_EQ(r, EvaluationRecord());
  EXPECT_EQ(r.Get(evaluation::kEvalQso, 101), 0);
  EXPECT_EQ(r.Get(evaluation::ColumnMulti(4), 1), 0);
  // FromBytes refuses a 379-byte buffer and returns no record.
  EXPECT_FALSE(EvaluationRecord::FromBytes(std::vector<uint8_t>(379)).has_value());
}

TEST(EvaluationRecordWrite, ClearStatisticsKeepsNumberOptionsAndTail) {
  const auto pattern = Pattern();
  auto r = EvaluationRecord::FromBytes(pattern);
  ASSERT_TRUE(r.has_value());
  r->ClearStatistics();
  for (size_t i = 0; i < kEvaluationRecordSize; ++i) {
    // ClearStatistics must zero offsets 8 through 1807 and keep the contest number, the two option
    // bytes and every later byte.
    uint8_t want = (i >= 8 && i < 1808) ? 0 : pattern[i];
    if (r->Bytes()[i] != want) {
      ADD_FAILURE() << "byte at offset " << i;
      break;
    }
  }
}

}  // namespace
}  // namespace korvelant
