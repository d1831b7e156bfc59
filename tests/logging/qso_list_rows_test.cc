/*
 * Tests the QSO list grid: one record becomes a row of ';'-separated cells that matches a heading
 * built from the same QsoGridColumns, and the column widths are stored in the contest record. The
 * tests also cover the sort entries, the list modes with their key ranges, and the band picker. A
 * list order is chosen by ParseQsoListOrder, which turns an order word and an argument into a
 * range on one index or an error text. ForEachInQsoList walks that index inside the range and
 * calls a visitor per record, and RenderQsoList emits the heading first and then one QsoGridRow
 * per visited record. The walks run over an in-memory log and over a real QSO log file.
 */
#include "logging/qso_list_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "logging/qso_log_search.h"
#include "memory_qso_log.h"
#include "storage/fileobjects/file_status.h"
#include "storage/files/qso_log_file.h"
#include "storage_directory.h"

namespace korvelant {
namespace {

// The first of September 2026 as a day number; the helper's result is dereferenced, so the date
// must be valid.
const int32_t kFirstSeptember = *DayNumberOf(2026, 9, 1);
// 45000 seconds after midnight, shown as 12:30.
constexpr int32_t kHalfPastTwelve = 12 * 3600 + 30 * 60;

// A contact of an 'I'-like contest: DOK in extra column 1, report 599 and a serial number sent.
QsoRecord Contact() {
  QsoRecord q = MakeQso("DL1ABC", 'b', "CW", kFirstSeptember, kHalfPastTwelve);
  q.Set(qso::kQsoNo, 12);
  q.WriteReport(QsoReport::kSent, "599001");
  q.WriteReport(QsoReport::kReceived, "599I05");
  // These three fields fill the three extra columns in turn: I05, DL and X2.
  q.Set(qso::kNewMultiMark1, "I05");
  q.Set(qso::kNewMultiMark2, "DL");
  q.Set(qso::kCall2, "X2");
  q.Set(qso::kPoints, 3);
  q.Set(qso::kQslSend, 'Y');
  q.Set(qso::kNameQth, "Hans;Bremen");
  q.Set(qso::kFreqMHz, 3.555f);
  return q;
}

// By default only the first extra column is shown, captioned DOK, with German headings and no
// listener layout.
QsoGridColumns Columns(std::array<std::string, 3> captions = {"DOK", "", ""}, bool swl = false,
                       bool german = true) {
  QsoGridColumns columns;
  columns.listener_log = swl;
  columns.extra_captions = std::move(captions);
  columns.german = german;
  return columns;
}

// ---- Rows and headings ----------------------------------------------------------------------

struct RowCase {
  const char* name;
  void (*change)(QsoRecord&);
  QsoGridColumns columns;
  const char* row;
};

TEST(QsoGridRow, CellsOfContactsAndMarkers) {
  // The number is right-aligned in six characters, and the date shows as dd.mm.yy hh:mm. Sent and
  // received reports are each split after the three-character signal. Points are followed by QSL
  // sent and received. The frequency shows three decimals with a comma. Only extra columns with a
  // caption appear.
  const RowCase cases[] = {
      {"a contact with one extra column", [](QsoRecord&) {}, Columns(),
       "    12;01.09.26 12:30;DL1ABC;80 m CW;599 001 599 I05;I05;3 Y  ;Hans Bremen     3,555"},
      {"all three extra columns", [](QsoRecord&) {}, Columns({"DOK", "DXCC", "Call2"}),
       "    12;01.09.26 12:30;DL1ABC;80 m CW;599 001 599 I05;I05;DL;X2;3 Y  ;Hans Bremen     "
       "3,555"},
      {"only the second extra column", [](QsoRecord&) {}, Columns({"", "DXCC", ""}),
       "    12;01.09.26 12:30;DL1ABC;80 m CW;599 001 599 I05;DL;3 Y  ;Hans Bremen     3,555"},
      {"no date and no time: blanks",
       [](QsoRecord& q) {
         // A date of -1 or a time of 0 blanks the whole fourteen-character date cell, not just one
         // half.
         q.Set(qso::kQsoDate, -1);
         q.Set(qso::kQsoTime, 0);
       },
       Columns({"", "", ""}),
       "    12;              ;DL1ABC;80 m CW;599 001 599 I05;3 Y  ;Hans Bremen     3,555"},
      {"QSL received shown behind a blank, none to send",
       [](QsoRecord& q) {
         q.Set(qso::kQslSend, '\0');
         q.Set(qso::kQslRcvd, 'J');
       },
       Columns({"", "", ""}),
       "    12;01.09.26 12:30;DL1ABC;80 m CW;599 001 599 I05;3   J;Hans Bremen     3,555"},
      {"a blank QSL received mark is not set",
       [](QsoRecord& q) {
         q.Set(qso::kQslSend, 'N');
         q.Set(qso::kQslRcvd, ' ');
         q.Set(qso::kPoints, 10);
       },
       Columns({"", "", ""}),
       "    12;01.09.26 12:30;DL1ABC;80 m CW;599 001 599 I05;10 N  ;Hans Bremen     3,555"},
      {"name without QTH, no frequency, empty reports",
       [](QsoRecord& q) {
         q.Set(qso::kNameQth, "Eva");
         q.Set(qso::kFreqMHz, 0.0f);
         q.WriteReport(QsoReport::kSent, "");
         q.WriteReport(QsoReport::kReceived, "59");
       },
       Columns({"", "", ""}), "    12;01.09.26 12:30;DL1ABC;80 m CW;  59 ;3 Y  ;Eva      0,000"},
      {"a \";\" inside a stored text shows as a blank, never as a cell boundary",
       [](QsoRecord& q) {
         q.Set(qso::kNameQth, "Hans;Bremen;Nord");
         q.Set(qso::kMode, "C;W");
       },
       Columns({"", "", ""}),
       "    12;01.09.26 12:30;DL1ABC;80 m C W;599 001 599 I05;3 Y  ;Hans Bremen Nord     3,555"},
      {"listener log: Call2 before the reports, no name, QTH or frequency",
       [](QsoRecord& q) { q.Set(qso::kCall2, "DK2XY"); }, Columns({"", "", ""}, true),
       "    12;01.09.26 12:30;DL1ABC;80 m CW;DK2XY 599 001 599 I05;3 Y  "},
      {"marked record: '1' in front",
       [](QsoRecord& q) { q.Set(qso::kMarkFlag, static_cast<uint8_t>(1)); }, Columns({"", "", ""}),
       "1    12;01.09.26 12:30;DL1ABC;80 m CW;599 001 599 I05;3 Y  ;Hans Bremen     3,555"},
      {"band-change marker: blank number, the QSY text and nothing else",
       [](QsoRecord& q) { q.Set(qso::kQsyBand, 'k'); }, Columns({"DOK", "DXCC", "Call2"}),
       "      ;01.09.26 12:30;*** QSY 2 m ***"},
      {"marker without date or time",
       [](QsoRecord& q) {
         q.Set(qso::kQsyBand, 'c');
         q.Set(qso::kQsoDate, 0);
         q.Set(qso::kQsoTime, -1);
       },
       Columns(), "      ;              ;*** QSY 40 m ***"},
      {"a blank QSY band is a contact", [](QsoRecord& q) { q.Set(qso::kQsyBand, ' '); },
       Columns({"", "", ""}),
       "    12;01.09.26 12:30;DL1ABC;80 m CW;599 001 599 I05;3 Y  ;Hans Bremen     3,555"},
  };
  for (const RowCase& c : cases) {
    QsoRecord q = Contact();
    c.change(q);
    EXPECT_EQ(QsoGridRow(q, c.columns), c.row) << c.name;
  }
}

// English headings change only "Nr" and "Datum". Captions are cut or padded to six characters
// ("Callmulti" gives "Callmu"), and empty captions drop their column. A listener log puts Call2 in
// the report heading and has no Name QTH column.
TEST(QsoGridHeading, GermanEnglishListenerAndExtraCaptions) {
  EXPECT_EQ(QsoGridHeading(Columns()),
            "Nr ; Datum UTC; Call;Band Mod;RSTsent RSTrcvd;DOK   ;Pkt sQr;Name QTH Freq.");
  EXPECT_EQ(QsoGridHeading(Columns({"DOK", "", ""}, false, false)),
            "No ;  Date UTC; Call;Band Mod;RSTsent RSTrcvd;DOK   ;Pkt sQr;Name QTH Freq.");
  EXPECT_EQ(QsoGridHeading(Columns({"", "Callmulti", "PLZ"})),
            "Nr ; Datum UTC; Call;Band Mod;RSTsent RSTrcvd;Callmu;PLZ   ;Pkt sQr;Name QTH Freq.");
  EXPECT_EQ(QsoGridHeading(Columns({"", "", ""}, true)),
            "Nr ; Datum UTC; Call;Band Mod;Call2   RSTsent2 ;Pkt sQr");
}

// Every row has exactly as many cells as its heading, and never more than the grid's ten.
TEST(QsoGridRow, CellsMatchTheHeading) {
  auto cells = [](const std::string& text) {
    // The cell count is the number of ';' plus one.
    return std::count(text.begin(), text.end(), ';') + 1;
  };
  for (bool swl : {false, true}) {
    for (const auto& captions :
         {std::array<std::string, 3>{"", "", ""}, std::array<std::string, 3>{"DOK", "", "Naval"},
          std::array<std::string, 3>{"DOK", "DXCC", "Call2"}}) {
      const QsoGridColumns columns = Columns(captions, swl);
      QsoRecord q = Contact();
      // Blanks in the name must not split a cell.
      q.Set(qso::kNameQth, "Name with blanks;QTH");
      EXPECT_EQ(cells(QsoGridRow(q, columns)), cells(QsoGridHeading(columns)));
      EXPECT_LE(cells(QsoGridHeading(columns)), 10);
      // QsoGridCellWidths gives one width per cell of the heading.
      EXPECT_EQ(static_cast<long>(QsoGridCellWidths(columns).size()),
                cells(QsoGridHeading(columns)));
    }
  }
}

TEST(QsoGridColumns, TakenFromTheDefinition) {
  ContestDefinition d;
  d.ListenerLog = true;
  d.MultiplierNames = {"DOK", "", "Call2"};
  // The captions come straight from MultiplierNames. German headings follow the argument, not the
  // definition.
  const QsoGridColumns columns = GridColumnsOf(d, false);
  EXPECT_TRUE(columns.listener_log);
  EXPECT_EQ(columns.extra_captions, d.MultiplierNames);
  EXPECT_FALSE(columns.german);
}

// The widths the user gave the columns are kept in the contest record as ten i16 at offset 301;
// the twenty bytes after them are not touched.
TEST(GridColumnWidths, StoredInTheContestRecordAtTheirOffsets) {
  std::array<uint8_t, kContestRecordSize> pattern{};
  // Every byte gets a distinct value from i * 7 + 1, so a stray write anywhere else in the record
  // shows.
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(i * 7 + 1);
  auto record = ContestRecord::FromBytes(pattern);
  ASSERT_TRUE(record);
  GridColumnWidths widths{};
  for (int c = 0; c < contest::kGridColumns; ++c) widths[c] = static_cast<int16_t>(40 + c);
  // 300 needs both bytes; each width is stored low byte first, two bytes each from offset 301, so
  // column 9 lands on 319 and 320.
  widths[9] = 300;
  StoreGridColumnWidths(*record, widths);
  const auto& bytes = record->Bytes();
  EXPECT_EQ(bytes[301], 40);
  EXPECT_EQ(bytes[302], 0);
  EXPECT_EQ(bytes[319], 300 & 0xFF);
  EXPECT_EQ(bytes[320], 300 >> 8);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (i < 301 || i > 320) {
      EXPECT_EQ(bytes[i], pattern[i]) << "byte " << i;
    }
  }
  // Reading the widths back gives exactly what was stored.
  EXPECT_EQ(StoredGridColumnWidths(*record), widths);
  // A record created before any width was saved stores none.
  EXPECT_EQ(StoredGridColumnWidths(ContestRecord{}), GridColumnWidths{});
}

TEST(GridColumnWidths, StoredWidthOnlyForAShownColumnAndWithinReason) {
  struct Case {
    int own;
    int16_t stored;
    int width;
  } cases[] = {
      {96, 0, 96},      // nothing stored
      {96, 150, 150},   // stored
      {0, 150, 0},      // the contest has no such column: hidden whatever is stored
      {96, 7, 96},      // too narrow to grab again
      {96, 8, 8},       // narrow, but still there
      {96, -20, 96},    // not a width
      {96, 4000, 4000}, // wide
      {96, 4001, 96},   // wider than any screen
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GridColumnWidth(c.own, c.stored), c.width) << c.own << " " << c.stored;
  }
}

