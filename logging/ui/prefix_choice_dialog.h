// TPrefAuswahl: the choice among several DXCC entities for one call or prefix. It draws a
// PrefixChoice (suite/prefix_choice.h), which decides every text and row; a double click,
// "Übernehmen" or Enter takes the selected row, "Abbrechen" or Escape takes none.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <optional>

#include "suite/prefix_choice.h"

namespace korvelant {

class TPrefAuswahl : public QDialog {
  Q_OBJECT

 public:
  explicit TPrefAuswahl(const PrefixChoice& choice, QWidget* parent = nullptr);

  // The candidate taken, when the dialog was accepted.
  std::optional<int> chosen() const { return chosen_; }

  QTableWidget* List() const { return list_; }
  QPushButton* AcceptButton() const { return btnUebernehmen_; }
  QPushButton* CancelButton() const { return btnAbbrechen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void btnUebernehmenClick();

  QTableWidget* list_ = nullptr;
  QPushButton* btnUebernehmen_ = nullptr;
  QPushButton* btnAbbrechen_ = nullptr;
  std::optional<int> chosen_;
};

// The prefix chooser of the windows: asks with a modal TPrefAuswahl over `parent`.
class QtPrefixChooser : public PrefixChooser {
 public:
  explicit QtPrefixChooser(QWidget* parent = nullptr) : parent_(parent) {}
  void set_parent(QWidget* parent) { parent_ = parent; }
  std::optional<int> Choose(const PrefixChoice& choice) override;

 private:
  QWidget* parent_;
};

}  // namespace korvelant
