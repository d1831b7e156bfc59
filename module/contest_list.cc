/*
 * Formats contest-list rows and headings per sort index and keeps the evaluation file in step with
 * the contest file. Rows are semicolon-separated cells padded or cut to fixed widths. The file
 * helpers act on each file's current record and work buffer: one adds a missing evaluation for a
 * contest number, one rewrites both records, and DeleteContest erases the contest's QSO log file,
 * its evaluation and then the contest record.
 */
#include "module/contest_list.h"

#include "config/evaluation_record.h"
#include "base/date_time.h"
#include "base/picture.h"
#include "base/text.h"
#include "storage/engine/engine.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/key_encoding.h"

namespace korvelant {

namespace {

// Cuts to at most n bytes and never pads; an n past the end keeps the whole string.
std::string Cut(std::string_view s, size_t n) {
  return std::string(s.substr(0, n));
}

std::string DateCell(int32_t day, std::string_view picture) {
  // A day below 1 counts as no date and gives a blank cell of the picture's length plus 3, e.g. 13
  // spaces for a 10-character picture.
  if (day < 1) return std::string(picture.size() + 3, ' ');
  return Cut(DateText(day, picture) + "   ", 20);
}

std::string NameCell(const ContestRecord& c) {
  return Cut(c.Get(contest::kContestTitle) + " ", 26);
}

std::string Footer(std::string_view name) {
  std::string f(name);
  // Padded to 200 characters; a longer name is kept whole.
  if (f.size() < 200) f.resize(200, ' ');
  return f;
}

}  // namespace

std::string ContestListLine(int index, const ContestRecord& c, std::string_view date_picture) {
  std::string start = DateCell(c.Get(contest::kStartDate), date_picture);
  std::string end = DateCell(c.Get(contest::kEndDate), date_picture);
  // Indexes 1 and 5 share the name-first layout; any other unlisted index gives an empty line.
  switch (index) {
    case 1:
    case 5:
      return " " + NameCell(c) + ";" + start + ";" + end;
    case 2:
      return Cut(" " + start, 21) + ";" + NameCell(c) + ";" + end;
    case 3:
      // The number gets a six-place picture, then is cut with its leading space to 21.
      return Cut(" " + FormatPicture(c.Get(contest::kContestNumber), "######"), 21) + ";" + start +
             ";" + NameCell(c) + ";" + end;
    default:
      return std::string();
  }
}

ContestListHeaderFooter ContestListHeadings(int index, bool german) {
  std::string from = german ? "Datum (von)" : "Date (from)";
  std::string to = german ? "Datum (bis)" : " Date (to) ";
  switch (index) {
    case 1:
    case 5:
      return {" Name;" + from + ";" + to, Footer("Name")};
    case 2:
      return {from + "; Name;" + to, Footer(german ? "Datum" : "Date")};
    case 3:
      return {std::string(german ? "Nr     " : "No     ") + ";" + from + "; Name;" + to,
              Footer(german ? "interne Nummer" : "internal number")};
    default:
      return {std::string(), std::string()};
  }
}

std::string ContestSortEntryText(int position) {
  switch (position) {
    case 0:
      return "Name";
    case 1:
      return "Datum";
    default:
      return std::string();
  }
}

int ContestSortIndex(int position) {
  // Example: position 1 maps to sort index 2; a position outside the entries gives 0.
  return position >= 0 && position < kContestSortEntries ? position + 1 : 0;
}

std::string DeleteContestQuestion(std::string_view title) {
  // The title is cut so "Eintrag " plus title fits 33 characters, then the whole question is cut
  // to 42.
  return Cut(Cut("Eintrag " + std::string(title), 33) + " l\xF6schen?", 42);
}

FileStatus EnsureEvaluationRecord(FileObject& evaluations, int32_t contest_number) {
  FileStatus st = evaluations.ReadExact(1, NumberToKey(contest_number));
  if (st.ok()) return st;
  // Only a missing record leads to an insert; any other failure is returned unchanged, and a found
  // record is left as it is.
  if (!st.not_found()) return st;
  evaluations.ClearBuffer();
  EvaluationRecord e;
  e.Set(contest::kContestNumber, contest_number);
  if (!e.CopyTo(evaluations.work_buffer())) return FileStatus(kErrMissingWorkBuffer);
  return evaluations.InsertCurrent();
}

FileStatus StoreContestSummary(FileObject& contests, int32_t contest_record_no,
                               const ContestRecord& contest, FileObject& evaluations,
                               const EvaluationRecord& evaluation) {
  // Each step returns on failure, so a failing evaluation step leaves the contest update already
  // written; the evaluation is found by its own contest number.
  if (FileStatus s = contests.ReadRecordNumber(contest_record_no); !s.ok()) return s;
  if (!contest.CopyTo(contests.work_buffer())) return FileStatus(kErrMissingWorkBuffer);
  if (FileStatus s = contests.UpdateCurrent(); !s.ok()) return s;
  const int32_t number = evaluation.Get(evaluation::kContestNumber);
  if (FileStatus s = evaluations.ReadExact(1, NumberToKey(number)); !s.ok()) return s;
  if (!evaluation.CopyTo(evaluations.work_buffer())) return FileStatus(kErrMissingWorkBuffer);
  return evaluations.UpdateCurrent();
}

FileStatus DeleteContest(const std::string& data_directory, FileObject& contests,
                         FileObject& evaluations) {
  // The contest to delete is whatever the contest file's work buffer holds, so the caller must
  // have read it first.
  auto contest = ContestRecord::FromBytes(contests.work_buffer());
  if (!contest) return FileStatus(kErrNoCurrentRecord);
  int32_t number = contest->Get(contest::kContestNumber);
  // The QSO log must be usable before anything is deleted.
  FileObject* log = nullptr;
  // Acquiring and releasing the log checks it can be opened and yields its path; its file block is
  // erased only after the release.
  FileStatus st = AcquireQsoLog(data_directory, number, &log);
  if (!st.ok()) return st;
  std::string log_path = log->path();
  st = ReleaseFile(log);
  if (!st.ok()) return st;
  if (engine::EraseFileblock(log_path) != engine::kOk) return FileStatus(engine::EngineError);
  // A missing evaluation is not an error; any other lookup failure stops before the contest record
  // is deleted, with the log already erased.
  st = evaluations.ReadExact(1, NumberToKey(number));
  if (st.ok()) {
    st = evaluations.DeleteCurrent();
    if (!st.ok()) return st;
  } else if (!st.not_found()) {
    return st;
  }
  // The evaluation lookup moved nothing in the contest file: its current record is the contest.
  return contests.DeleteCurrent(FollowUp::kNext, 1);
}

}  // namespace korvelant
