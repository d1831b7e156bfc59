// The two small questions of the QSO lists: TSucheQE asks for the call of the call search (F4),
// Tstdband for the band of the band log (F3). Both are modal and answer nothing when cancelled.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <optional>
#include <string>

#include "catalogue/contest_definition.h"
#include "radio/band.h"

namespace korvelant {

// "Suche": the label "Rufzeichen:", a call field and the buttons "Suche starten" and "Abbruch";
// Enter starts the search, Esc cancels.
class TSucheQE : public QDialog {
  Q_OBJECT

 public:
  explicit TSucheQE(QWidget* parent = nullptr);
  // The call typed (Windows-1252, upper case), when the search was started with a call.
  std::optional<std::string> call() const { return call_; }
  QLineEdit* CallField() const { return eSuche_; }
  QPushButton* StartButton() const { return btnSuche_; }

  // Asks; nothing when cancelled or started without a call.
  static std::optional<std::string> Ask(QWidget* parent);

 private:
  void btnSucheClick();

  QLineEdit* eSuche_;
  QPushButton* btnSuche_;
  QPushButton* btnAbbruch_;
  std::optional<std::string> call_;
};

// "Band": the contest's bands with the current one selected; Enter or a double click takes the
// selected band, Esc cancels.
class Tstdband : public QDialog {
  Q_OBJECT

 public:
  Tstdband(const ContestDefinition& definition, BandCode current, QWidget* parent = nullptr);
  std::optional<BandCode> band() const { return band_; }
  QListWidget* List() const { return lbBand_; }

  static std::optional<BandCode> Ask(const ContestDefinition& definition, BandCode current,
                                     QWidget* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Take();

  std::string bands_;
  QListWidget* lbBand_;
  std::optional<BandCode> band_;
};

}  // namespace korvelant
