/*
 * Computes what the list writers share: the chosen class, record-by-record walks over the QSO file
 * object, the summary totals and scores, the column widths and the padded or trimmed field texts.
 * Walk and WalkFrom position the file object on an index and hand the first status to Continue,
 * which decodes the work buffer for each record and stops on a false visit, a decode failure or
 * the end of the index. WalkListEntries and ComputeListColumns are built on these walks, and the
 * widths from the column pass feed the field texts, so that pass must run before lines are
 * formatted. ComputeListTotals reads only the stored contest and evaluation records, never the
 * log.
 */
#include "output/list_context.h"

#include <algorithm>

#include "base/date_time.h"
#include "output/text_blocks.h"
#include "storage/fileobjects/file_object.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {

// Zero means no class is chosen; a number the definition does not know, or a class that is not in
// use, also gives nullptr.
const ContestClass* ExportContext::chosen_class() const {
  const int number = contest.Get(contest::kParticipationType);
  if (number == 0) return nullptr;
  const ContestClass* c = definition.Class(number);
  return c != nullptr && c->InUse() ? c : nullptr;
}

// ---- Walks ------------------------------------------------------------------------------------

FileStatus FileObjectQsoSource::Continue(FileStatus s, int key_number, const Visit& visit) {
  // After each accepted record the loop reads the next key of the same index; any status that is
  // not ok ends the loop and is judged below.
  for (; s.ok(); s = log_->ReadNext(key_number)) {
    // Only the first kQsoRecordSize bytes of the work buffer are decoded; a record that fails to
    // decode ends the whole walk with kErrRecordLengthDiffers instead of being skipped.
    const auto record = QsoRecord::FromBytes(log_->work_buffer().first(kQsoRecordSize));
    if (!record) return FileStatus(kErrRecordLengthDiffers);
    // A visit returning false is an early stop and is reported as ok, not as an error.
    if (!visit(*record)) return FileStatus::Ok();
  }
  // Running off the end of the index (or an empty one) is the normal end of a walk.
  return s.not_found() ? FileStatus::Ok() : s;
}

FileStatus FileObjectQsoSource::Walk(int key_number, const Visit& visit) {
  // On an empty index ReadFirst gives a not-found status, which Continue turns into ok without
  // calling the visit.
  return Continue(log_->ReadFirst(key_number), key_number, visit);
}

FileStatus FileObjectQsoSource::WalkFrom(int key_number, std::string_view from_key,
                                         const Visit& visit) {
  return Continue(log_->ReadAtOrAfter(key_number, from_key), key_number, visit);
}

FileStatus WalkListEntries(QsoSource& source, const std::function<bool(const ListEntry&)>& visit) {
  // The counter lives outside the lambda for the whole walk and is raised before each visit,
  // markers included, so the first record gets 1 and a marker uses up a number.
  int line_number = 0;
  return source.Walk(kQsoKeyRecordNumber, [&](const QsoRecord& qso) {
    ++line_number;
    return visit(ListEntry{qso, line_number, qso.IsQsyMarker()});
  });
}

// ---- Totals and columns -----------------------------------------------------------------------

