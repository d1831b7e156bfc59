// Teingabecontstd2 ("QSO ändern"): the edit dialog of one logged QSO. It draws a QsoEditForm
// (logging/qso_correction.h), which decides what is shown; the mode and band choices and leaving
// the frequency field go back to the form's rules. Enter moves to the next field, wrapping
// around; Esc or "Beenden [ESC]" closes the dialog, and closing always accepts it: form() then
// holds what the user left in the fields.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <string>

#include "catalogue/contest_definition.h"
#include "controls/tqv_edit.h"
#include "logging/qso_correction.h"

class QGridLayout;

namespace korvelant {

class Teingabecontstd2 : public QDialog {
  Q_OBJECT

 public:
  // `captions` are the logging window's captions of the entry fields (the exchange parts are
  // named as there; an empty caption gives the field's own name).
  Teingabecontstd2(QsoEditForm form, const ContestDefinition& definition,
                   const std::array<std::string, kEntryFieldCount>& captions,
                   QWidget* parent = nullptr);

  // The dialog's values (complete once the dialog has closed).
  const QsoEditForm& form() const { return form_; }

  // The widgets, for tests. Field() is null for a field the dialog does not have.
  TqvEdit* Field(EntryField field) const { return edits_[Index(field)]; }
  QComboBox* ModeBox() const { return cbMode_; }
  QComboBox* BandBox() const { return cbBand_; }
  QLineEdit* QslSendField() const { return eQSLs_; }
  QLineEdit* QslRcvdField() const { return eQSLr_; }
  QLineEdit* PrefixField() const { return ePrefix_; }
  QLabel* NumberLabel() const { return lNummer_; }
  QPushButton* CloseButton() const { return btnBeenden_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void AddField(EntryField field, const QString& caption, int row, int column, int width);
  void Load();
  void Store();
  void cbModeChange();
  void cbBandChange();
  void eFreqExit();

  QsoEditForm form_;
  const ContestDefinition& definition_;
  std::string bands_;
  bool loading_ = false;
  std::array<TqvEdit*, kEntryFieldCount> edits_{};
  QLabel* lNummer_ = nullptr;
  QComboBox* cbMode_ = nullptr;
  QComboBox* cbBand_ = nullptr;
  QLineEdit* eQSLs_ = nullptr;
  QLineEdit* eQSLr_ = nullptr;
  QLineEdit* ePrefix_ = nullptr;
  QPushButton* btnBeenden_ = nullptr;
  QGridLayout* grid_ = nullptr;
};

}  // namespace korvelant