// ---- Sort entries, modes, band picker -------------------------------------------------------

std::vector<std::string> Captions(const std::vector<QsoSortEntry>& entries) {
  std::vector<std::string> captions;
  for (const QsoSortEntry& e : entries) captions.push_back(e.caption);
  return captions;
}

TEST(QsoGridSortEntries, OrderIndexesAndDistrictEntries) {
  ContestDefinition plain;
  // Per-band entries come first on keys 8 to 10, then the whole-log entries on keys 4, 2, 5 and
  // 18.
  const std::vector<QsoSortEntry> de = QsoGridSortEntries(plain, true);
  EXPECT_EQ(Captions(de),
            (std::vector<std::string>{" Band - Nr", " Band - Call", " Band - DXCC", " alle - Nr",
                                      " alle - Call", " alle - DXCC", " alle - DOK"}));
  std::vector<int> keys;
  for (const QsoSortEntry& e : de) keys.push_back(e.key_number);
  EXPECT_EQ(keys, (std::vector<int>{8, 9, 10, 4, 2, 5, 18}));
  EXPECT_TRUE(de[0].per_band && de[1].per_band && de[2].per_band);
  EXPECT_FALSE(de[3].per_band || de[6].per_band);

  EXPECT_EQ(Captions(QsoGridSortEntries(plain, false)),
            (std::vector<std::string>{" Band - No", " Band - Call", " Band - DXCC", " all - No",
                                      " all - Call", " all - DXCC", " all - DOK"}));

  ContestDefinition area_ldk;
  // Area and LDK multiplier kinds replace the single DOK entry with one entry each; both sort on
  // the same DOK index.
  area_ldk.MultiplierKinds = {Element(MultiplierKind::kArea), Element(MultiplierKind::kLdk)};
  const std::vector<QsoSortEntry> district = QsoGridSortEntries(area_ldk, true);
  ASSERT_EQ(district.size(), 8u);
  EXPECT_EQ(district[6].caption, " alle - Area");
  EXPECT_EQ(district[7].caption, " alle - LDK");
  EXPECT_EQ(district[6].key_number, kQsoKeyDok);
  EXPECT_EQ(district[7].key_number, kQsoKeyDok);
}

