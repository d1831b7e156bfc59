/*
 * Builds the text rows, heading and cell widths of the QSO grids from a contest's column settings,
 * and turns list modes, sort-list entries and command-line order words into key ranges over one
 * index of the QSO log. QsoGridRow, QsoGridHeading and QsoGridCellWidths decide the optional cells
 * (the extra columns, and the name/QTH cell that a listener log lacks) by the same tests, so the
 * three must change together or cells and captions fall out of step. ForEachInQsoList walks a
 * range through QsoLogSearch one record at a time, and RenderQsoList uses it to emit the heading
 * followed by one row per record. Column widths kept in the contest record are read and written
 * here, and GridColumnWidth chooses between a stored and a default width.
 */
#include "logging/qso_list_rows.h"

#include <cctype>
#include <initializer_list>

#include "base/date_time.h"
#include "base/language.h"
#include "base/picture.h"
#include "base/text.h"
#include "radio/call_sign.h"
#include "storage/coding.h"
#include "storage/fileobjects/file_status.h"
#include "storage/files/key_encoding.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

constexpr char kCellSeparator = ';';
// Captions are padded or cut to this width, and each extra cell gets one more character than this
// in QsoGridCellWidths.
constexpr int kExtraCaptionWidth = 6;
// Upper key of the all-QSOs range, so that range covers QSO numbers 1 through this value.
constexpr int32_t kHighestQsoNumber = 999999999;

// The extra columns' fields, in column order.
const TextField& ExtraField(int column) {
  // Holds three entries only; callers pass 0..2, the same positions as extra_captions.
  static const TextField* const kFields[3] = {&qso::kNewMultiMark1, &qso::kNewMultiMark2,
                                              &qso::kCall2};
  return *kFields[column];
}

// A stored text as a cell's field: a ";" in it (a QTH written by another program) would split the
// row into one cell too many and shift every cell behind it, so it shows as a blank.
std::string Field(std::string text) {
  // Takes its argument by value so it can replace each separator in place and return the copy.
  for (char& c : text) {
    if (c == kCellSeparator) c = ' ';
  }
  return text;
}

// A blank goes between every two fields, even empty ones, so Join({"80m", ""}) gives "80m " and
// later fields keep their positions.
std::string Join(std::initializer_list<std::string_view> fields) {
  std::string text;
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) text += ' ';
    text += field;
    first = false;
  }
  return text;
}

// A report text as the grid shows it: the signal report, a blank, the rest.
std::string ReportCell(const std::string& report) {
  // Example: "59912" becomes "599 12"; a report of three characters or fewer gets just a trailing
  // blank, and an empty one becomes " ".
  return report.substr(0, 3) + ' ' + (report.size() > 3 ? report.substr(3) : std::string());
}

std::string DateTimeCell(const QsoRecord& q) {
  const int32_t date = q.Get(qso::kQsoDate);
  const int32_t time = q.Get(qso::kQsoTime);
  // The blank fillers have the same widths as "dd.mm.yy" and "hh:mm", so rows without a date or
  // time stay aligned.
  return (date > 0 ? DateText(date, "dd.mm.yy") : std::string(8, ' ')) + ' ' +
         (time > 0 ? TimeText(time, "hh:mm") : std::string(5, ' '));
}

// A mark character that is set: neither NUL nor a blank.
bool IsSet(char mark) {
  return mark != '\0' && mark != ' ';
}

std::string QslCell(const QsoRecord& q) {
  const char send = q.Get(qso::kQslSend);
  const char rcvd = q.Get(qso::kQslRcvd);
  // Only NUL is replaced here; a blank send mark stays a blank, so the marks always take three
  // characters.
  std::string marks(1, send != '\0' ? send : ' ');
  // The received mark follows a blank only when IsSet, so a blank or NUL received mark shows as
  // two blanks.
  marks += IsSet(rcvd) ? std::string{' ', rcvd} : std::string(2, ' ');
  return std::to_string(q.Get(qso::kPoints)) + ' ' + Field(marks);
}

bool HasExtraColumn(const QsoGridColumns& columns, int column) {
  return !columns.extra_captions[column].empty();
}

