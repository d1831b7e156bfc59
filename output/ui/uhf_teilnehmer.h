// Tuhfteilnehmer ("VHF/UHF-Contest"): the participant data of an EDI file that the contest record
// does not hold. It opens with the values of an EdiParticipant (OpenEdiParticipant) and its
// caption set to the contest's name; the texts it closes with go into the file's header.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string_view>
#include <vector>

#include "output/edi_participant.h"

namespace korvelant {

class Tuhfteilnehmer : public QDialog {
  Q_OBJECT

 public:
  // `caption`: the contest's name (Windows-1252); empty keeps "VHF/UHF-Contest".
  Tuhfteilnehmer(const EdiParticipant& values, std::string_view caption,
                 QWidget* parent = nullptr);

  // The texts of the fields as they stand.
  EdiParticipant Values() const;

  // The field named as in EdiFieldNames ("pcall", "rremarks" is no line edit), for tests.
  QLineEdit* Edit(std::string_view name) const;
  QComboBox* BandBox() const { return pband_; }
  QPlainTextEdit* Remarks() const { return rremarks_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  QLineEdit* AddEdit(QGroupBox* group, std::string_view name, const char* caption,
                     const std::string& value, int row, int column = 0);

  std::vector<std::pair<std::string_view, QLineEdit*>> edits_;
  QComboBox* pband_;
  QPlainTextEdit* rremarks_;
  QPushButton* ok_;
};

}  // namespace korvelant
