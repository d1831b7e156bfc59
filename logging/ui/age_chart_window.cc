/*
 * Draws the bar chart of an AgeEvaluation and hosts it in a modal dialog. Each of the three radio
 * buttons, when switched on, makes ChooseStep count the log again with its step and hand the
 * result to AgeChart::Show. Show stores the result and schedules a repaint, and paintEvent draws
 * only from the stored evaluation and step. The constructor checks the one-year button, so the
 * chart is filled before exec. ShowAgeEvaluation refuses a contest without start date and carries
 * the window's geometry from one opening to the next.
 */
#include "logging/ui/age_chart_window.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "base/dialogs.h"
#include "controls/text_convert.h"
#include "logging/qso_log_search.h"

namespace korvelant {

namespace {

QString Q(std::string_view text) {
  return FromWindows1252(text);
}

// The chart's margins around the axes, in pixels.
constexpr int kLeft = 56;     // the vertical axis labels
constexpr int kTop = 40;      // the title
constexpr int kRight = 90;    // the last tick label "90 und mehr"
constexpr int kBottom = 120;  // the tick labels (turned upright for grouped steps) and the caption

constexpr AgeStep kSteps[3] = {AgeStep::kOneYear, AgeStep::kFiveYears, AgeStep::kTenYears};

}  // namespace

AgeChart::AgeChart(QWidget* parent) : QWidget(parent) {
  // The width holds every bucket plus 30 pixels for the last, widest bar. The height holds the
  // title, the axis and the tick labels below it.
  setMinimumSize(kLeft + kAgeBuckets * kAgePixelsPerBucket + 30 + kRight,
                 kTop + kAgeAxisPixels + kBottom);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void AgeChart::Show(const AgeEvaluation& evaluation, AgeStep step) {
  evaluation_ = evaluation;
  step_ = step;
  if (evaluation.outcome == AgeEvaluation::Outcome::kChart) {
    setAccessibleName(Q(evaluation.title));
    QStringList counts;
    // The description names each bucket with its count, so a screen reader hears the figures the
    // bars show.
    for (const auto& [bucket, count] : evaluation.Buckets()) {
      counts << QStringLiteral("%1: %2").arg(bucket).arg(count);
    }
    setAccessibleDescription(Q(kAgeAxisCaption) + QStringLiteral(" ") +
                             counts.join(QStringLiteral(", ")));
  } else {
    setAccessibleName(Q(evaluation.Message()));
    setAccessibleDescription(QString());
  }
  update();
}

void AgeChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A log without counting QSOs shows only the evaluation's message, centred, with no axes.
  if (evaluation_.outcome != AgeEvaluation::Outcome::kChart) {
    painter.drawText(rect(), Qt::AlignCenter, Q(evaluation_.Message()));
    return;
  }
  const QFontMetrics metrics(font());
  QFont title_font = font();
  title_font.setBold(true);
  painter.setFont(title_font);
  painter.drawText(QRect(0, 8, width(), kTop - 12), Qt::AlignHCenter | Qt::AlignVCenter,
                   Q(evaluation_.title));
  painter.setFont(font());

  const int base = kTop + kAgeAxisPixels;  // y of the horizontal axis
  // The horizontal axis ends after the last bar, whose width depends on the step.
  const int axis_end = kLeft + kAgeBuckets * kAgePixelsPerBucket + AgeBarWidth(step_);
  painter.drawLine(kLeft, kTop, kLeft, base);
  painter.drawLine(kLeft, base, axis_end, base);
  // Ten labels, each a tenth of the top.
  for (int i = 1; i <= 10; ++i) {
    // Integer division truncates: with top 25 the first label reads 2 and the fifth 12, each a
    // tenth of the axis height higher.
    const int y = base - kAgeAxisPixels * i / 10;
    const int32_t value = evaluation_.top * i / 10;
    painter.drawLine(kLeft - 4, y, kLeft, y);
    painter.drawText(QRect(0, y - metrics.height() / 2, kLeft - 8, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(value));
  }
  // The bars.
  painter.setBrush(QColor(0x55, 0x86, 0xEA));
  for (const auto& [bucket, count] : evaluation_.Buckets()) {
    const int h = AgeBarHeight(count, evaluation_.top);
    // One pixel less than the bar width leaves a gap between neighbouring bars.
    painter.drawRect(kLeft + bucket * kAgePixelsPerBucket, base - h, AgeBarWidth(step_) - 1, h);
  }
  // The tick labels below their buckets; upright ones would overlap with grouped steps.
  const bool upright = step_ == AgeStep::kOneYear;
  int lowest = base;
  for (const auto& [bucket, label] : AgeTickLabels(step_)) {
    const int x = kLeft + bucket * kAgePixelsPerBucket + AgeBarWidth(step_) / 2;
    painter.drawLine(x, base, x, base + 4);
    const QString text = Q(label);
    const int w = metrics.horizontalAdvance(text);
    // The last bucket's label is turned even with one-year steps, so it reaches downward instead
    // of to the right.
    if (upright && bucket != kAgeLastBucket) {
      painter.drawText(x - w / 2, base + 6 + metrics.ascent(), text);
      lowest = std::max(lowest, base + 6 + metrics.height());
    } else {
      painter.save();
      // Moving by half the ascent and turning by 90 degrees writes the text downward, centred on
      // the tick. Its end then lies the text's width below the axis, which is what lowest records.
      painter.translate(x + metrics.ascent() / 2, base + 6);
      painter.rotate(90);
      painter.drawText(0, 0, text);
      painter.restore();
      lowest = std::max(lowest, base + 6 + w);
    }
  }
  // The caption goes below the lowest tick label, so it moves down when labels are turned.
  painter.drawText(QRect(kLeft, lowest + 4, axis_end - kLeft, metrics.height()), Qt::AlignHCenter,
                   Q(kAgeAxisCaption));
}

Tpartyauswertungform::Tpartyauswertungform(const ContestRecord& contest, FileObject* log,
                                           QWidget* parent)
    : QDialog(parent), contest_(contest), log_(log) {
  setObjectName(QStringLiteral("Tpartyauswertungform"));
  setWindowTitle(QString::fromUtf8("Übersicht"));
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  auto* choice = new QHBoxLayout;
  const char* captions[3] = {"Ein-Jahres-Schritte", "5-Jahres-Schritte", "10-Jahres-Schritte"};
  for (int i = 0; i < 3; ++i) {
    steps_[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
    choice->addWidget(steps_[i]);
    const AgeStep step = kSteps[i];
    // toggled also fires for the button switched off; only the one switched on recounts.
    connect(steps_[i], &QRadioButton::toggled, this, [this, step](bool on) {
      if (on) ChooseStep(step);
    });
  }
  choice->addStretch(1);
  outer->addLayout(choice);
  chart_ = new AgeChart(this);
  outer->addWidget(chart_, 1);
  auto* buttons = new QHBoxLayout;
  btnOK_ = new QPushButton(QStringLiteral("OK"), this);
  buttons->addStretch(1);
  buttons->addWidget(btnOK_);
  outer->addLayout(buttons);
  connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
  // Checking the first button emits toggled, which runs ChooseStep before the dialog is shown.
  steps_[0]->setChecked(true);  // draws the one-year chart
}

void Tpartyauswertungform::ChooseStep(AgeStep step) {
  // A fresh search for each step, so every chart is counted from the log as it stands.
  FileObjectQsoLogSearch search(log_);
  AgeEvaluation evaluation;
  if (!EvaluateAges(contest_, search, step, &evaluation).ok()) return;  // reported by the file
  chart_->Show(evaluation, step);
}

void ShowAgeEvaluation(const ContestRecord& contest, FileObject* log,
                       std::optional<QRect>& geometry, QWidget* parent) {
  // A start date of zero or less counts as missing: the message is shown and no window opens.
  if (contest.Get(contest::kStartDate) <= 0) {
    ShowInfo(std::string(kAgeNoStartDate));
    return;
  }
  Tpartyauswertungform window(contest, log, parent);
  if (geometry) window.setGeometry(*geometry);
  window.exec();
  // The geometry is read after exec returns, so the next opening puts the window where it was
  // left.
  geometry = window.geometry();
}

}  // namespace korvelant