BandCode BandCodeOfWord(std::string_view text) {
  // A single character that is already a known band code is taken as it is; any other text goes to
  // BandCodeFromText.
  if (text.size() == 1 && FindBand(text[0]) != nullptr) return text[0];
  return BandCodeFromText(text);
}

}  // namespace

QsoGridColumns GridColumnsOf(const ContestDefinition& definition, bool german) {
  QsoGridColumns columns;
  columns.listener_log = definition.ListenerLog;
  columns.extra_captions = definition.MultiplierNames;
  columns.german = german;
  return columns;
}

std::string QsoGridRow(const QsoRecord& q, const QsoGridColumns& columns) {
  // The '1' sits before the first cell and is not a cell of its own.
  std::string row = q.Get(qso::kMarkFlag) == 1 ? "1" : "";
  if (q.IsQsyMarker()) {
    // Six blanks fill the number cell, and the early return leaves out every cell after the QSY
    // text.
    row += std::string(6, ' ') + kCellSeparator + DateTimeCell(q) + kCellSeparator + "*** QSY " +
           BandName(q.Get(qso::kQsyBand)) + " ***";
    return row;
  }
  row += FormatPicture(q.Get(qso::kQsoNo), "######") + kCellSeparator;
  row += DateTimeCell(q) + kCellSeparator;
  row += Field(q.Get(qso::kCall)) + kCellSeparator;
  row += Join({BandName(q.Get(qso::kBand)), Field(q.Get(qso::kMode))}) + kCellSeparator;
  const std::string sent = ReportCell(Field(q.ReadReport(QsoReport::kSent)));
  const std::string rcvd = ReportCell(Field(q.ReadReport(QsoReport::kReceived)));
  // A listener log puts Call2 in front of the two reports in the same cell.
  row +=
      (columns.listener_log ? Join({Field(q.Get(qso::kCall2)), sent, rcvd}) : Join({sent, rcvd})) +
      kCellSeparator;
  // Uses the same HasExtraColumn test as the heading and the widths, so a hidden column drops out
  // of all three alike.
  for (int column = 0; column < 3; ++column) {
    if (HasExtraColumn(columns, column)) row += Field(q.Get(ExtraField(column))) + kCellSeparator;
  }
  row += QslCell(q);
  if (!columns.listener_log) {
    const NameAndQth name_qth = SplitNameQth(q.Get(qso::kNameQth));
    // The name, QTH and frequency share one cell that only a non-listener log has, matching the
    // last heading cell and width.
    row += kCellSeparator + Join({Field(name_qth.name), Field(name_qth.qth),
                                  FormatRealPicture(q.Get(qso::kFreqMHz), "#####,###")});
  }
  return row;
}

std::string QsoGridHeading(const QsoGridColumns& columns) {
  const bool de = columns.german;
  std::string heading = std::string(de ? "Nr " : "No ") + kCellSeparator;
  heading += std::string(de ? " Datum" : "  Date") + " UTC" + kCellSeparator;
  heading += std::string(" Call") + kCellSeparator;
  heading += std::string("Band Mod") + kCellSeparator;
  heading +=
      std::string(columns.listener_log ? "Call2   RSTsent2 " : "RSTsent RSTrcvd") + kCellSeparator;
  for (int column = 0; column < 3; ++column) {
    if (HasExtraColumn(columns, column)) {
      // The caption is padded or cut to kExtraCaptionWidth, so every extra heading cell has the
      // same width whatever the caption's length.
      heading += PadCut(columns.extra_captions[column], kExtraCaptionWidth) + kCellSeparator;
    }
  }
  heading += "Pkt sQr";
  if (!columns.listener_log) heading += std::string(1, kCellSeparator) + "Name QTH Freq.";
  return heading;
}

std::vector<int> QsoGridCellWidths(const QsoGridColumns& columns) {
  // Wide enough for the common values, not for the longest possible one (two reports of 20
  // characters are rare and the column can be widened): number; date and time; call; band and
  // mode; the two reports (a listener log adds Call2); points and QSL marks; name, QTH and
  // frequency.
  std::vector<int> widths = {6, 14, 12, 10, columns.listener_log ? 30 : 22};
  for (int column = 0; column < 3; ++column) {
    // Pushed in the same order as the heading's cells, so index i of the vector is the width of
    // heading cell i.
    if (HasExtraColumn(columns, column)) widths.push_back(kExtraCaptionWidth + 1);
  }
  widths.push_back(8);
  if (!columns.listener_log) widths.push_back(36);
  return widths;
}