TEST(QsoListMode, RangesAndCaptions) {
  const QsoListRange all = QsoListRangeOf(QsoListMode::kAllQsos, "", kNoBand);
  EXPECT_EQ(all.key_number, kQsoKeyQsoNumber);
  // The all-QSOs range starts at QSO number 1, so number 0 lies outside it.
  EXPECT_TRUE(all.Contains(NumberToKey(1)));
  EXPECT_TRUE(all.Contains(NumberToKey(999999999)));
  EXPECT_FALSE(all.Contains(NumberToKey(0)));  // a record without a QSO number is not listed

  const QsoListRange call = QsoListRangeOf(QsoListMode::kCallSearch, "DL1ABC/P", kNoBand);
  EXPECT_EQ(call.key_number, kQsoKeyCallDateTime);
  // The call search drops the portable suffix and pads the base call to fourteen characters as the
  // low key.
  EXPECT_EQ(call.low_key, "DL1ABC        ");

  const QsoListRange band = QsoListRangeOf(QsoListMode::kBandLog, "", 'k');
  EXPECT_EQ(band.key_number, kQsoKeyBandSeqB);
  // The band log key is the band letter followed by the number key, so records of other bands fall
  // outside the range.
  EXPECT_TRUE(band.Contains("k" + NumberToKey(7)));
  EXPECT_FALSE(band.Contains("l" + NumberToKey(1)));
  EXPECT_FALSE(band.Contains("b" + NumberToKey(1)));

  EXPECT_EQ(QsoListCaption(QsoListMode::kAllQsos),
            "QSO - Liste (\xC4ndern mit Eingabetaste oder Doppelklick)");
  EXPECT_EQ(QsoListCaption(QsoListMode::kCallSearch),
            "QSO - Liste (\xC4ndern mit Eingabetaste oder Doppelklick)");
  EXPECT_EQ(QsoListCaption(QsoListMode::kBandLog),
            "Band - Log (\xC4ndern mit Eingabetaste oder Doppelklick)");
}

