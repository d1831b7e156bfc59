// TKBrowser: the engine of the browse grid. It walks one index of an open file set inside a key
// range and keeps only the rows that are on the screen: a list of 100,000 records costs no more
// to show and scroll than one of 10.
//
// The range: a key is inside when it is not less than the low key and, compared over the high
// key's length, not greater than the high key, so low = high = "I" shows exactly the keys that
// start with "I". An empty high key means "no upper limit".
//
// Every read positions the index exactly on the pair (key, record number) it continues from, so
// other users of the same file set moving the index cursor in between do no harm. The walking
// goes through the file object (retries, error trail and fatal error handling included); a read
// that fails for another reason than the end of the range is kept in LastError(), so that the
// grid can show it instead of silently showing fewer rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "storage/fileobjects/file_object.h"

namespace korvelant {

struct BrowseRow {
  std::string key;    // the index key of the record
  int32_t recno = 0;  // its record number
  std::string text;   // the line built by the owner, cells separated by ';'
  bool accepted = true;
};

// The message the grid shows when reading the list failed with `error` (one the storage layer
// has not shown itself): "Fehler beim Lesen der Liste! (Fehler n)", n as the user sees error
// numbers.
std::string BrowseErrorMessage(int error);

// Whether the grid must show `error` itself: the storage layer's fatal error handling has
// already shown those of class 3 and above.
bool BrowseErrorNeedsMessage(int error);

class TKBrowser {
 public:
  // Builds the line of record `recno` into `text`; returns false to leave the record out.
  // The owner reads the record itself (into its file object's work buffer).
  using BuildRowFunc = std::function<bool(int32_t recno, std::string& text)>;

  static constexpr int kMaxRows = 100;
  static constexpr int kInitialRows = 20;

  // `file` must stay alive (and must not be released) while the browser is used.
  TKBrowser(FileObject* file, int key_number, std::string low_key, std::string high_key,
            BuildRowFunc build_row);

  // Number of lines that fit on the screen (1..100). More rows refill from the top row; fewer
  // keep the top row.
  void SetRowCount(int rows);
  int RowCount() const { return row_count_; }

  // Switches to another index and range (the screen is rebuilt by the caller's Reposition).
  void SetKey(int key_number, std::string low_key, std::string high_key);
  int KeyNumber() const { return key_number_; }
  const std::string& LowKey() const { return low_key_; }
  const std::string& HighKey() const { return high_key_; }

  // Fills the screen from the first key of the range. Returns the error of a failed read (an
  // empty range is no error: the list is simply empty).
  int First();
  // Fills the screen so that its last row is the last key of the range.
  int Last();
  // Makes the first entry with a key >= `key` (inside the range) the highlighted row; the rows
  // around it are filled so that the screen is full where the range allows. With `recno` > 0 the
  // pair (key, recno) is looked for (an index with duplicates).
  int Reposition(const std::string& key, int32_t recno = 0);

  // One record / one page down or up. Returns false when nothing moved (edge of the range, or a
  // failed read: see LastError()).
  bool Next();
  bool Previous();
  bool NextPage();
  bool PreviousPage();

  const std::vector<BrowseRow>& Rows() const { return rows_; }
  int Highlighted() const { return highlighted_; }  // -1 when the list is empty
  void SetHighlighted(int row);
  const BrowseRow* Current() const;
  bool AtFirst() const { return at_first_; }
  bool AtLast() const { return at_last_; }

  // Vertical scroll bar: maximum (records - 1, or 247 beyond 3000 records) and the estimated
  // position of the highlighted row.
  int ScrollMaximum() const;
  int ScrollPosition() const;

  // The error of the last read that failed during the last move (0 when none).
  int LastError() const { return last_error_; }

 private:
  bool InRange(const std::string& key) const;
  // Reads the next (direction 1) or previous (-1) accepted entry of the range after the pair
  // (key, recno); false at the end of the range or on an error.
  bool Step(int direction, std::string& key, int32_t& recno, std::string& text);
  bool Build(int32_t recno, std::string& text);
  // Fills rows forward from the entry `first` (included); returns the rows read.
  void FillForward(BrowseRow first);
  bool FirstEntry(BrowseRow& row);
  bool LastEntry(BrowseRow& row);
  bool EntryAtOrAfter(const std::string& key, int32_t recno, BrowseRow& row);

  FileObject* file_;
  int key_number_;
  std::string low_key_;
  std::string high_key_;
  BuildRowFunc build_row_;
  int row_count_ = kInitialRows;
  std::vector<BrowseRow> rows_;
  int highlighted_ = -1;
  bool at_first_ = true;
  bool at_last_ = true;
  int last_error_ = 0;
};

}  // namespace korvelant
