/*
 * Formats the QSO list, band list and multiplier check list line by line and hands each line to a
 * ListLineWriter, which knows whether it writes to paper or to a file. Column widths come from
 * ComputeListColumns and totals from ComputeListTotals before any line is written. The cell texts
 * come from QsoFieldTexts, so the QSO list and the band list share their cell formats. Each list
 * registers a page-header callback on the writer for later pages. It clears that callback again
 * when it ends or when a storage walk fails, because the callback refers to the list's own locals
 * or writer object.
 */
#include "output/text_lists.h"

#include <algorithm>
#include <array>
#include <set>

#include "base/date_time.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

// Separator for the printed column header; QsoLine joins its cells with a literal blank, so the
// two agree only while this stays a blank.
constexpr char kSep = ' ';
// The width of the QSO list's title; on paper the page number follows it.
constexpr int kTitleWidth = 77;

// The own call with its surrounding blanks removed, as the list headings print it.
std::string OwnListCall(const ExportContext& context) {
  return std::string(TrimBlanks(context.contest.Get(contest::kOwnCall)));
}

// Page suffix for headings: the page number through DigitsText at width 4.
std::string PageSuffix(int page) {
  return "Page :" + DigitsText(page, 4);
}

// Listener logs show the listener id instead of the own call and add the second-call column.
bool IsListener(const ExportContext& context) {
  return context.definition.ListenerLog;
}

// Removes a list's page header when the list ends, also on a storage error: the header refers to
// the list's own state.
class PageHeaderScope {
 public:
  explicit PageHeaderScope(ListLineWriter& out) : out_(out) {}
  // Clears the callback on every exit path, including the early returns after a failed walk.
  ~PageHeaderScope() { out_.SetPageHeader(nullptr); }
  PageHeaderScope(const PageHeaderScope&) = delete;
  PageHeaderScope& operator=(const PageHeaderScope&) = delete;

 private:
  ListLineWriter& out_;
};

}  // namespace

// Types 'I' and 'l' print name and QTH, and 'O' prints the name only; the QSO list header and the
// lines both test this, so the extra column appears in both or in neither.
bool HasNameColumn(char contest_type) {
  return contest_type == 'I' || contest_type == 'l' || contest_type == 'O';
}

std::string NameQthText(const ExportContext& context, const QsoRecord& qso) {
  const char type = context.contest_type();
  if (!HasNameColumn(type)) return "";
  // The stored field holds name and QTH together; SplitNameQth separates them, and each part is
  // trimmed before the emptiness tests below.
  const NameAndQth parts = SplitNameQth(qso.Get(qso::kNameQth));
  const std::string name(TrimBlanks(parts.name));
  const std::string qth(TrimBlanks(parts.qth));
  // Example: name "Hans" and QTH "Berlin" give "Hans/Berlin" for 'I' or 'l' and "Hans" for 'O'; a
  // QTH without a name gives an empty text.
  if (type == 'O') return name;
  // The QTH is written only behind a name.
  if (!name.empty() && !qth.empty()) return name + "/" + qth;
  return name;
}

std::string QsoListColumnHeader(const ExportContext& context, const ListColumns& columns,
                                char separator) {
  const ContestDefinition& d = context.definition;
  const std::string sep(1, separator);
  // The variable cells are padded or cut to the ListColumns widths, which QsoLine also hands to
  // QsoFieldTexts.
  std::string h = "Nr   DATE  " + sep + "UTC " + sep + PadCut("CALL ", columns.call) + sep +
                  "BAND" + sep + "MODE  " + sep;
  if (IsListener(context)) {
    h += PadCut("SENT  ", columns.sent) + sep + "CALL2    " + sep +
         PadCut("SENT2 ", columns.received) + sep;
  } else {
    h += PadCut("SENT  ", columns.sent) + sep + PadCut("RCVD  ", columns.received) + sep;
  }
  // There are at most three extra multiplier columns, each present only when HasExtraColumn says
  // so; QsoLine tests the same condition for each index.
  for (int k = 0; k < 3; ++k) {
    if (HasExtraColumn(d, k)) h += PadCut(d.MultiplierNames[k], columns.extra[k]) + sep;
  }
  // A points column narrower than 3 gets just "P"; otherwise "Pkt" is right-aligned to the column
  // width.
  h += columns.points < 3 ? std::string("P") : PadLeft("Pkt", columns.points);
  const char type = context.contest_type();
  if (type == 'I' || type == 'l') h += " Name/QTH";
  if (type == 'O') h += " Name";
  return h;
}

// ---- QSO list ---------------------------------------------------------------------------------

QsoListWriter::QsoListWriter(const ExportContext& context, const ListColumns& columns,
                             const ListTotals& totals, ListLineWriter& out)
    : context_(context), columns_(columns), totals_(totals), out_(out) {}