TEST(BandPicker, ContestBandsWithTheCurrentSelected) {
  ContestDefinition d;
  d.Bands[0] = 'b';
  d.Bands[1] = 'c';
  d.Bands[2] = 'k';
  EXPECT_EQ(BandPickerOf(d, 'c').bands, "bck");
  EXPECT_EQ(BandPickerOf(d, 'c').selected, 1);
  EXPECT_EQ(BandPickerOf(d, 'k').selected, 2);
  // A band the contest does not have selects index 0.
  EXPECT_EQ(BandPickerOf(d, 'a').selected, 0);  // not a band of the contest: the first
}

// ---- Walking the orders ---------------------------------------------------------------------

// A log of contacts on 80 m and 2 m, entered out of date order, with a band-change marker.
class QsoListOrders : public ::testing::Test {
 protected:
  void SetUp() override {
    //          call        band  time   QsoNo BandSeq prefix
    Add("DL1ABC", 'b', 3, 3, 2, "DL");
    Add("OK1XY", 'b', 1, 1, 1, "OK");
    Add("DL1ABC/P", 'k', 2, 2, 1, "DL");
    Add("DL1ABCD", 'k', 5, 5, 2, "DL");
    Add("G4ABC", 'b', 4, 4, 3, "G");
    // The marker has no QSO number and a blank call, and stands on 80 m at 09:00 announcing the
    // change to 2 m.
    QsoRecord marker = MakeQso("", 'b', "", kFirstSeptember, 9 * 3600);
    marker.Set(qso::kQsyBand, 'k');
    log_.Insert(marker);
  }

