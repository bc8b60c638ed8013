/*
 * Keeps three colour components, red_, green_ and blue_, as the source from which the public
 * colour is mixed. They change in two ways: SetColour splits a whole colour into them, and a moved
 * slider replaces one of them. Both paths end in MixColour, which recomputes colour and repaints
 * the swatch. The components may lie outside what a slider can show, so the sliders are a view of
 * them and not the store.
 */
#include "windows/colour_picker.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

#include "common/numeric.h"
#include "windows/localize.h"

namespace {

constexpr int kCaptionText = 9001;

// Whole part rounded down, so a negative colour still splits consistently.
int64_t FloorDiv(int64_t a, int64_t b) {
  // C++ division truncates toward zero, so a negative inexact quotient is lowered by one. For -1
  // and 256, q starts at 0 and becomes -1, leaving a remainder of 255.
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

ColourPicker::ColourPicker(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ColourPicker"));
  setWindowTitle(QStringLiteral("Custom Color"));
  SetTag(this, kCaptionText);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

  auto* grid = new QGridLayout(this);
  swatch_ = new QFrame(this);
  swatch_->setObjectName(QStringLiteral("Swatch"));
  swatch_->setFrameShape(QFrame::Box);
  swatch_->setAutoFillBackground(true);
  swatch_->setMinimumSize(48, 48);
  grid->addWidget(swatch_, 0, 0, 3, 1);

  const char* sliderNames[3] = {"RedSlider", "GreenSlider", "BlueSlider"};
  const char* labelNames[3] = {"RedLabel", "GreenLabel", "BlueLabel"};
  for (int i = 0; i < 3; ++i) {
    labels_[i] = new QLabel(QStringLiteral("0"), this);
    labels_[i]->setObjectName(QLatin1String(labelNames[i]));
    labels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labels_[i]->setMinimumWidth(28);
    grid->addWidget(labels_[i], i, 1);
    sliders_[i] = new QSlider(Qt::Horizontal, this);
    sliders_[i]->setObjectName(QLatin1String(sliderNames[i]));
    sliders_[i]->setRange(0, 255);
    sliders_[i]->setSingleStep(1);
    sliders_[i]->setPageStep(5);
    sliders_[i]->setMinimumWidth(200);
    grid->addWidget(sliders_[i], i, 2);
    // i is captured by value, so each slider keeps its own component index after the loop ends.
    connect(sliders_[i], &QSlider::valueChanged, this, [this, i](int v) { SliderMoved(i, v); });
  }
  // One letter per row, so each stands beside its own slider.
  const char* letters[3] = {"R", "G", "B"};
  for (int i = 0; i < 3; ++i) {
    auto* letter = new QLabel(QLatin1String(letters[i]), this);
    letter->setObjectName(QLatin1String(letters[i]) + QStringLiteral("Letter"));
    grid->addWidget(letter, i, 3);
  }
  useButton_ = new QPushButton(QStringLiteral("Use This Color"), this);
  useButton_->setObjectName(QStringLiteral("UseButton"));
  grid->addWidget(useButton_, 3, 0, 1, 4);
  // Both flags are set before accept(), which ends the modal run and returns to the caller that
  // reads them. Closing the window another way leaves them as the caller set them.
  connect(useButton_, &QPushButton::clicked, this, [this] {
    useClicked = true;
    chosen = true;
    accept();
  });
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  MixColour();
}

int32_t ColourPicker::Compose(int32_t red, int32_t green, int32_t blue) {
  // The factors are widened to 64 bits first, so large components cannot overflow in the products.
  // Red 255, green 128 and blue 0 give 255 + 32768 = 33023.
  return num::SatLong(int64_t{red} + int64_t{green} * 256 + int64_t{blue} * 65536);
}

void ColourPicker::showEvent(QShowEvent* event) {
  LocalizeForm(this);
  // Must come before SetColour, which writes colour again through MixColour.
  previousColour = colour;
  SetColour(colour);
  QDialog::showEvent(event);
}

// Rounding down keeps red and green within 0 to 255 and leaves any excess or sign in blue. 33023
// splits into blue 0, green 128, red 255; -1 splits into blue -1, green 255, red 255, which
// Compose turns back into -1.
void ColourPicker::SetColour(int32_t col) {
  const int64_t blue = FloorDiv(col, 65536);
  const int64_t rest = int64_t{col} - blue * 65536;
  const int64_t green = FloorDiv(rest, 256);
  blue_ = num::SatLong(blue);
  green_ = num::SatLong(green);
  red_ = num::SatLong(rest - green * 256);
  const int32_t parts[3] = {red_, green_, blue_};
  for (int i = 0; i < 3; ++i) {
    // The components are set here; the slider's own signal would clamp them.
    const QSignalBlocker block(sliders_[i]);
    sliders_[i]->setValue(parts[i]);
    labels_[i]->setText(QString::number(parts[i]));
  }
  MixColour();
}

// The other two components stay as they are, even when they lie outside the slider range.
void ColourPicker::SliderMoved(int which, int value) {
  (which == 0 ? red_ : which == 1 ? green_ : blue_) = value;
  labels_[which]->setText(QString::number(value));
  MixColour();
}

// Only the swatch gets clamped components, since QColor accepts 0 to 255; colour is mixed from the
// unclamped ones.
void ColourPicker::MixColour() {
  colour = Compose(red_, green_, blue_);
  QPalette pal = swatch_->palette();
  pal.setColor(QPalette::Window,
               QColor(std::clamp(red_, 0, 255), std::clamp(green_, 0, 255), std::clamp(blue_, 0, 255)));
  swatch_->setPalette(pal);
}