GridColumnWidths StoredGridColumnWidths(const ContestRecord& contest) {
  GridColumnWidths widths{};
  for (int c = 0; c < contest::kGridColumns; ++c) {
    // The contest record numbers the width fields from 1, while the array counts from 0.
    widths[static_cast<size_t>(c)] = contest.Get(contest::kGridColumnWidth, c + 1);
  }
  return widths;
}

void StoreGridColumnWidths(ContestRecord& contest, const GridColumnWidths& widths) {
  for (int c = 0; c < contest::kGridColumns; ++c) {
    contest.Set(contest::kGridColumnWidth, c + 1, widths[static_cast<size_t>(c)]);
  }
}

int GridColumnWidth(int own_width, int16_t stored) {
  if (own_width <= 0) return 0;
  // Example: own_width 40 with stored 0 gives 40, stored 120 gives 120, stored 5000 gives 40;
  // own_width 0 gives 0 whatever is stored.
  if (stored < kNarrowestStoredColumn || stored > kWidestStoredColumn) return own_width;
  return stored;
}

bool QsoListRange::Contains(std::string_view key) const {
  if (key < std::string_view(low_key)) return false;
  // Only the key's first high_key.size() characters are compared, so with high "b" a key "b123"
  // passes and "c1" fails; an empty low_key lets every key past the first test.
  return high_key.empty() || key.substr(0, high_key.size()) <= std::string_view(high_key);
}

QsoListRange QsoListRangeOf(QsoListMode mode, std::string_view call, BandCode band) {
  switch (mode) {
    case QsoListMode::kCallSearch: {
      // Index 2 starts with the base call at its full width, so a range of exactly that width
      // takes that call and no call that merely starts with it.
      std::string base = FixedWidth(BaseCall(call), kBaseCallKeyWidth);
      return {kQsoKeyCallDateTime, base, base};
    }
    case QsoListMode::kBandLog:
      // Low and high are the same single band character, so the range takes every key of index 8
      // that starts with that band.
      return {kQsoKeyBandSeqB, std::string(1, band), std::string(1, band)};
    case QsoListMode::kAllQsos:
      break;
  }
  // kAllQsos breaks out of the switch to reach this range.
  return {kQsoKeyQsoNumber, NumberToKey(1), NumberToKey(kHighestQsoNumber)};
}

std::string QsoListCaption(QsoListMode mode) {
  if (mode == QsoListMode::kBandLog) {
    return "Band - Log (\xC4ndern mit Eingabetaste oder Doppelklick)";
  }
  return "QSO - Liste (\xC4ndern mit Eingabetaste oder Doppelklick)";
}

std::vector<QsoSortEntry> QsoGridSortEntries(const ContestDefinition& definition, bool german) {
  std::vector<QsoSortEntry> entries = {
      {german ? " Band - Nr" : " Band - No", kQsoKeyBandSeqB, true},
      {" Band - Call", kQsoKeyBandCallMode, true},
      {" Band - DXCC", kQsoKeyBandMultiPrefix, true},
      {german ? " alle - Nr" : " all - No", kQsoKeyRecordNumber, false},
      {german ? " alle - Call" : " all - Call", kQsoKeyCallDateTime, false},
      {german ? " alle - DXCC" : " all - DXCC", kQsoKeyMultiPrefix, false},
  };
  const std::string all = german ? " alle - " : " all - ";
  if (definition.HasMultiplierKind(MultiplierKind::kArea)) {
    entries.push_back({all + "Area", kQsoKeyDok, false});
  }
  entries.push_back({all + (definition.HasMultiplierKind(MultiplierKind::kLdk) ? "LDK" : "DOK"),
                     kQsoKeyDok, false});
  return entries;
}

QsoListRange QsoSortRangeOf(const QsoSortEntry& entry, BandCode band) {
  // Empty low and high keys start at the index's first key and set no upper limit.
  if (!entry.per_band) return {entry.key_number, "", ""};
  return {entry.key_number, std::string(1, band), std::string(1, band)};
}

