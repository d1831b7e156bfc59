// TContestBrow: the main window ("Contest - Modul"). Lists the contests of the edition and
// creates, starts, changes and deletes them. The decisions live in ContestModule and
// contest_list.h; this class moves them to and from widgets.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "app/contest_config.h"
#include "controls/tqv_brow.h"
#include "module/contest_module.h"

namespace korvelant {

class TContestBrow : public QWidget {
  Q_OBJECT

 public:
  explicit TContestBrow(ContestModule& module, QWidget* parent = nullptr);
  ~TContestBrow() override;

  // The configuration dialog for the current contest record; returns true when it was closed
  // with its start button. ShowContestConfig unless a test puts another in its place.
  std::function<bool(ConfigMode)> OnOpenConfiguration;
  // The logging window for the contest; returns when it has closed.
  std::function<void(int32_t contest_number)> OnOpenLogging;

  TqvBrow* Brow() { return Brow_; }

  // Sets up the list on the contest file (index 1, keys from the edition code to the edition
  // code) and positions it on the current contest record.
  void SetUpContestList();

  void btnNeukv3Click();
  void btnAendernKv3Click();
  void btnLoeschenKv3Click();
  void btnStartClick();
  void btnHilfeKv3Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool ReadContest(int32_t recno);
  bool HasCurrent();
  void RefreshOwnCall();
  void ApplyPictures();
  void RepositionOnCurrent();

  ContestModule& module_;
  QLabel* MenueBeenden_;
  QLabel* lUtils_;
  QLabel* lCall_;
  QLabel* lworked_;
  QLabel* imgtitel_;
  QLabel* imglinks_;
  QLabel* lHinweis_;
  QLabel* lhinweisupdate_;
  QLabel* lhinweisupdate2_;
  QPushButton* btnweitere_;
  TqvBrow* Brow_;
  QPushButton* btnNeukv3_;
  QPushButton* btnAendernKv3_;
  QPushButton* btnLoeschenKv3_;
  QPushButton* btnendekv3_;
  QPushButton* btnHilfeKv3_;
  bool auto_new_pending_ = false;
  bool closing_confirmed_ = false;
};

// The help request: runs an installed CHM viewer with the compiled help file and the context
// number through the shell service; nothing visible happens when no viewer or no help file is
// installed. A viewer that cannot be started is reported ("Function ShellExecute(...)" with the
// command line and the reason). Returns whether a viewer was started.
bool HelpRequest(int context, const std::string& data_directory);

}  // namespace korvelant
