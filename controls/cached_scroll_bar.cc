/*
 * Paints a QScrollBar from a cached pixmap instead of drawing it on every repaint. event() and the
 * mouse handlers track the hovered and pressed part by hit-testing through the style. Option()
 * turns that state into the slider option QScrollBar itself would paint with. paintEvent() packs
 * every value the drawing depends on into a Look, draws into picture_ only when that Look differs
 * from look_, and otherwise just copies picture_; draws_ counts the real drawings.
 */
#include "controls/cached_scroll_bar.h"

#include <QMouseEvent>
#include <QPainter>

namespace korvelant {

CachedScrollBar::CachedScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

QStyleOptionSlider CachedScrollBar::Option() const {
  // As QScrollBar paints itself: every part, the pressed part sunken, else the hovered one lit.
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.subControls = QStyle::SC_All;
  if (pressed_ != QStyle::SC_None) {
    option.activeSubControls = pressed_;
    option.state |= QStyle::State_Sunken;
  } else {
    option.activeSubControls = hover_;
  }
  return option;
}

// Builds a fresh option rather than using Option(), so the hit test works on the bar's geometry
// alone, without the current hover or press state.
QStyle::SubControl CachedScrollBar::ControlAt(const QPoint& at) const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.subControls = QStyle::SC_All;
  return style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, at, this);
}

bool CachedScrollBar::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
      // hover_ feeds activeSubControls and so the Look, so moving the pointer onto another part
      // forces one new drawing.
      hover_ = ControlAt(static_cast<QHoverEvent*>(event)->position().toPoint());
      break;
    case QEvent::HoverLeave:
      hover_ = QStyle::SC_None;
      break;
    default:
      break;
  }
  return QScrollBar::event(event);
}

void CachedScrollBar::mousePressEvent(QMouseEvent* event) {
  // Recorded before the base handler, so the repaint it causes already draws the pressed part
  // sunken.
  pressed_ = ControlAt(event->position().toPoint());
  QScrollBar::mousePressEvent(event);
}

void CachedScrollBar::mouseReleaseEvent(QMouseEvent* event) {
  // Cleared before the base handler; update() then asks for a repaint, so the cached picture,
  // which still shows the sunken part, is replaced.
  pressed_ = QStyle::SC_None;
  QScrollBar::mouseReleaseEvent(event);
  update();
}

void CachedScrollBar::paintEvent(QPaintEvent*) {
  const QStyleOptionSlider option = Option();
  Look look;
  look.size = size();
  look.ratio = devicePixelRatioF();
  look.minimum = option.minimum;
  look.maximum = option.maximum;
  look.position = option.sliderPosition;
  look.value = option.sliderValue;
  look.page = option.pageStep;
  look.step = option.singleStep;
  // State flags and active parts are stored as plain ints, which keeps Look comparable with the
  // defaulted operator==.
  look.state = static_cast<int>(option.state);
  look.active = static_cast<int>(option.activeSubControls);
  look.horizontal = option.orientation == Qt::Horizontal;
  look.upside_down = option.upsideDown;
  // A palette's cacheKey changes whenever the palette does, and the style pointer changes with a
  // style switch, so either one forces a new drawing.
  look.palette = palette().cacheKey();
  look.style = style();
  // For example, resizing from 16×300 to 16×400 changes look.size, so the bar is drawn once and
  // draws_ rises by one; a following repaint with nothing changed only copies picture_.
  if (picture_.isNull() || !(look == look_)) {
    // The pixmap is sized in device pixels (16×300 at ratio 2 gives 32×600) but paints in logical
    // units through setDevicePixelRatio; the transparent fill leaves the parts the style does not
    // paint see-through.
    QPixmap picture(look.size * look.ratio);
    picture.setDevicePixelRatio(look.ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    painter.end();
    picture_ = picture;
    look_ = look;
    ++draws_;
  }
  QPainter(this).drawPixmap(0, 0, picture_);
}

}  // namespace korvelant
