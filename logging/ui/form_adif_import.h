// TFormadifimport ("ADIF-Import"): the QSOs of another logbook's ADIF file into the open contest.
// The user picks the file, drops the file's tags ("Felder der ADIF-Datei") on the fields of the log
// ("Felder im Log"), and starts; every record then goes through the logging window's own session,
// so it is checked, duplicate-tested, scored and stored like a typed QSO.
//
// The window only moves items and texts: reading the file is ReadAdifFile, the two lists and what
// may be dropped where are AdifMapping, the import with its checks, counts and final message is
// ImportAdif / AdifImportMessage.
//
// Mapping without the mouse: pick a tag in the left list, a field in the right list, then the
// button "Zuordnen" (Alt+Z) or Enter in the right list does what the drop does.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <optional>
#include <string>

#include "output/adif_import.h"
#include "output/adif_reader.h"

namespace korvelant {

class ContestLogSession;

// The name filter of the open dialog for a filter entry "description (*.adi, *.adif)|*.ADI;*.ADIF":
// the description's name with every pattern of the entry in lower and upper case, so that the
// dialog lists ".adi" and ".ADI" files alike on a file system that tells case apart.
QString AdifOpenDialogFilter(const std::string& filter);

class TFormadifimport : public QDialog {
  Q_OBJECT

 public:
  // `session`: the logging window's open session, which the import enters the records into (and
  // which counts them into its score); it must outlive the dialog.
  explicit TFormadifimport(ContestLogSession& session, QWidget* parent = nullptr);
  ~TFormadifimport() override;

  // "ADIF-Datei auswählen": the open dialog; a chosen file is read with ReadFile.
  void btnDateiClick();
  // Reads the file at `path` (UTF-8): the tag list is emptied, then filled with the file's tags in
  // first-seen order, every drop is undone and "Start" disabled. A file that does not exist or
  // cannot be read: "Datei existiert nicht". True when the file was read.
  bool ReadFile(const QString& path);
  // The keyboard's drop: the tag picked in the left list onto the field picked in the right one.
  void btnZuordnenClick();
  // The import (only while "Start" is enabled): the records in file order through the session,
  // the progress shown, then the final message; the dialog closes with Accepted.
  void btnStartClick();
  // Before the import: closes with Rejected. During the import: stops it after the record in
  // hand; what was saved stays, and the final message tells the counts.
  void btnAbbruchClick();

  // The outcome of the import; nullopt when none ran.
  const std::optional<AdifImportResult>& result() const { return result_; }

  // For tests and the screen reader walk.
  QListWidget* TagList() const { return lbAdif_; }
  QListWidget* FieldList() const { return lbLog_; }
  QLabel* FileLabel() const { return lDatei_; }
  QPushButton* FileButton() const { return btnDatei_; }
  QPushButton* AssignButton() const { return btnZuordnen_; }
  QPushButton* StartButton() const { return btnStart_; }
  QPushButton* CancelButton() const { return btnAbbruch_; }
  QCheckBox* NoCheckBox() const { return cbKeineUeberpruefung_; }
  QProgressBar* Progress() const { return pbFortschritt_; }
  QLabel* CountsLabel() const { return lZaehler_; }

  // A tag of the file dropped on row `field` of the field list (the mouse's way; the list's drop
  // handler calls it). False when nothing could be dropped there.
  bool DropTag(const QString& tag, int field);
  bool CanDropOn(int field) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowLists();
  void ShowPicks();
  bool Progress(const AdifImportProgress& p);

  ContestLogSession& session_;
  AdifMapping mapping_;
  AdifFile file_;
  std::optional<AdifImportResult> result_;
  bool running_ = false;
  bool stop_ = false;
  QElapsedTimer since_shown_;

  QLabel* lText_ = nullptr;
  QPushButton* btnDatei_ = nullptr;
  QLabel* lDatei_ = nullptr;
  QListWidget* lbAdif_ = nullptr;
  QListWidget* lbLog_ = nullptr;
  QPushButton* btnZuordnen_ = nullptr;
  QCheckBox* cbKeineUeberpruefung_ = nullptr;
  QProgressBar* pbFortschritt_ = nullptr;
  QLabel* lZaehler_ = nullptr;
  QPushButton* btnStart_ = nullptr;
  QPushButton* btnAbbruch_ = nullptr;
};

}  // namespace korvelant
