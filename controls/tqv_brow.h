// TqvBrow: the browse grid. Shows the records of one file set in the order of one index inside a
// key range, one line per record, as many lines as fit; the owner says what a line shows, which
// sort orders exist and what Enter, double click and Delete do. The walking is TKBrowser's.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "controls/tqv_edit.h"
#include "storage/browse/k_browser.h"

namespace korvelant {

class TqvBrow : public QWidget {
  Q_OBJECT

 public:
  explicit TqvBrow(QWidget* parent = nullptr);
  ~TqvBrow() override;

  // ---- Events of the owner ----
  // Builds the line of a record (cells separated by ';'); false leaves the record out. The
  // record has been read by OnReadRecord (when set) just before.
  std::function<bool(int32_t recno, std::string& line)> OnBuildRow;
  std::function<void()> OnSetHeaderFooter;
  std::function<void()> OnBrowDoppelKlick;
  std::function<void()> OnBrowCloseBtnKlick;
  std::function<void()> OnBrowEnter;
  std::function<void()> OnBrowScroll;
  std::function<void()> OnBrowSuchfeldEnter;
  std::function<void()> OnInitSortList;
  // Sort list position -> key number (0 = no change) and key range.
  std::function<int(int position, std::string& low, std::string& high)> OnSortList2Key;
  std::function<bool()> OnBefore_Loesch;
  std::function<std::string()> OnLoesch_Feld;
  std::function<bool()> OnDatensatz_Loeschen;
  // The quick-search text (Windows-1252) as a key string of the current index.
  std::function<std::string(const std::string& text)> OnSuchFeld2KeyStr;
  std::function<int(int column)> OnBrowColWidths;
  // Keys the grid does not handle itself; returns true when the owner handled it.
  std::function<bool(QKeyEvent* event)> OnWeitere_Befehle;
  // The key of record `recno` under index `key_number` (the file's key builder), so that a change
  // of the sort order stays on the current record.
  std::function<std::string(int key_number, int32_t recno)> OnKeyOfRecord;
  // Reads record `recno` into the owner's work buffer: before each line is built and for
  // CurrentRecordAvailable. A record that cannot be read shows "***** Datensatz nicht lesbar
  // *****".
  std::function<bool(int32_t recno)> OnReadRecord;

  // ---- Binding ----
  // Binds the grid to a file object (which must outlive the binding) and builds the first
  // screen. On failure shows "Fehler beim Erstellen der Liste! (FNr n)" with the failed step's
  // text and returns false. A read that fails later, while the list is filled or moved, is shown
  // (BrowseErrorMessage) instead of silently leaving rows out.
  bool SetBrowseFile(FileObject* file, int key_number, const std::string& low_key,
                     const std::string& high_key, int option1 = 0, int option2 = 0);
  // Moves the list so that the first record with a key >= `key` is the current one.
  void Reposition(const std::string& key, int32_t recno = 0);
  // Rebuilds the screen from the current top row (after a change of the file).
  void Refresh();
  // Reads the current record through OnReadRecord; false after "Datensatz konnte nicht gelesen
  // werden".
  bool CurrentRecordAvailable();
  int CurrentKeyNumber() const { return browser_ ? browser_->KeyNumber() : 0; }
  int32_t CurrentRecordNumber() const;
  const TKBrowser* Browser() const { return browser_.get(); }

  // ---- Header, footer, sort list ----
  void SetHeaderFooter(const std::string& header, const std::string& footer);
  void ClearSortList();
  void AddSortListEntry(const std::string& text);
  int SortlistItemIndex() const;
  void SetSortlistItemIndex(int index);
  void SetSortlistVisible(bool on);
  void SetSortlistEnabled(bool on);
  void ShowCloseButtons(bool on);

  bool ClosedWithEsc() const { return closed_with_esc_; }
  int VisibleRows() const;
  TqvEdit* SearchField() { return search_; }
  QTableWidget* Grid() { return grid_; }

  // Navigation as the keys and tool buttons do it.
  void FirstRecord();
  void LastRecord();
  void NextRecord();
  void PreviousRecord();
  void NextPage();
  void PreviousPage();
  void DeleteCurrent();

  static constexpr int kColumns = 10;

 signals:
  void closeRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool HandleKey(QKeyEvent* event, bool from_search);
  // Shows the browser's last read error, if it has one that nobody has shown yet.
  void ReportReadError();
  void ShowRows();
  void AfterMove();
  void SortChosen(int index);
  void SearchChanged();
  void LayoutRows();
  QToolButton* ToolButton(const QString& hint, QStyle::StandardPixmap icon);

  QLabel* header_label_;
  QToolButton* close_top_;
  QTableWidget* grid_;
  QScrollBar* vbar_;
  QScrollBar* hbar_;
  QLabel* sort_caption_;
  QComboBox* sort_list_;
  TqvEdit* search_;
  QPushButton* close_bottom_;
  QLabel* footer_label_;

  FileObject* file_ = nullptr;
  std::unique_ptr<TKBrowser> browser_;
  bool filling_ = false;
  bool closed_with_esc_ = false;
  std::string footer_;
};

}  // namespace korvelant
