// The rows of the QSO grids (the logging window's grid and the QSO list) and the orders in which
// they show a log.
//
// A grid row is one text whose cells are separated by ";" (the browse grid splits it into its ten
// columns); inside a cell the fields are separated by blanks:
//
//   cell  fields                                         heading (German / English)
//   1     QsoNo "######" (blanks for a band change)       "Nr " / "No "
//   2     date "dd.mm.yy", blank, time "hh:mm"           " Datum UTC" / "  Date UTC"
//         (blanks when the value is <= 0)
//   3     Call; for a band-change marker                 " Call"
//         "*** QSY " + band name + " ***" and no more cells
//   4     band name, blank, Mode                         "Band Mod"
//   5     sent report, blank, received report, each as   "RSTsent RSTrcvd"
//         signal report + blank + rest; in a listener    (listener log: "Call2   RSTsent2 ")
//         log Call2, blank, sent report, blank, received
//   6..8  NewMultiMark1, NewMultiMark2, Call2: one cell  the column's caption cut or padded to 6
//         each, only for the extra columns whose caption
//         is not empty
//   9     Points, blank, QslSend (or a blank), then a    "Pkt sQr"
//         blank and QslRcvd when set, else two blanks
//   10    name, blank, QTH, blank, FreqMHz "#####,###"   "Name QTH Freq."
//         (not in a listener log)
//
// A record whose MarkFlag is 1 gets the character '1' in front of its row.
//
// The orders never read the log into memory: a list walks one index of the QSO log from the low
// key of its range, one record at a time, as the browse grid does, so a log of 100,000 QSOs costs
// no more than one screen of rows plus the walk itself.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/contest_definition.h"
#include "config/contest_record.h"
#include "logging/qso_log_search.h"
#include "logging/qso_record.h"
#include "radio/band.h"

namespace korvelant {

// What a grid row and its heading depend on besides the record.
struct QsoGridColumns {
  bool listener_log = false;
  // The captions of the extra columns 1..3 (MultiplierNames); an empty caption hides its column.
  std::array<std::string, 3> extra_captions;
  bool german = true;  // the heading's language
};

// The columns of a contest's grids, the heading in German or English.
QsoGridColumns GridColumnsOf(const ContestDefinition& definition, bool german);

// The row of a stored record (cells separated by ";").
std::string QsoGridRow(const QsoRecord& qso, const QsoGridColumns& columns);

// The column headings of the grid, in the order of the row's cells (cells separated by ";").
std::string QsoGridHeading(const QsoGridColumns& columns);

// The width of each cell of the row in characters, in cell order (as many as the heading has
// cells), wide enough for the common values of its fields.
std::vector<int> QsoGridCellWidths(const QsoGridColumns& columns);

// The widths of the grid's ten columns in pixels as the contest record keeps them, the same set
// for the logging window's grid and its QSO lists; 0 = not stored.
using GridColumnWidths = std::array<int16_t, contest::kGridColumns>;
GridColumnWidths StoredGridColumnWidths(const ContestRecord& contest);
void StoreGridColumnWidths(ContestRecord& contest, const GridColumnWidths& widths);

// The width a grid column is given: 0 (hidden) when the contest has no such column
// (`own_width` 0), else the stored width when one is stored and usable, else `own_width`. A
// stored width too narrow to grab again, or wider than any screen, is not usable.
int GridColumnWidth(int own_width, int16_t stored);
inline constexpr int kNarrowestStoredColumn = 8;
inline constexpr int kWidestStoredColumn = 4000;

// A walk of the QSO log: one index and the range of its keys. A key is inside the range when it
// is not less than `low_key` and, compared over the length of `high_key`, not greater than it (so
// low = high = "b" takes exactly the keys that start with "b"); an empty high key has no upper
// limit. The browse grid takes the same three values.
struct QsoListRange {
  int key_number = 0;
  std::string low_key;
  std::string high_key;

  bool Contains(std::string_view key) const;
};

// The modes of the QSO list (the window "QSO - Liste" of the logging window).
enum class QsoListMode : uint8_t {
  kAllQsos = 0,     // F12: every QSO number 1..999999999 in number order (index 13)
  kCallSearch = 1,  // F4: the QSOs of one base call in date/time order (index 2)
  kBandLog = 2,     // F3: the QSOs of one band in band-sequence order (index 8)
};

// The range of a mode. `call` (mode 1) is reduced to its base call; `band` (mode 2) is a band
// code. The other argument is not used.
QsoListRange QsoListRangeOf(QsoListMode mode, std::string_view call, BandCode band);

// The caption of the list window of a mode.
std::string QsoListCaption(QsoListMode mode);

// One entry of the logging window's sort list: its text, the index it selects and whether the
// range is the current band (otherwise the whole index).
struct QsoSortEntry {
  std::string caption;
  int key_number = 0;
  bool per_band = false;
};

// The sort list of the logging window's grid, in its order: " Band - Nr" (index 8),
// " Band - Call" (9), " Band - DXCC" (10), " alle - Nr" (4), " alle - Call" (2), " alle - DXCC"
// (5), then " alle - Area" when the multiplier kinds contain Area and " alle - DOK" (" alle - LDK"
// when they contain LDK), both index 18; English texts where the words differ.
std::vector<QsoSortEntry> QsoGridSortEntries(const ContestDefinition& definition, bool german);

// The range of a sort entry; `band` is the current band for the per-band entries.
QsoListRange QsoSortRangeOf(const QsoSortEntry& entry, BandCode band);

// The band picker of the band log: the contest's bands in list order and the position of
// `current` among them (0 when it is not one of them).
struct BandPickerChoice {
  std::string bands;  // band codes
  int selected = 0;
};
BandPickerChoice BandPickerOf(const ContestDefinition& definition, BandCode current);

// Calls `visit` with every record of `range` in index order until it returns false, reading one
// record at a time through `log`. `visit` must not read through `log` itself (that would move the
// walk's position). An empty range is no error; a failed read is returned as it is, after the
// records before it were visited.
[[nodiscard]] FileStatus ForEachInQsoList(QsoLogSearch& log, const QsoListRange& range,
                                          const std::function<bool(const QsoRecord&)>& visit);

// The words by which the command line names an order, each with the argument it needs:
//
//   all             the QSO list of all QSOs (QSO number order)
//   call CALL       the call search: the QSOs of CALL's base call, in date/time order
//   band BAND       the band log: the QSOs of one band in band-sequence order
//   band-no BAND    the grid's " Band - Nr" (the same order as "band")
//   band-call BAND  the grid's " Band - Call"
//   band-dxcc BAND  the grid's " Band - DXCC"
//   all-no          the grid's " alle - Nr" (entry order)
//   all-call        the grid's " alle - Call"
//   all-dxcc        the grid's " alle - DXCC"
//   all-dok         the grid's " alle - DOK" (also "all-ldk", "all-area": the same index)
//
// BAND is a band code ("b") or a band as a user writes it ("80m", "80 m", "2m").
struct QsoListOrderChoice {
  std::optional<QsoListRange> range;  // empty when the words name no order
  std::string error;                  // then the reason, e.g. "unknown order: xyz"
};
QsoListOrderChoice ParseQsoListOrder(std::string_view order, std::string_view argument);

// The lines of a list as the grid shows them: the heading, then one row per record of `range`,
// each handed to `line` as soon as it is built. A failed read is returned after the lines before
// it.
[[nodiscard]] FileStatus RenderQsoList(QsoLogSearch& log, const QsoGridColumns& columns,
                                       const QsoListRange& range,
                                       const std::function<void(const std::string&)>& line);

}  // namespace korvelant
