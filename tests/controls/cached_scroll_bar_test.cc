// The scroll bar that keeps its picture looks exactly like Qt's own in every state it shows, and
// draws again only when something it shows has changed.
#include "controls/cached_scroll_bar.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>

namespace korvelant {
namespace {

QImage Picture(QWidget& widget) { return widget.grab().toImage(); }

TEST(CachedScrollBar, LooksLikeQtsOwnAndDrawsOnlyWhatChanged) {
  struct Case {
    Qt::Orientation orientation;
    int width, height, maximum, page, value;
  } cases[] = {
      {Qt::Horizontal, 1250, 16, 9, 10, 0},   // the browse grid's column bar
      {Qt::Horizontal, 1250, 16, 9, 10, 9},
      {Qt::Vertical, 16, 420, 247, 30, 0},    // the record bar of a large log
      {Qt::Vertical, 16, 420, 247, 30, 123},
      {Qt::Vertical, 16, 420, 247, 30, 247},
      {Qt::Vertical, 16, 420, 0, 1, 0},       // an empty file
  };
  for (const Case& c : cases) {
    QScrollBar plain(c.orientation);
    CachedScrollBar cached(c.orientation);
    for (QScrollBar* bar : {&plain, static_cast<QScrollBar*>(&cached)}) {
      bar->resize(c.width, c.height);
      bar->setRange(0, c.maximum);
      bar->setPageStep(c.page);
      bar->setValue(c.value);
    }
    EXPECT_EQ(Picture(cached), Picture(plain)) << c.maximum << " " << c.value;
    const int draws = cached.draws();
    (void)Picture(cached);
    EXPECT_EQ(cached.draws(), draws) << "nothing changed, the picture is copied";
  }

  // A change of value, size or enabled state draws again, and still as Qt's own.
  QScrollBar plain(Qt::Vertical);
  CachedScrollBar cached(Qt::Vertical);
  for (QScrollBar* bar : {&plain, static_cast<QScrollBar*>(&cached)}) {
    bar->resize(16, 300);
    bar->setRange(0, 100);
    bar->setPageStep(20);
  }
  (void)Picture(cached);
  int draws = cached.draws();
  for (QScrollBar* bar : {&plain, static_cast<QScrollBar*>(&cached)}) bar->setValue(60);
  EXPECT_EQ(Picture(cached), Picture(plain));
  EXPECT_EQ(cached.draws(), draws + 1);
  draws = cached.draws();
  for (QScrollBar* bar : {&plain, static_cast<QScrollBar*>(&cached)}) bar->resize(16, 200);
  EXPECT_EQ(Picture(cached), Picture(plain));
  EXPECT_EQ(cached.draws(), draws + 1);

  // The slider held down with the mouse is drawn pressed, and released again as before.
  QStyleOptionSlider option;
  option.initFrom(&plain);
  option.orientation = Qt::Vertical;
  option.minimum = plain.minimum();
  option.maximum = plain.maximum();
  option.sliderPosition = plain.value();
  option.sliderValue = plain.value();
  option.pageStep = plain.pageStep();
  option.singleStep = plain.singleStep();
  const QPoint on_slider =
      plain.style()
          ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &plain)
          .center();
  const QImage at_rest = Picture(plain);
  for (QScrollBar* bar : {&plain, static_cast<QScrollBar*>(&cached)}) {
    QTest::mousePress(bar, Qt::LeftButton, {}, on_slider);
  }
  ASSERT_NE(Picture(plain), at_rest) << "the style draws a pressed slider as at rest";
  EXPECT_EQ(Picture(cached), Picture(plain)) << "pressed";
  for (QScrollBar* bar : {&plain, static_cast<QScrollBar*>(&cached)}) {
    QTest::mouseRelease(bar, Qt::LeftButton, {}, on_slider);
  }
  EXPECT_EQ(Picture(cached), Picture(plain)) << "released";

  for (QScrollBar* bar : {&plain, static_cast<QScrollBar*>(&cached)}) bar->setEnabled(false);
  EXPECT_EQ(Picture(cached), Picture(plain));
}

}  // namespace
}  // namespace korvelant
