// Tpartyauswertungform ("Übersicht"): the bar chart of the QSOs per age of the worked operators
// in steps of 1, 5 or 10 years. Every figure (buckets, scale, title, tick labels, bar sizes)
// comes from logging/age_evaluation.h; this window draws it. "OK" or Esc closes it.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <array>
#include <optional>

#include "config/contest_record.h"
#include "logging/age_evaluation.h"

namespace korvelant {

class FileObject;

// The drawing: title, vertical axis with ten labels, bars, tick labels and axis caption; or the
// message of a log without counting QSOs. A screen reader gets the title as the name and the
// counts as the description.
class AgeChart : public QWidget {
  Q_OBJECT

 public:
  explicit AgeChart(QWidget* parent = nullptr);
  void Show(const AgeEvaluation& evaluation, AgeStep step);
  const AgeEvaluation& evaluation() const { return evaluation_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AgeEvaluation evaluation_;
  AgeStep step_ = AgeStep::kOneYear;
};

class Tpartyauswertungform : public QDialog {
  Q_OBJECT

 public:
  // `log` is the open QSO log of `contest`; both outlive the window.
  Tpartyauswertungform(const ContestRecord& contest, FileObject* log, QWidget* parent = nullptr);

  // Counts the log again with `step` and redraws; a failed read leaves the chart as it was.
  void ChooseStep(AgeStep step);

  AgeChart* Chart() const { return chart_; }
  QRadioButton* StepButton(int index) const { return steps_[index]; }
  QPushButton* OkButton() const { return btnOK_; }

 private:
  const ContestRecord& contest_;
  FileObject* log_;
  AgeChart* chart_;
  std::array<QRadioButton*, 3> steps_{};
  QPushButton* btnOK_;
};

// F11 and the evaluation button: the overview of the open log. A contest without start date
// gets its message instead and nothing opens. `geometry` is where the window stood the last
// time and afterwards where it stands now.
void ShowAgeEvaluation(const ContestRecord& contest, FileObject* log,
                       std::optional<QRect>& geometry, QWidget* parent);

}  // namespace korvelant
