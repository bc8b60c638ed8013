/*
 * Paints a species' body with its skin lines, and a column of sixteen light bands. The setters
 * copy their data and request a repaint; the drawing itself happens later in paintEvent, so
 * several changes can share one repaint. SkinPoints converts the skin numbers to pixels for the
 * body's picture, and ColourOf unpacks the colours of both widgets.
 */
#include "windows/skin_preview.h"

#include <QPainter>
#include <cmath>

namespace {
// Red is in the lowest byte, the reverse of Qt's QRgb: 255 is pure red and 65280 pure green.
QColor ColourOf(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
constexpr int kPreview = 64;  // the body's diameter in pixels (a robot is 120 field units)
}  // namespace

SkinPreview::SkinPreview(QWidget* parent) : QWidget(parent) { setFixedSize(kPreview + 16, kPreview + 16); }

void SkinPreview::SetColour(int32_t colour) {
  colour_ = colour;
  update();
}

void SkinPreview::SetSkin(const std::array<int16_t, 14>& skin) {
  skin_ = skin;
  update();
}

std::array<QPointF, 4> SkinPreview::SkinPoints() const {
  const QPointF c(width() / 2.0, height() / 2.0);
  const double scale = kPreview / 120.0;
  std::array<QPointF, 4> p;
  for (int j = 0; j < 4; ++j) {
    // The first eight numbers are four pairs of radius in field units and angle in hundredths of a
    // radian. Radius 60 with angle 157 gives 60 * 64 / 120 = 32 pixels at 1.57 radians: on the
    // rim, straight below the centre, as y grows downwards.
    const double r = skin_[2 * j], a = skin_[2 * j + 1] / 100.0;
    p[j] = c + QPointF(r * scale * std::cos(a), r * scale * std::sin(a));
  }
  return p;
}

void SkinPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(20, 20, 20));
  const QColor col = ColourOf(colour_);
  const QPointF c(width() / 2.0, height() / 2.0);
  p.setPen(QPen(col, 4));
  p.setBrush(col);
  p.drawEllipse(c, kPreview / 2.0, kPreview / 2.0);
  // The eye: a white dot on the right edge.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(c + QPointF(kPreview / 2.0, 0), 2.5, 2.5);
  const auto pts = SkinPoints();
  p.setPen(QPen(col.darker(250), 2));
  for (int j = 0; j < 3; ++j) p.drawLine(pts[j], pts[j + 1]);
}

LightStrataView::LightStrataView(QWidget* parent) : QWidget(parent) { setFixedSize(80, 16 * 5 + 4); }

void LightStrataView::SetColours(const std::array<int32_t, 16>& colours) {
  colours_ = colours;
  update();
}

void LightStrataView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 255, 255));
  // Bands of 4 pixels every 5 leave a background line between them. The last one starts at 77 and
  // ends within the height of 84.
  for (int i = 0; i < 16; ++i) p.fillRect(QRect(2, 2 + i * 5, width() - 4, 4), ColourOf(colours_[i]));
}