std::string QsoListWriter::Title() const {
  std::string title = context_.definition.ContestName + "  -  QSO-Liste     ";
  title +=
      IsListener(context_) ? "SWL : " + context_.listener_id : "CALL: " + OwnListCall(context_);
  // On paper, a title longer than 77 characters is returned uncut so the own call stays whole; any
  // other title is padded or cut to exactly 77.
  if (out_.on_paper() && title.size() > static_cast<size_t>(kTitleWidth)) return title;
  return PadCut(title, kTitleWidth);
}

std::string QsoListWriter::ColumnHeader() const {
  return QsoListColumnHeader(context_, columns_, kSep);
}

// Cell order: the number right-aligned in 4, date, time, call, band, mode, the sent/received pair
// (for listener logs: received, second call, sent), the extra columns, points, then name/QTH.
std::string QsoListWriter::QsoLine(const QsoRecord& qso, int line_number) const {
  const ListFormat f = out_.format();
  std::string line = PadLeft(std::to_string(line_number), 4) + " " + QsoFieldTexts::Date(qso) +
                     " " + QsoFieldTexts::TimeCompact(qso) + " " +
                     QsoFieldTexts::Call(qso, columns_, f) + " " +
                     BandColumn(f, qso.Get(qso::kBand)) + " " + QsoFieldTexts::Mode(qso, f) + " ";
  if (IsListener(context_)) {
    line += QsoFieldTexts::Received(qso, columns_, f) + " " + QsoFieldTexts::SecondCall(qso, f) +
            " " + QsoFieldTexts::Sent(qso, columns_, f) + " ";
  } else {
    line += QsoFieldTexts::Sent(qso, columns_, f) + " " +
            QsoFieldTexts::Received(qso, columns_, f) + " ";
  }
  for (int k = 0; k < 3; ++k) {
    if (HasExtraColumn(context_.definition, k)) {
      line += QsoFieldTexts::Extra(qso, k, columns_, f) + " ";
    }
  }
  line += QsoFieldTexts::Points(qso, columns_, f);
  if (HasNameColumn(context_.contest_type())) line += " " + NameQthText(context_, qso);
  return line;
}

void QsoListWriter::Begin() {
  // The lambda captures this, so the writer must stay alive while the callback is registered;
  // WriteQsoList clears it after the walk.
  auto header = [this](ListLineWriter& out, int page) {
    out.WriteHeadingWithPage(Title(), PageSuffix(page), kTitleWidth);
    out.WriteListLine(" ");
    out.WriteListLine(ColumnHeader());
  };
  // The first page's header is written here directly, and the registered callback repeats it after
  // page breaks.
  header(out_, out_.page());
  out_.SetPageHeader(header);
}

void QsoListWriter::Record(const ListEntry& entry) {
  // Band-change markers produce no line and do not affect the longest line.
  if (entry.marker) return;
  const std::string line = QsoLine(entry.qso, entry.line_number);
  // The widest line seen so far becomes the right margin that End aligns the score lines to.
  longest_line_ = std::max(longest_line_, line.size());
  out_.WriteListLine(line);
}

std::vector<std::string> QsoListWriter::ScoreLines() const {
  const ContestDefinition& d = context_.definition;
  std::vector<std::string> lines;
  // A single total is printed when the contest has no multiplier kinds, scores by summing points,
  // or scores per band; the per-band case prints totals_.score, the others print totals_.points.
  if (d.MultiplierKinds.Empty() || d.ScoreIsPointSum || d.ScorePerBand) {
    lines.push_back(DigitsText(d.ScorePerBand ? totals_.score : totals_.points, 7) + " Punkte");
  } else {
    std::string kinds;
    for (int64_t total : totals_.kind_totals) {
      // Kinds with a zero or negative total are left out of the bracket.
      if (total <= 0) continue;
      if (!kinds.empty()) kinds += " + ";
      kinds += DigitsText(total, 5);
    }
    std::string line = kinds.empty() ? "" : "(" + kinds + ")";
    lines.push_back(line + " x " + DigitsText(totals_.points, 7));
    lines.push_back(" ");
    // Example: 340 points and 17 multipliers give 5780; with fewer than 1 multiplier, the score
    // falls back to the 340 points instead of 0.
    const int64_t score =
        totals_.multipliers < 1 ? totals_.points : totals_.points * totals_.multipliers;
    lines.push_back(DigitsText(score, 7) + " Punkte");
  }
  // Contest type '5' adds one more line with the multiplier count.
  if (context_.contest_type() == '5') {
    lines.push_back(DigitsText(totals_.multipliers, 7) + " PLZ-Bereiche");
  }
  return lines;
}

