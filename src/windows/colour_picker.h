// The colour picker: mixes a colour from red, green and blue with three sliders.
// A caller sets color, SelectColor and UseThisColor, shows the window modally,
// and afterwards takes color when SelectColor is true, otherwise OldColor.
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

  // Loads the sliders and labels with col's components and mixes color from them.
  void setcolor(int32_t col);

  int32_t color = 0;
  int32_t OldColor = 0;
  bool SelectColor = false;
  bool UseThisColor = false;

  QSlider* SliderR() const { return sliders_[0]; }
  QSlider* SliderG() const { return sliders_[1]; }
  QSlider* SliderB() const { return sliders_[2]; }
  QLabel* LabelR() const { return labels_[0]; }
  QLabel* LabelG() const { return labels_[1]; }
  QLabel* LabelB() const { return labels_[2]; }
  QFrame* Shape1() const { return shape1_; }
  QPushButton* UseColor() const { return useColor_; }

 protected:
  // Every showing runs the loading steps, so OldColor is the colour the caller set.
  void showEvent(QShowEvent* event) override;

 private:
  void Scroll(int which, int value);
  void ComposeColor();

  int32_t red_ = 0;
  int32_t green_ = 0;
  int32_t blue_ = 0;
  QSlider* sliders_[3] = {};
  QLabel* labels_[3] = {};
  QFrame* shape1_ = nullptr;
  QPushButton* useColor_ = nullptr;
};