ListTotals ComputeListTotals(const ExportContext& context) {
  const ContestRecord& c = context.contest;
  const EvaluationRecord& e = context.evaluation;
  const ContestDefinition& d = context.definition;
  ListTotals t;
  // The per-band pairs (multipliers, points) of the stored summary, for the per-band rule.
  int64_t per_band_rule = 0;
  // With the evaluation record the totals add up band positions 1..kEvaluationPositions, extra
  // columns 1..3 included; with the contest slots only two extra totals exist and kind_totals[2]
  // stays 0.
  if (c.Get(contest::kUsesEvaluationRecord)) {
    for (int p = 1; p <= kEvaluationPositions; ++p) {
      t.points += e.Get(evaluation::kEvalPoints, p);
      t.multipliers += e.Get(evaluation::kEvalMulti, p);
      for (int k = 0; k < 3; ++k) t.kind_totals[k] += EvalColumnMulti(e, k + 1, p);
      // Example: 3 multipliers and 10 points add 30, while 0 multipliers and 7 points add 7; the
      // product is formed in 64 bits so large bands cannot overflow 32-bit values.
      per_band_rule +=
          e.Get(evaluation::kEvalMulti, p) > 0
              ? int64_t{e.Get(evaluation::kEvalMulti, p)} * e.Get(evaluation::kEvalPoints, p)
              : e.Get(evaluation::kEvalPoints, p);
    }
  } else {
    for (int s = 1; s <= kContestSlots; ++s) {
      t.points += c.Get(contest::kSlotPoints, s);
      t.multipliers += c.Get(contest::kSlotMulti, s);
      t.kind_totals[0] += c.Get(contest::kSlotMulti2, s);
      t.kind_totals[1] += c.Get(contest::kSlotMulti3, s);
      per_band_rule += c.Get(contest::kSlotMulti, s) > 0
                           ? int64_t{c.Get(contest::kSlotMulti, s)} * c.Get(contest::kSlotPoints, s)
                           : c.Get(contest::kSlotPoints, s);
    }
  }
  // With ScorePerBand the score is always taken from the evaluation record, even when the totals
  // above came from the contest slots.
  if (d.ScorePerBand) {
    for (int p = 1; p <= kEvaluationPositions; ++p) {
      // A band without multipliers adds its points, as the score display counts it; the plain
      // product would drop such a band from the score.
      t.score += e.Get(evaluation::kEvalMulti, p) > 0
                     ? int64_t{e.Get(evaluation::kEvalMulti, p)} * e.Get(evaluation::kEvalPoints, p)
                     : e.Get(evaluation::kEvalPoints, p);
    }
  } else {
    // Without multiplier kinds the score is the points alone; e.g. 120 points and 5 counted
    // multipliers still give 120.
    t.score = d.MultiplierKinds.Empty() ? t.points : t.multipliers * t.points;
  }
  // Unlike score, rule_score honours ScoreIsPointSum, and its per-band sum comes from whichever
  // source filled the totals above.
  if (d.MultiplierKinds.Empty() || d.ScoreIsPointSum) {
    t.rule_score = t.points;
  } else if (d.ScorePerBand) {
    t.rule_score = per_band_rule;
  } else {
    t.rule_score = t.points * t.multipliers;
  }
  return t;
}

// Columns count from 1 here, while HasExtraColumn and QsoFieldTexts::Extra count from 0.
int32_t EvalColumnMulti(const EvaluationRecord& evaluation, int column, int position) {
  switch (column) {
    case 1:
      return evaluation.Get(evaluation::kEvalColumnMulti1, position);
    case 2:
      return evaluation.Get(evaluation::kEvalColumnMulti2, position);
    case 3:
      return evaluation.Get(evaluation::kEvalColumnMulti3, position);
    default:
      return 0;
  }
}

// A column outside 0..2 gives false instead of indexing MultiplierNames.
bool HasExtraColumn(const ContestDefinition& definition, int column) {
  return column >= 0 && column < 3 && !definition.MultiplierNames[column].empty();
}

namespace {

int TrimmedLength(std::string_view text) {
  return static_cast<int>(TrimBlanks(text).size());
}

}  // namespace

FileStatus ComputeListColumns(const ExportContext& context, QsoSource& source,
                              ListColumns* columns) {
  ListColumns w;
  const ContestDefinition& d = context.definition;
  // Each extra width starts at the length of its name, so a column is never narrower than its
  // heading.
  for (int k = 0; k < 3; ++k) w.extra[k] = static_cast<int>(d.MultiplierNames[k].size());
  // The third column grows from Call2 only when the definition names it; otherwise it keeps its
  // name length.
  const bool third = HasExtraColumn(d, 2);
  // The date-time index is walked; band-change markers are skipped so they widen no column.
  FileStatus s = source.Walk(kQsoKeyDateTime, [&](const QsoRecord& qso) {
    if (qso.IsQsyMarker()) return true;
    // A call of 7 characters gives 9 and raises the default 8; one of 6 gives 8 and leaves it.
    w.call = std::max(w.call, TrimmedLength(qso.Get(qso::kCall)) + 2);
    w.sent = std::max(w.sent, TrimmedLength(qso.ReadReport(QsoReport::kSent)) + 2);
    w.received = std::max(w.received, TrimmedLength(qso.ReadReport(QsoReport::kReceived)) + 2);
    // Points get no margin of 2: the width is the longest trimmed five-digit picture.
    w.points = std::max(w.points, static_cast<int>(DigitsTrimmed(qso.Get(qso::kPoints), 5).size()));
    w.extra[0] = std::max(w.extra[0], TrimmedLength(qso.Get(qso::kNewMultiMark1)) + 2);
    w.extra[1] = std::max(w.extra[1], TrimmedLength(qso.Get(qso::kNewMultiMark2)) + 2);
    if (third) w.extra[2] = std::max(w.extra[2], TrimmedLength(qso.Get(qso::kCall2)) + 2);
    return true;
  });
  *columns = w;
  return s;
}