void QsoListWriter::End() {
  // On paper, if fewer than 4 lines are left on the page, a new page is started before the blank
  // line and the score lines.
  if (out_.on_paper() && out_.LinesLeft() < 4) out_.NewPage();
  out_.WriteListLine(" ");
  for (const std::string& line : ScoreLines()) {
    // Right-aligned under the QSO lines; a score text wider than the longest line stays as it is.
    out_.WriteListLine(line == " " ? line : PadLeft(line, static_cast<int>(longest_line_)));
  }
}

FileStatus WriteQsoList(const ExportContext& context, QsoSource& qsos, ListLineWriter& out) {
  ListColumns columns;
  // Column widths depend on the log and are needed before the first line, so a failure here
  // returns before anything is written.
  if (FileStatus s = ComputeListColumns(context, qsos, &columns); !s.ok()) return s;
  const ListTotals totals = ComputeListTotals(context);
  QsoListWriter writer(context, columns, totals, out);
  writer.Begin();
  FileStatus s = WalkListEntries(qsos, [&](const ListEntry& entry) {
    writer.Record(entry);
    return true;
  });
  // Score lines are written only after a complete walk; a failed walk leaves the list without
  // them.
  if (s.ok()) writer.End();
  // Cleared on both paths, because the header callback points at the local writer, which dies on
  // return.
  out.SetPageHeader(nullptr);
  return s;
}

// ---- Band list --------------------------------------------------------------------------------

namespace {

// Same cell sequence as QsoLine, without line number, band, mode and name/QTH, since the band is
// named in the heading.
std::string BandListLine(const ExportContext& context, const ListColumns& columns,
                         const QsoRecord& qso, ListFormat f) {
  std::string line = QsoFieldTexts::Date(qso) + " " + QsoFieldTexts::TimeCompact(qso) + " " +
                     QsoFieldTexts::Call(qso, columns, f) + " ";
  if (context.definition.ListenerLog) {
    line += QsoFieldTexts::Received(qso, columns, f) + " " + QsoFieldTexts::SecondCall(qso, f) +
            " " + QsoFieldTexts::Sent(qso, columns, f) + " ";
  } else {
    line +=
        QsoFieldTexts::Sent(qso, columns, f) + " " + QsoFieldTexts::Received(qso, columns, f) + " ";
  }
  for (int k = 0; k < 3; ++k) {
    if (HasExtraColumn(context.definition, k)) {
      line += QsoFieldTexts::Extra(qso, k, columns, f) + " ";
    }
  }
  return line + QsoFieldTexts::Points(qso, columns, f);
}

}  // namespace

FileStatus WriteBandList(const ExportContext& context, QsoSource& qsos, ListLineWriter& out) {
  ListColumns columns;
  if (FileStatus s = ComputeListColumns(context, qsos, &columns); !s.ok()) return s;
  const std::string who = IsListener(context) ? context.listener_id : OwnListCall(context);
  for (char band : context.definition.BandList()) {
    const std::string heading = "Band List   " + who + "   " + BandName(band);
    // The lambda copies heading, because each band replaces the callback with its own and the
    // string is rebuilt for each band.
    out.SetPageHeader([heading](ListLineWriter& w, int) {
      w.WriteBoldLine(heading);
      w.WriteListLine(" ");
    });
    // Two blank lines separate this band's block from the previous one; then the heading is
    // written directly for the current page.
    out.WriteListLine(" ");
    out.WriteListLine(" ");
    out.WriteBoldLine(heading);
    out.WriteListLine(" ");
    // Index 8 is the band code followed by the band sequence number: the band's QSOs in order.
    FileStatus s = qsos.WalkFrom(kQsoKeyBandSeqB, std::string(1, band), [&](const QsoRecord& q) {
      // The walk starts at the band's first key and is stopped, by returning false, at the first
      // QSO of another band.
      if (q.Get(qso::kBand) != band) return false;
      if (!q.IsQsyMarker()) out.WriteListLine(BandListLine(context, columns, q, out.format()));
      return true;
    });
    // On a failed walk the header is cleared before returning, as at the normal end.
    if (!s.ok()) {
      out.SetPageHeader(nullptr);
      return s;
    }
  }
  out.SetPageHeader(nullptr);
  return FileStatus::Ok();
}

// ---- Multiplier check list --------------------------------------------------------------------