BandPickerChoice BandPickerOf(const ContestDefinition& definition, BandCode current) {
  BandPickerChoice choice;
  choice.bands = definition.BandList();
  const size_t at = choice.bands.find(current);
  // A band not found in the list gives npos, which selects the first band.
  choice.selected = at == std::string::npos ? 0 : static_cast<int>(at);
  return choice;
}

FileStatus ForEachInQsoList(QsoLogSearch& log, const QsoListRange& range,
                            const std::function<bool(const QsoRecord&)>& visit) {
  QsoRecord record;
  // The walk starts at the first key at or after low_key; keys past the high limit are found by
  // Contains below.
  FileStatus status = log.ReadAtOrAfter(range.key_number, range.low_key, &record);
  while (status.ok()) {
    // Every index keeps its keys in order, so the first key past the range ends the walk.
    if (!range.Contains(BuildQsoLogKey(range.key_number, record.Bytes()))) return FileStatus::Ok();
    if (!visit(record)) return FileStatus::Ok();
    status = log.ReadNext(range.key_number, &record);
  }
  // Not found means the index ran out or was empty, which ends the walk normally; any other status
  // is passed on.
  return status.not_found() ? FileStatus::Ok() : status;
}

QsoListOrderChoice ParseQsoListOrder(std::string_view order, std::string_view argument) {
  QsoListOrderChoice choice;
  std::string word(order);
  // Only the order word is lowercased, so "ALL" and "all" match alike; the argument keeps its case
  // except for the call.
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  struct Word {
    const char* word;
    int key_number;  // 0: one of the list modes
    bool per_band;
  };
  static const Word kWords[] = {
      {"band-no", kQsoKeyBandSeqB, true},
      {"band-call", kQsoKeyBandCallMode, true},
      {"band-dxcc", kQsoKeyBandMultiPrefix, true},
      {"all-no", kQsoKeyRecordNumber, false},
      {"all-call", kQsoKeyCallDateTime, false},
      {"all-dxcc", kQsoKeyMultiPrefix, false},
      {"all-dok", kQsoKeyDok, false},
      {"all-ldk", kQsoKeyDok, false},
      {"all-area", kQsoKeyDok, false},
  };

  auto band_of = [&](BandCode* band) {
    *band = BandCodeOfWord(argument);
    if (*band != kNoBand) return true;
    // An empty argument and an unrecognised band get different error texts.
    choice.error = argument.empty() ? "missing band" : "unknown band: " + std::string(argument);
    return false;
  };

  BandCode band = kNoBand;
  if (word == "all") {
    choice.range = QsoListRangeOf(QsoListMode::kAllQsos, "", kNoBand);
  } else if (word == "call") {
    if (TrimBlanks(argument).empty()) {
      choice.error = "missing call";
    } else {
      std::string call(TrimBlanks(argument));
      // The call is uppercased before it is reduced to its base call.
      for (char& c : call) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      choice.range = QsoListRangeOf(QsoListMode::kCallSearch, call, kNoBand);
    }
  } else if (word == "band") {
    if (band_of(&band)) choice.range = QsoListRangeOf(QsoListMode::kBandLog, "", band);
  } else {
    for (const Word& w : kWords) {
      if (word != w.word) continue;
      // The caption stays empty because QsoSortRangeOf reads only the key number and per_band.
      const QsoSortEntry entry{"", w.key_number, w.per_band};
      if (!w.per_band) {
        choice.range = QsoSortRangeOf(entry, kNoBand);
      } else if (band_of(&band)) {
        choice.range = QsoSortRangeOf(entry, band);
      }
      // Returns on the first matching word, so the "unknown order" error below is reached only
      // when no word matched.
      return choice;
    }
    choice.error = "unknown order: " + std::string(order);
  }
  return choice;
}

FileStatus RenderQsoList(QsoLogSearch& log, const QsoGridColumns& columns,
                         const QsoListRange& range,
                         const std::function<void(const std::string&)>& line) {
  // The heading is emitted before the walk, so even an empty range or a failed first read still
  // gives one line.
  line(QsoGridHeading(columns));
  return ForEachInQsoList(log, range, [&](const QsoRecord& record) {
    line(QsoGridRow(record, columns));
    // Always true, so every record of the range is rendered.
    return true;
  });
}

}  // namespace korvelant