// ---- Field texts ------------------------------------------------------------------------------

std::string QsoFieldTexts::Date(const QsoRecord& qso) {
  return DateOrPlaceholder(qso.Get(qso::kQsoDate), "ddmmyy", "      ");
}

std::string QsoFieldTexts::TimeColon(const QsoRecord& qso) {
  return TimeOrPlaceholder(qso.Get(qso::kQsoTime), "hh:mm", "     ");
}

std::string QsoFieldTexts::TimeCompact(const QsoRecord& qso) {
  return TimeOrPlaceholder(qso.Get(qso::kQsoTime), "hhmm", "    ");
}

std::string QsoFieldTexts::Call(const QsoRecord& qso, const ListColumns& columns,
                                ListFormat format) {
  return ColumnText(format, qso.Get(qso::kCall), columns.call);
}

std::string QsoFieldTexts::Report(std::string_view report, int width, ListFormat format) {
  // The first three characters fill a column of 3, a blank follows, and the rest fills width - 4;
  // with the default width 9 the rest gets 5 characters, and a report of 3 characters or fewer
  // leaves the rest empty.
  const std::string_view head = report.substr(0, std::min<size_t>(3, report.size()));
  const std::string_view rest = report.size() > 3 ? report.substr(3) : std::string_view();
  std::string text = ColumnText(format, head, 3) + " " + ColumnText(format, rest, width - 4);
  // For ADIF and CSV the joined text is trimmed as a whole after padding.
  if (format == ListFormat::kAdif || format == ListFormat::kCsv) {
    return std::string(TrimBlanks(text));
  }
  return text;
}

std::string QsoFieldTexts::Sent(const QsoRecord& qso, const ListColumns& columns,
                                ListFormat format) {
  return Report(qso.ReadReport(QsoReport::kSent), columns.sent, format);
}

std::string QsoFieldTexts::Received(const QsoRecord& qso, const ListColumns& columns,
                                    ListFormat format) {
  return Report(qso.ReadReport(QsoReport::kReceived), columns.received, format);
}

std::string QsoFieldTexts::Points(const QsoRecord& qso, const ListColumns& columns,
                                  ListFormat format) {
  const std::string text = DigitsTrimmed(qso.Get(qso::kPoints), 5);
  // ADIF and CSV get the bare digits; the other formats right-align them to the widest points
  // text.
  if (format == ListFormat::kAdif || format == ListFormat::kCsv) return text;
  return PadLeft(text, columns.points);
}

std::string QsoFieldTexts::Mode(const QsoRecord& qso, ListFormat format) {
  return ColumnText(format, qso.Get(qso::kMode), 6);
}

std::string QsoFieldTexts::Extra(const QsoRecord& qso, int column, const ListColumns& columns,
                                 ListFormat format) {
  // The fields match those measured in ComputeListColumns, so text and width agree; any other
  // column gives an empty text.
  switch (column) {
    case 0:
      return ColumnText(format, qso.Get(qso::kNewMultiMark1), columns.extra[0]);
    case 1:
      return ColumnText(format, qso.Get(qso::kNewMultiMark2), columns.extra[1]);
    case 2:
      return ColumnText(format, qso.Get(qso::kCall2), columns.extra[2]);
    default:
      return "";
  }
}

std::string QsoFieldTexts::SecondCall(const QsoRecord& qso, ListFormat format) {
  // The width is fixed at 9, independent of the measured columns.
  return ColumnText(format, qso.Get(qso::kCall2), 9);
}

}  // namespace korvelant
