// A scroll bar that keeps its last picture: as long as nothing it shows has changed (size, range,
// position, page, hover and press, style, palette), a repaint copies the picture instead of
// drawing the bar again. Qt's Fusion style draws a long bar slowly (about 3 ms for the browse
// grid's two bars), and a window is repainted (where a dialog covered it, when it is shown,
// restored or resized) far more often than its grid scrolls.
#pragma once

#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace korvelant {

class CachedScrollBar : public QScrollBar {
 public:
  explicit CachedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  // How often the bar was drawn rather than copied (for tests).
  int draws() const { return draws_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Look {
    QSize size;
    qreal ratio = 0;
    int minimum = 0, maximum = 0, position = 0, value = 0, page = 0, step = 0;
    int state = 0, active = 0;
    bool horizontal = false, upside_down = false;
    qint64 palette = 0;
    const QStyle* style = nullptr;
    bool operator==(const Look&) const = default;
  };

  QStyleOptionSlider Option() const;
  QStyle::SubControl ControlAt(const QPoint& at) const;

  QStyle::SubControl hover_ = QStyle::SC_None;
  QStyle::SubControl pressed_ = QStyle::SC_None;
  Look look_;
  QPixmap picture_;
  int draws_ = 0;
};

}  // namespace korvelant
