// The colour picker: mixes a colour from red, green and blue with three sliders.
// A caller sets colour and clears chosen and useClicked, shows the window modally,
// and afterwards takes colour when chosen is true, otherwise previousColour.
#pragma once
#include <QDialog>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;
class QSlider;

class ColourPicker : public QDialog {
  Q_OBJECT
 public:
  explicit ColourPicker(QWidget* parent = nullptr);

  // A colour as red + green * 256 + blue * 65536.
  static int32_t Compose(int32_t red, int32_t green, int32_t blue);

  // Loads the sliders and labels with col's components and mixes colour from them.
  void SetColour(int32_t col);

  int32_t colour = 0;
  int32_t previousColour = 0;
  bool chosen = false;
  bool useClicked = false;

  QSlider* RedSlider() const { return sliders_[0]; }
  QSlider* GreenSlider() const { return sliders_[1]; }
  QSlider* BlueSlider() const { return sliders_[2]; }
  QLabel* RedLabel() const { return labels_[0]; }
  QLabel* GreenLabel() const { return labels_[1]; }
  QLabel* BlueLabel() const { return labels_[2]; }
  QFrame* Swatch() const { return swatch_; }
  QPushButton* UseButton() const { return useButton_; }

 protected:
  // Every showing runs the loading steps, so previousColour is the colour the caller set.
  void showEvent(QShowEvent* event) override;

 private:
  void SliderMoved(int which, int value);
  void MixColour();

  int32_t red_ = 0;
  int32_t green_ = 0;
  int32_t blue_ = 0;
  QSlider* sliders_[3] = {};
  QLabel* labels_[3] = {};
  QFrame* swatch_ = nullptr;
  QPushButton* useButton_ = nullptr;
};