  void Add(const char* call, char band, int hour, int32_t number, int32_t band_seq,
           const char* prefix) {
    QsoRecord q = MakeQso(call, band, "CW", kFirstSeptember, hour * 3600);
    q.Set(qso::kQsoNo, number);
    q.Set(qso::kBandSeqA, band_seq);
    q.Set(qso::kBandSeqB, band_seq);
    q.Set(qso::kMultiPrefix, prefix);
    log_.Insert(q);
  }

  // The calls (or "QSY" for a marker) of an order, walked through the log.
  std::vector<std::string> Calls(std::string_view order, std::string_view argument = "") {
    // An order that cannot be parsed fails the test and yields an empty list.
    QsoListOrderChoice choice = ParseQsoListOrder(order, argument);
    EXPECT_TRUE(choice.range.has_value()) << order << ": " << choice.error;
    std::vector<std::string> calls;
    if (!choice.range) return calls;
    FileStatus status = ForEachInQsoList(log_, *choice.range, [&](const QsoRecord& q) {
      // Returning true keeps the walk going to the end of the range.
      calls.push_back(q.IsQsyMarker() ? "QSY" : q.Get(qso::kCall));
      return true;
    });
    EXPECT_TRUE(status.ok()) << status.error();
    return calls;
  }

  MemoryQsoLog log_;
};

