// TEingContestStd: the contest configuration dialog. Every decision is taken by
// ContestConfigForm; this window copies the form's values into its widgets, copies what the user
// typed back before each action, and colours and focuses the fields the form marks.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <functional>
#include <vector>

#include "config/contest_config_form.h"

class QGridLayout;
class QMenu;

namespace korvelant {

class TEingContestStd : public QDialog {
  Q_OBJECT

 public:
  // The dialog's results besides QDialog::Rejected ("Abbrechen", or Escape answered No).
  enum Result { kStarted = 2, kClosed = 3 };

  // `form` has been opened (ContestConfigForm::Open) and outlives the window.
  explicit TEingContestStd(ContestConfigForm& form, QWidget* parent = nullptr);

  // "Regeln", "Hilfe" and the chosen entry of the output menu; unset hooks do nothing.
  std::function<void()> OnRules;
  std::function<void()> OnHelp;
  std::function<void(const OutputMenuItem&)> OnOutput;
  // The exports the output menu offers for every contest, after a separator; a click calls
  // OnOutput with the entry.
  std::vector<OutputMenuItem> ExtraOutputs;

  // The buttons, as a click runs them.
  void btnStartClick();
  void btnBeendenClick();
  void btnAbbrechenClick();
  void btnDruckenClick();
  // The menu the last "Drucken / E-Log" showed (empty when its save failed).
  const std::vector<OutputMenuItem>& last_output_menu() const { return last_menu_; }
  // The output menu while it is shown (nullptr otherwise).
  QMenu* OutputMenuWidget() const { return output_menu_; }

  // The widgets, for tests.
  QLineEdit* Edit(ConfigField field) const;
  QRadioButton* ClassButton(int index) const;
  QRadioButton* ModeButton(int index) const { return modes_[index]; }
  QRadioButton* LocalTimeButton() const { return local_time_; }
  QRadioButton* UtcTimeButton() const { return utc_time_; }
  QLabel* DokLabel() const { return dok_label_; }
  QGroupBox* ClassGroup() const { return class_group_; }
  QLabel* SummaryLabel(int row, int column) const;  // column 0 band, 1 QSO, 2 Multi, 3 Punkte
  QLabel* QsoTotal() const { return qso_total_; }
  QLabel* MultiTotal() const { return multi_total_; }
  QLabel* PointsTotal() const { return points_total_; }
  QLabel* Score() const { return score_; }
  QGroupBox* ExtraGroup() const { return zusatz_group_; }
  QPushButton* StartButton() const { return btn_start_; }
  QPushButton* OutputButton() const { return btn_drucken_; }
  // Whether `widget` shows the warning colour.
  static bool IsWarningColoured(const QWidget* widget);

  // The groups that hold text fields.
  enum class FieldGroup { kContest, kStation, kExtra, kQsl };

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Creates the text fields of `group` in `box`, each with its caption, into `layout` (a grid:
  // at the field's cell; any other layout: one after the other).
  void AddTextFields(FieldGroup group, QWidget* box, QLayout* layout);
  QWidget* MarkTarget(ConfigField field) const;
  // Form -> widgets, everything or the summary alone.
  void Load();
  void LoadSummary();
  void LoadClasses();
  // Widgets -> form.
  void Store();
  void ApplyMarks();
  void Escape();
  // Runs a closing action of the form and closes the window with its result, or shows the
  // field the form marked.
  void Close(CloseResult (ContestConfigForm::*action)());
  void Finish(int result);

  ContestConfigForm& form_;
  bool loading_ = false;
  bool finished_ = false;
  bool busy_ = false;  // an action of the form runs (its messages take the focus)
  std::vector<OutputMenuItem> last_menu_;
  QMenu* output_menu_ = nullptr;

  // Every text field with the form's value it shows; the watched ones also by their field.
  std::vector<std::pair<std::string ContestConfigFields::*, QLineEdit*>> text_edits_;
  std::vector<std::pair<ConfigField, QLineEdit*>> edits_;
  QLineEdit* eJahre_;
  QLabel* dok_label_;
  QGroupBox* class_group_;
  QGridLayout* class_layout_;
  QButtonGroup* class_buttons_;
  std::vector<QRadioButton*> class_radios_;
  std::array<QRadioButton*, 4> modes_{};
  QCheckBox *date_auto_, *time_auto_, *band_auto_, *rst_sent_fixed_, *rst_rcvd_fixed_;
  QCheckBox *rst_not_locked_, *log_uncounted_dupes_;
  QLabel* qsl_caption_;
  QWidget* qsl_row_;
  QGroupBox* time_group_;
  QRadioButton *local_time_, *utc_time_;
  QGroupBox* summary_group_;
  std::array<std::array<QLabel*, 4>, kContestSlots> summary_{};
  QLabel *multi_header_, *qso_total_, *multi_total_, *points_total_, *score_;
  QGroupBox* zusatz_group_;
  QLabel *zusatz_caption1_, *zusatz_caption2_;
  QGroupBox* party_group_;
  QLabel* party_question_;
  QRadioButton *party_yes_, *party_no_;
  QGroupBox* wertung_group_;
  std::array<QRadioButton*, 3> wertung_{};
  QGroupBox* station_group_;
  QPlainTextEdit* station_text_;
  QCheckBox *station_selfbuilt_, *station_unique_;
  QPushButton *btn_drucken_, *btn_start_, *btn_hilfe_, *btn_beenden_, *btn_abbrechen_;
};

}  // namespace korvelant
