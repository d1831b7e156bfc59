/*
 * Shows one index of a FileObject as a scrolling window of up to row_count_ rows, limited to keys
 * from low_key_ up to those beginning with high_key_. First, Last and Reposition rebuild the
 * window and return last_error_, while Next, Previous, NextPage and PreviousPage slide it. All of
 * them move through Step, which walks from a row's key and record number to its neighbour and
 * passes over records that build_row_ declines. at_first_ and at_last_ record whether the window
 * is known to touch the range's ends, and highlighted_ indexes the current row in rows_.
 */
#include "storage/browse/k_browser.h"

#include <algorithm>
#include <string_view>

#include "base/language.h"

namespace korvelant {

namespace {

// The ends of an index and of a search: not failures, the range simply ends there.
bool IsEnd(const FileStatus& s) {
  // Callers treat these as the range's end and return false without setting last_error_, so an
  // empty range yields error 0.
  return s.error() == kErrEndOfIndex || s.error() == kErrStartOfIndex ||
         s.error() == kErrNoKeyAtOrAfter;
}

}  // namespace

std::string BrowseErrorMessage(int error) {
  const std::string number = std::to_string(DisplayedErrorNumber(error));
  return LanguageText("Fehler beim Lesen der Liste! (Fehler " + number + ")",
                      "Error reading the list! (error " + number + ")");
}

bool BrowseErrorNeedsMessage(int error) {
  return error != 0 && ErrorClassOf(error) < 3;
}

TKBrowser::TKBrowser(FileObject* file, int key_number, std::string low_key, std::string high_key,
                     BuildRowFunc build_row)
    : file_(file),
      key_number_(key_number),
      low_key_(std::move(low_key)),
      high_key_(std::move(high_key)),
      build_row_(std::move(build_row)) {}

void TKBrowser::SetKey(int key_number, std::string low_key, std::string high_key) {
  key_number_ = key_number;
  low_key_ = std::move(low_key);
  high_key_ = std::move(high_key);
}

bool TKBrowser::InRange(const std::string& key) const {
  // std::string compares bytes as unsigned values, a shorter prefix first: the index order.
  if (key < low_key_) return false;
  if (high_key_.empty()) return true;
  // Only the high key's length is compared, so every key beginning with it is inside: high "DL"
  // accepts "DL1ABC" but not "DM". An empty high key sets no upper bound.
  return std::string_view(key).substr(0, high_key_.size()) <= std::string_view(high_key_);
}

bool TKBrowser::Build(int32_t recno, std::string& text) {
  text.clear();
  return !build_row_ || build_row_(recno, text);
}

bool TKBrowser::Step(int direction, std::string& key, int32_t& recno, std::string& text) {
  std::string k = key;
  int32_t r = recno;
  // The pair itself may be gone (deleted meanwhile): its neighbour is then the next entry.
  FileStatus s = file_->FindEntryOrNeighbour(key_number_, direction, &k, &r);
  // When the search already landed on a different pair, that neighbour is the first step's result,
  // so the loop must not step again.
  bool moved = s.ok() && (k != key || r != recno);
  for (;;) {
    if (s.ok() && !moved) s = file_->StepEntry(key_number_, direction, &k, &r);
    moved = false;
    if (IsEnd(s)) return false;
    if (!s.ok()) {
      last_error_ = s.error();
      return false;
    }
    if (!InRange(k)) return false;
    if (Build(r, text)) {
      // The caller's key and record number change only on success; callers pass copies of rows, so
      // a failed step leaves the window untouched.
      key = k;
      recno = r;
      return true;
    }
    // The owner left this record out: go on from it.
  }
}

bool TKBrowser::FirstEntry(BrowseRow& row) {
  std::string k = low_key_;
  int32_t r = 0;
  FileStatus s = file_->SeekEntry(key_number_, &k, &r);
  if (IsEnd(s)) return false;
  if (!s.ok()) {
    last_error_ = s.error();
    return false;
  }
  if (!InRange(k)) return false;
  std::string text;
  if (!Build(r, text)) {
    // A first record that build_row_ declines is passed over by stepping forward from it.
    if (!Step(1, k, r, text)) return false;
  }
  row = BrowseRow{k, r, text, true};
  return true;
}

bool TKBrowser::LastEntry(BrowseRow& row) {
  // A search key after every key of the range: the high key filled up with the highest byte.
  std::string search = high_key_;
  search.resize(kMaxKeyLength, '\xFF');
  if (high_key_.size() > static_cast<size_t>(kMaxKeyLength)) search = high_key_;
  std::string k = search;
  int32_t r = 0;
  FileStatus s = file_->SeekEntryOrLast(key_number_, &k, &r);
  if (IsEnd(s)) return false;  // empty index
  if (!s.ok()) {
    last_error_ = s.error();
    return false;
  }
  std::string text;
  // The entry found may lie past the range or be declined; stepping backwards from it then finds
  // the last one that qualifies.
  if (InRange(k) && Build(r, text)) {
    row = BrowseRow{k, r, text, true};
    return true;
  }
  if (!Step(-1, k, r, text)) return false;
  row = BrowseRow{k, r, text, true};
  return true;
}

bool TKBrowser::EntryAtOrAfter(const std::string& key, int32_t recno, BrowseRow& row) {
  if (key < low_key_) return FirstEntry(row);
  std::string k = key;
  int32_t r = recno;
  // With a record number the exact pair is sought, or the next one if it is gone; with 0 the key
  // alone is searched.
  FileStatus s = recno > 0 ? file_->FindEntryOrNeighbour(key_number_, 1, &k, &r)
                           : file_->SeekEntry(key_number_, &k, &r);
  if (IsEnd(s)) return false;
  if (!s.ok()) {
    last_error_ = s.error();
    return false;
  }
  if (!InRange(k)) return false;
  std::string text;
  if (!Build(r, text)) {
    if (!Step(1, k, r, text)) return false;
  }
  row = BrowseRow{k, r, text, true};
  return true;
}

void TKBrowser::FillForward(BrowseRow first) {
  rows_.clear();
  rows_.push_back(std::move(first));
  // at_last_ is set only when a step fails before the window is full; a full window ends with it
  // false even when its bottom row is the range's last entry.
  at_last_ = false;
  while (static_cast<int>(rows_.size()) < row_count_) {
    BrowseRow next = rows_.back();
    if (!Step(1, next.key, next.recno, next.text)) {
      at_last_ = true;
      break;
    }
    rows_.push_back(std::move(next));
  }
}

int TKBrowser::First() {
  last_error_ = 0;
  rows_.clear();
  highlighted_ = -1;
  // Until a row is found the window is empty and at both ends with no highlighted row, so
  // Current() returns null.
  at_first_ = at_last_ = true;
  BrowseRow row;
  if (!FirstEntry(row)) return last_error_;
  FillForward(std::move(row));
  at_first_ = true;
  highlighted_ = 0;
  return last_error_;
}

int TKBrowser::Last() {
  last_error_ = 0;
  rows_.clear();
  highlighted_ = -1;
  at_first_ = at_last_ = true;
  BrowseRow row;
  if (!LastEntry(row)) return last_error_;
  std::vector<BrowseRow> back{row};
  at_first_ = false;
  while (static_cast<int>(back.size()) < row_count_) {
    BrowseRow prev = back.back();
    if (!Step(-1, prev.key, prev.recno, prev.text)) {
      at_first_ = true;
      break;
    }
    back.push_back(std::move(prev));
  }
  // Rows were gathered bottom up; reversing puts them in index order with the last entry at the
  // bottom, highlighted.
  rows_.assign(back.rbegin(), back.rend());
  at_last_ = true;
  highlighted_ = static_cast<int>(rows_.size()) - 1;
  return last_error_;
}

int TKBrowser::Reposition(const std::string& key, int32_t recno) {
  last_error_ = 0;
  BrowseRow row;
  if (!EntryAtOrAfter(key, recno, row)) {
    if (last_error_ != 0) return last_error_;
    // Only a plain end of range falls back to Last; a read error is returned with the window left
    // as it was.
    return Last();  // nothing at or after the key: the end of the range
  }
  FillForward(row);
  at_first_ = false;
  int target = 0;
  // Near the end of the range the screen is filled up with the records before the target.
  while (static_cast<int>(rows_.size()) < row_count_) {
    BrowseRow prev = rows_.front();
    if (!Step(-1, prev.key, prev.recno, prev.text)) {
      at_first_ = true;
      break;
    }
    rows_.insert(rows_.begin(), std::move(prev));
    // target follows the requested row as rows go in above it: with 10 rows and only 3 entries
    // from it to the end, 7 are prepended and row 7 is highlighted.
    ++target;
  }
  highlighted_ = target;
  return last_error_;
}

bool TKBrowser::Next() {
  last_error_ = 0;
  if (rows_.empty()) return false;
  if (highlighted_ < static_cast<int>(rows_.size()) - 1) {
    ++highlighted_;
    return true;
  }
  BrowseRow next = rows_.back();
  if (!Step(1, next.key, next.recno, next.text)) {
    at_last_ = true;
    return false;
  }
  // A full window drops its top row and so scrolls by one; a short one just grows.
  if (static_cast<int>(rows_.size()) >= row_count_) {
    rows_.erase(rows_.begin());
    at_first_ = false;
  }
  rows_.push_back(std::move(next));
  highlighted_ = static_cast<int>(rows_.size()) - 1;
  return true;
}

bool TKBrowser::Previous() {
  last_error_ = 0;
  if (rows_.empty()) return false;
  if (highlighted_ > 0) {
    --highlighted_;
    return true;
  }
  BrowseRow prev = rows_.front();
  if (!Step(-1, prev.key, prev.recno, prev.text)) {
    at_first_ = true;
    return false;
  }
  rows_.insert(rows_.begin(), std::move(prev));
  if (static_cast<int>(rows_.size()) > row_count_) {
    rows_.pop_back();
    at_last_ = false;
  }
  highlighted_ = 0;
  return true;
}

bool TKBrowser::NextPage() {
  last_error_ = 0;
  if (rows_.empty()) return false;
  BrowseRow top = rows_.back();
  if (!Step(1, top.key, top.recno, top.text)) {
    at_last_ = true;
    // At the range's end only the highlight moves, to the bottom row; false when it is already
    // there.
    if (highlighted_ == static_cast<int>(rows_.size()) - 1) return false;
    highlighted_ = static_cast<int>(rows_.size()) - 1;
    return true;
  }
  int keep = highlighted_;
  FillForward(top);
  at_first_ = false;
  // A short last page is filled up from above so that the screen stays full.
  while (static_cast<int>(rows_.size()) < row_count_) {
    BrowseRow prev = rows_.front();
    if (!Step(-1, prev.key, prev.recno, prev.text)) break;
    rows_.insert(rows_.begin(), std::move(prev));
  }
  highlighted_ = std::min(keep, static_cast<int>(rows_.size()) - 1);
  return true;
}

bool TKBrowser::PreviousPage() {
  last_error_ = 0;
  if (rows_.empty()) return false;
  BrowseRow top = rows_.front();
  int stepped = 0;
  // Steps back up to row_count_ entries from the top row; the page is then refilled forward from
  // where stepping stopped.
  while (stepped < row_count_) {
    BrowseRow prev = top;
    if (!Step(-1, prev.key, prev.recno, prev.text)) break;
    top = std::move(prev);
    ++stepped;
  }
  if (stepped == 0) {
    at_first_ = true;
    if (highlighted_ == 0) return false;
    highlighted_ = 0;
    return true;
  }
  int keep = highlighted_;
  FillForward(top);
  // Stopping before row_count_ steps sets at_first_: with 10 rows and 4 entries above, the top
  // moves 4 up and the window is at the start.
  at_first_ = stepped < row_count_;
  highlighted_ = std::min(keep, static_cast<int>(rows_.size()) - 1);
  return true;
}

void TKBrowser::SetRowCount(int rows) {
  rows = std::clamp(rows, 1, kMaxRows);
  int old = row_count_;
  row_count_ = rows;
  if (rows_.empty()) return;
  if (rows > old) {
    FillForward(rows_.front());  // more rows: refill from the top row
  } else if (static_cast<int>(rows_.size()) > rows) {
    // Shrinking cuts rows from the bottom, so the range's end is no longer on screen.
    rows_.resize(rows);  // fewer rows: the top row stays
    at_last_ = false;
  }
  highlighted_ = std::min(highlighted_, static_cast<int>(rows_.size()) - 1);
}

void TKBrowser::SetHighlighted(int row) {
  if (rows_.empty()) return;
  highlighted_ = std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
}

const BrowseRow* TKBrowser::Current() const {
  if (highlighted_ < 0 || highlighted_ >= static_cast<int>(rows_.size())) return nullptr;
  return &rows_[highlighted_];
}

int TKBrowser::ScrollMaximum() const {
  int64_t count = 0;
  if (!file_->CountRecords(&count).ok() || count <= 0) return 0;
  return count > 3000 ? 247 : static_cast<int>(count - 1);
}

int TKBrowser::ScrollPosition() const {
  const BrowseRow* row = Current();
  int max = ScrollMaximum();
  // No current row, an empty or unreadable file, or a failed estimate all give position 0.
  if (!row || max <= 0) return 0;
  uint16_t pos = 0;
  if (!file_
           ->EstimateEntryPosition(key_number_, row->key, row->recno, static_cast<uint16_t>(max),
                                   &pos)
           .ok()) {
    return 0;
  }
  return pos;
}

}  // namespace korvelant