TEST_F(QsoListOrders, EachOrderWalksItsIndexInsideItsRange) {
  using Calls_ = std::vector<std::string>;
  // "all" walks QSO numbers, which leaves out the marker. "call" also matches DL1ABC/P but not
  // DL1ABCD. The band orders put the marker first with sequence 0 and a blank call. "all-no" walks
  // record numbers, which is entry order. "ALL-CALL" shows that order words ignore case.
  // "all-dxcc" sorts the blank prefix of the marker first.
  EXPECT_EQ(Calls("all"), (Calls_{"OK1XY", "DL1ABC/P", "DL1ABC", "G4ABC", "DL1ABCD"}));
  EXPECT_EQ(Calls("call", "dl1abc"), (Calls_{"DL1ABC/P", "DL1ABC"}));    // date/time order
  EXPECT_EQ(Calls("call", "DL1ABC/P"), (Calls_{"DL1ABC/P", "DL1ABC"}));  // its base call
  EXPECT_EQ(Calls("call", "DL9ZZZ"), Calls_{});
  // The marker stands on its band with band sequence 0 and a blank call.
  EXPECT_EQ(Calls("band", "80m"), (Calls_{"QSY", "OK1XY", "DL1ABC", "G4ABC"}));
  EXPECT_EQ(Calls("band", "k"), (Calls_{"DL1ABC/P", "DL1ABCD"}));
  EXPECT_EQ(Calls("band-no", "b"), (Calls_{"QSY", "OK1XY", "DL1ABC", "G4ABC"}));
  EXPECT_EQ(Calls("band", "160m"), Calls_{});
  EXPECT_EQ(Calls("band-call", "80 m"), (Calls_{"QSY", "DL1ABC", "G4ABC", "OK1XY"}));
  EXPECT_EQ(Calls("band-dxcc", "2m"), (Calls_{"DL1ABC/P", "DL1ABCD"}));
  EXPECT_EQ(Calls("all-no"), (Calls_{"DL1ABC", "OK1XY", "DL1ABC/P", "DL1ABCD", "G4ABC", "QSY"}));
  EXPECT_EQ(Calls("ALL-CALL"), (Calls_{"QSY", "DL1ABC/P", "DL1ABC", "DL1ABCD", "G4ABC", "OK1XY"}));
  EXPECT_EQ(Calls("all-dxcc"), (Calls_{"QSY", "DL1ABC", "DL1ABC/P", "DL1ABCD", "G4ABC", "OK1XY"}));
}

TEST_F(QsoListOrders, WalkStopsAtTheEndOfTheRangeAndWhenAsked) {
  // The band log of 2 m reads its two records and the first key behind them, not the whole log.
  const int before = log_.reads();
  EXPECT_EQ(Calls("band", "k").size(), 2u);
  EXPECT_LE(log_.reads() - before, 3);

  int visited = 0;
  FileStatus status = ForEachInQsoList(log_, *ParseQsoListOrder("all", "").range,
                                       [&](const QsoRecord&) { return ++visited < 2; });
  EXPECT_TRUE(status.ok());
  EXPECT_EQ(visited, 2);
}

TEST_F(QsoListOrders, FailedReadIsReturnedNotAShortList) {
  // Each read of the memory log now fails with a short read.
  log_.FailWith(kErrShortRead);
  std::vector<std::string> lines;
  FileStatus status = RenderQsoList(log_, Columns(), *ParseQsoListOrder("all", "").range,
                                    [&](const std::string& line) { lines.push_back(line); });
  EXPECT_FALSE(status.ok());
  // The heading is emitted before the first read, so a failure leaves only the heading and a
  // failed status.
  EXPECT_EQ(lines.size(), 1u);  // the heading only
}

TEST_F(QsoListOrders, RenderGivesTheHeadingThenTheRows) {
  std::vector<std::string> lines;
  FileStatus status =
      RenderQsoList(log_, Columns({"", "", ""}), *ParseQsoListOrder("all-no", "").range,
                    [&](const std::string& line) { lines.push_back(line); });
  ASSERT_TRUE(status.ok());
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], QsoGridHeading(Columns({"", "", ""})));
  // In entry order the first row is DL1ABC, QSO 3 at 03:00, and the last is the marker with its
  // QSY text.
  EXPECT_EQ(lines[1].substr(0, 28), "     3;01.09.26 03:00;DL1ABC");
  EXPECT_EQ(lines[6], "      ;01.09.26 09:00;*** QSY 2 m ***");
}

