// What the contest list decides without pixels: the lines, headers and footers of its sort
// orders, the delete question, making sure a contest has its evaluation record, and deleting a
// contest with its QSO log and evaluation record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/contest_record.h"
#include "config/evaluation_record.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

inline constexpr char kDefaultDatePicture[] = "dd.mm.yyyy";

// The line of a contest under index 1 to 5 of the contest file, cells separated by ';'; an index
// without a layout gives an empty line.
std::string ContestListLine(int index, const ContestRecord& contest, std::string_view date_picture);

struct ContestListHeaderFooter {
  std::string header;  // column headers separated by ';'
  std::string footer;  // the sort order's name, filled with blanks to 200 characters
};
ContestListHeaderFooter ContestListHeadings(int index, bool german);

// The sort list: "Name" and "Datum"; entry i selects index i + 1 (0 for an unknown entry).
inline constexpr int kContestSortEntries = 2;
std::string ContestSortEntryText(int position);
int ContestSortIndex(int position);

// "Eintrag <title> löschen?" with the title part cut as the list asks it.
std::string DeleteContestQuestion(std::string_view title);

// Looks up the evaluation record of the contest in the evaluation file; adds a cleared one with
// this contest number when there is none. The evaluation file's work buffer then holds it.
FileStatus EnsureEvaluationRecord(FileObject& evaluations, int32_t contest_number);

// Stores the summary of a closed log: `contest` over the contest file's record
// `contest_record_no` (the record it was read from) and `evaluation` over the stored evaluation
// record of its contest number. Both files flush every write, so the totals are on the disk when
// this returns ok; on an error the first failed operation's status is returned (the contest
// record may then be written and the evaluation record not).
FileStatus StoreContestSummary(FileObject& contests, int32_t contest_record_no,
                               const ContestRecord& contest, FileObject& evaluations,
                               const EvaluationRecord& evaluation);

// Deletes the contest that is the current record of `contests`: first opens its QSO log (when
// that fails nothing is deleted and the error is returned), then deletes the QSO log's files,
// the evaluation record (when there is one) and the contest record.
FileStatus DeleteContest(const std::string& data_directory, FileObject& contests,
                         FileObject& evaluations);

}  // namespace korvelant
