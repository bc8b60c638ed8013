/*
 * Paints gene activity into an image kept in memory and copies that image to the screen on demand.
 * A DrawGrid call is one cycle: it colours the boxes, moves the levels in levels_ one step and
 * draws the bars from the new levels. When the gene count no longer fits levels_, the levels start
 * again at 0 and DrawNumbers renews the numbers strip. ShowNoRobot blanks parts of the same image.
 */
#include "windows/gene_activity_window.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kBarsTop = 0;
// The strips take rows 0 to 37, 38 to 53 and 54 to 69, so the picture is 70 pixels high.
constexpr int kBoxesTop = GeneActivityWindow::kBarsHeight;
constexpr int kNumbersTop = kBoxesTop + GeneActivityWindow::kBoxesHeight;
constexpr int kHeight = kNumbersTop + GeneActivityWindow::kNumbersHeight;

// A filled box outlined in black, from x1 to x2 (fractional pixels) and y1 to y2.
void Box(QPainter& p, double x1, double y1, double x2, double y2, const QColor& fill) {
  p.setPen(Qt::black);
  p.setBrush(fill);
  p.drawRect(QRectF(x1, y1, x2 - x1, y2 - y1));
}

}  // namespace

GeneActivityWindow::GeneActivityWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("GeneActivityWindow"));
  setWindowTitle(QStringLiteral("Genes Activations"));
  setFixedSize(kWidth, kHeight);
  image_ = QImage(kWidth, kHeight, QImage::Format_RGB32);
  image_.fill(palette().window().color());
}

int16_t GeneActivityWindow::NextLevel(int16_t level, bool ran) {
  // Rounding to a whole level each cycle makes it settle short of both ends: from 0 a gene that
  // keeps running goes 20, 36, 49 and stops at 98 (98.4 rounds back), and an idle one stops
  // falling at 2 (1.6 rounds up).
  const double l = level;
  const double next = ran ? std::nearbyint(l + (100 - l) / 5) : std::nearbyint(l - l / 5);
  return static_cast<int16_t>(std::clamp(next, 0.0, 100.0));
}

void GeneActivityWindow::DrawGrid(const std::vector<bool>& ran) {
  const int n = static_cast<int>(ran.size()) - 1;
  if (n <= 0) return;  // no genes: no boxes to size
  QPainter p(&image_);
  const double w = static_cast<double>(kWidth) / n;
  for (int i = 0; i < n; ++i)
    Box(p, w * i, kBoxesTop, w * (i + 1), kBoxesTop + kBoxesHeight - 1, ran[i + 1] ? QColor(0, 255, 0) : QColor(255, 0, 0));
  if (static_cast<int>(levels_.size()) - 1 != n) {
    levels_.assign(static_cast<size_t>(n) + 1, 0);
    // DrawNumbers opens its own painter on image_, and an image takes only one painter at a time,
    // so this one is closed first and reopened afterwards.
    p.end();
    DrawNumbers(n);
    p.begin(&image_);
  }
  const double H = kBarsHeight;
  for (int i = 0; i < n; ++i) {
    int16_t& L = levels_[static_cast<size_t>(i) + 1];
    L = NextLevel(L, ran[i + 1]);
    const double h = L / 100.0 * H;
    Box(p, w * i, kBarsTop, w * (i + 1), kBarsTop + H - h, QColor(0, 0, 255));
    Box(p, w * i, kBarsTop + H - h, w * (i + 1), kBarsTop + H - 1, QColor(0, 255, 255));
  }
  p.end();
  update();
}

void GeneActivityWindow::DrawNumbers(int n) {
  numbers_.clear();
  QPainter p(&image_);
  p.fillRect(QRect(0, kNumbersTop, kWidth, kNumbersHeight), palette().window());
  QFont f = p.font();
  f.setPixelSize(9);
  p.setFont(f);
  p.setPen(Qt::black);
  const double W = kWidth;
  const double halfDigit = 40.0 / 15.0;
  auto digits = [](int k) { return static_cast<int>(std::to_string(k).size()); };
  if (n <= 24) {
    for (int k = 1; k <= n; ++k) {
      // The middle of box k, moved left by half the text's estimated width: for k = 10 of 10 that
      // is 342.9 + 19.05 - 5.33, about 356.6.
      const double x = W / n * (k - 1) + W / n / 2 - halfDigit * digits(k);
      p.drawText(QPointF(x, kNumbersTop + 10), QString::number(k));
      numbers_.push_back(k);
    }
  } else {
    for (int k = 5; k <= n - 1; k += 5) {
      const double x = W / n * k + W / n / 2 - halfDigit * digits(k + 1);
      p.drawText(QPointF(x, kNumbersTop + 10), QString::number(k));
      const double tick = (k - 1) * W / n;
      p.drawLine(QPointF(tick, kNumbersTop), QPointF(tick, kNumbersTop + kNumbersHeight / 2.0));
      numbers_.push_back(k);
    }
  }
}

void GeneActivityWindow::ShowNoRobot() {
  QPainter p(&image_);
  // The numbers strip and levels_ are left alone, so a later DrawGrid with the same gene count
  // goes on from the old levels.
  p.fillRect(QRect(0, kBoxesTop, kWidth, kBoxesHeight), Qt::black);
  p.fillRect(QRect(0, kBarsTop, kWidth, kBarsHeight), Qt::black);
  p.end();
  update();
}

void GeneActivityWindow::SetCaptionNote(const QString& note) {
  const QString caption = QStringLiteral("Genes Activations") + note;
  if (windowTitle() != caption) setWindowTitle(caption);
}

void GeneActivityWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, image_);
}