namespace {

// The DOK, area and LDK kinds share one section of rows, read from the DOK index.
bool HasDistrictKinds(const ContestDefinition& d) {
  return d.MultiplierKinds.Contains(Element(MultiplierKind::kDok)) ||
         d.MultiplierKinds.Contains(Element(MultiplierKind::kArea)) ||
         d.MultiplierKinds.Contains(Element(MultiplierKind::kLdk));
}

// The DXCC and own-prefix kinds share the second section, read from the multiplier-prefix index.
bool HasPrefixKinds(const ContestDefinition& d) {
  return d.MultiplierKinds.Contains(Element(MultiplierKind::kDxcc)) ||
         d.MultiplierKinds.Contains(Element(MultiplierKind::kOwnPrefix));
}

// One row of the check list: the value in 8 characters, then per band of the contest a cell of
// the band column's width with "x" where the value was worked on that band, "." elsewhere.
std::string CheckRow(std::string_view value, const std::string& bands,
                     const std::set<char>& worked) {
  // The value is padded or cut to 8 to match the "Multi   " label, and each cell is 5 wide, like
  // the band labels of the column line.
  std::string row = PadCut(value, 8);
  for (char band : bands) {
    row += worked.count(band) ? "  x  " : "  .  ";
  }
  return row;
}

// Walks index `key_number` and writes one row per distinct value of `value_of` (empty values
// and values `skip` refuses are left out).
FileStatus WriteValueRows(QsoSource& qsos, int key_number, const std::string& bands,
                          const std::function<std::string(const QsoRecord&)>& value_of,
                          const std::function<bool(const QsoRecord&)>& counts,
                          ListLineWriter& out) {
  std::string current;
  std::set<char> worked;
  bool have = false;
  FileStatus s = qsos.Walk(key_number, [&](const QsoRecord& q) {
    if (q.IsQsyMarker() || !counts(q)) return true;
    const std::string value = value_of(q);
    if (value.empty()) return true;
    // A row is written whenever the value differs from the previous counted one, so equal values
    // give a single row only if the index delivers them next to each other. Example: A on 80, A on
    // 40, then B on 80 gives row A with x under 80 and 40, then row B with x under 80.
    if (have && value != current) {
      out.WriteListLine(CheckRow(current, bands, worked));
      worked.clear();
    }
    current = value;
    have = true;
    // The band of every counted QSO with this value is collected; the set ignores repeats.
    worked.insert(q.Get(qso::kBand));
    return true;
  });
  if (!s.ok()) return s;
  // The last value's row is flushed after the walk, and only when at least one QSO counted.
  if (have) out.WriteListLine(CheckRow(current, bands, worked));
  return FileStatus::Ok();
}

}  // namespace

FileStatus WriteMultiCheckList(const ExportContext& context, QsoSource& qsos, ListLineWriter& out) {
  const ContestDefinition& d = context.definition;
  const std::string bands = d.BandList();
  const std::string heading = " Multiplier Check List   " + OwnListCall(context);
  std::string columns = "Multi   ";
  for (char band : bands) columns += PadCut(BandName(band, true), 5);
  // The lambda captures heading and columns by reference; PageHeaderScope is declared after them,
  // so it is destroyed first and clears the callback before those locals go away.
  auto header = [&](ListLineWriter& w, int page) {
    // Only paper headings carry the page suffix.
    w.WriteBoldLine(w.on_paper() ? heading + "   " + PageSuffix(page) : heading);
    w.WriteListLine(" ");
    w.WriteListLine(columns);
  };
  PageHeaderScope scope(out);
  header(out, out.page());
  out.SetPageHeader(header);
  if (HasDistrictKinds(d)) {
    FileStatus s = WriteValueRows(
        qsos, kQsoKeyDok, bands,
        [](const QsoRecord& q) { return std::string(TrimBlanks(q.ReadDok())); },
        [](const QsoRecord&) { return true; }, out);
    if (!s.ok()) return s;
  }
  if (HasPrefixKinds(d)) {
    // "DL" is a multiplier only where the contest counts it; with Europe-only DXCC values, only
    // European contacts count.
    const bool dl_counts = d.MultiplierKinds.Contains(Element(MultiplierKind::kDlCounts));
    const bool europe_only = d.MultiplierKinds.Contains(Element(MultiplierKind::kEuropeOnly));
    // A blank line separates the two sections only when both are written.
    if (HasDistrictKinds(d)) out.WriteListLine(" ");
    FileStatus s = WriteValueRows(
        qsos, kQsoKeyMultiPrefix, bands,
        [](const QsoRecord& q) { return std::string(TrimBlanks(q.Get(qso::kMultiPrefix))); },
        [&](const QsoRecord& q) {
          // Example: a QSO with prefix "DL" is skipped unless kDlCounts is set, and with
          // kEuropeOnly any non-EU QSO is skipped.
          if (!dl_counts && TrimBlanks(q.Get(qso::kMultiPrefix)) == "DL") return false;
          return !europe_only || q.Get(qso::kContinent) == "EU";
        },
        out);
    if (!s.ok()) return s;
  }
  return FileStatus::Ok();
}

}  // namespace korvelant