TEST(QsoListOrderWords, UnknownOrdersAndMissingArguments) {
  struct Case {
    const char* order;
    const char* argument;
    const char* error;
  };
  const Case cases[] = {
      {"sideways", "", "unknown order: sideways"},
      {"band", "", "missing band"},
      {"band", "7 furlongs", "unknown band: 7 furlongs"},
      {"band-call", "", "missing band"},
      {"call", "  ", "missing call"},
  };
  for (const Case& c : cases) {
    QsoListOrderChoice choice = ParseQsoListOrder(c.order, c.argument);
    EXPECT_FALSE(choice.range.has_value()) << c.order;
    EXPECT_EQ(choice.error, c.error) << c.order;
  }
  // The district words all name index 18.
  for (const char* word : {"all-dok", "all-ldk", "all-area"}) {
    EXPECT_EQ(ParseQsoListOrder(word, "").range->key_number, kQsoKeyDok) << word;
  }
}

// ---- On a real QSO log ----------------------------------------------------------------------

// The orders through the file object of a QSO log in a temporary data directory: the same walk as
// the browse grid's, one record at a time.
class QsoListOrdersOnFile : public testing::QsoLogDirectory {
 protected:
  QsoListOrdersOnFile() : QsoLogDirectory(5) {}
};

TEST_F(QsoListOrdersOnFile, BandLogAndQsoNumbersInOrder) {
  // 100 QSOs alternating between 80 m and 40 m, entered with descending times.
  for (int i = 1; i <= 100; ++i) {
    // Odd i go to 80 m ('b') and even i to 40 m ('c'); band sequence (i + 1) / 2 counts 1 to 50 on
    // each band. Times fall as numbers rise, so time order and number order are reversed.
    const char band = i % 2 ? 'b' : 'c';
    QsoRecord q =
        MakeQso("DL" + std::to_string(i) + "AB", band, "CW", kFirstSeptember, (100 - i) * 60);
    q.Set(qso::kQsoNo, i);
    q.Set(qso::kBandSeqB, (i + 1) / 2);
    InsertQso(q);
  }
  FileObjectQsoLogSearch search(log_);

  std::vector<int32_t> numbers;
  ASSERT_TRUE(
      ForEachInQsoList(search, *ParseQsoListOrder("band", "40m").range, [&](const QsoRecord& q) {
        numbers.push_back(q.Get(qso::kQsoNo));
        return true;
      }).ok());
  ASSERT_EQ(numbers.size(), 50u);
  // Only kBandSeqB is set, and the band log walks that index, so 40 m gives 2, 4, ..., 100.
  for (size_t k = 0; k < numbers.size(); ++k) EXPECT_EQ(numbers[k], 2 * static_cast<int>(k) + 2);

  std::vector<std::string> lines;
  ASSERT_TRUE(RenderQsoList(search, Columns({"", "", ""}), *ParseQsoListOrder("all", "").range,
                            [&](const std::string& line) { lines.push_back(line); })
                  .ok());
  // "all" walks QSO numbers 1 to 100 whatever the times, plus the heading line.
  ASSERT_EQ(lines.size(), 101u);
  EXPECT_EQ(lines[1].substr(0, 6), "     1");
  EXPECT_EQ(lines[100].substr(0, 6), "   100");

  lines.clear();
  ASSERT_TRUE(RenderQsoList(search, Columns({"", "", ""}),
                            *ParseQsoListOrder("call", "DL77AB").range,
                            [&](const std::string& line) { lines.push_back(line); })
                  .ok());
  ASSERT_EQ(lines.size(), 2u);
  // QSO 77 was logged at (100 - 77) minutes, which shows as 00:23.
  EXPECT_EQ(lines[1].substr(0, 29), "    77;01.09.26 00:23;DL77AB;");
}

TEST_F(QsoListOrdersOnFile, EmptyLogListsOnlyTheHeading) {
  FileObjectQsoLogSearch search(log_);
  // Each order on an empty log renders the heading alone with an ok status.
  for (const char* order : {"all", "all-no", "all-call", "all-dok"}) {
    std::vector<std::string> lines;
    ASSERT_TRUE(RenderQsoList(search, Columns(), *ParseQsoListOrder(order, "").range,
                              [&](const std::string& line) { lines.push_back(line); })
                    .ok())
        << order;
    EXPECT_EQ(lines.size(), 1u) << order;
  }
}

}  // namespace
}  // namespace korvelant
