// Two small drawings of the settings dialog: a species' skin on its coloured body,
// and the pond's light by depth.
#pragma once
#include <QWidget>
#include <array>
#include <cstdint>

class SkinPreview : public QWidget {
  Q_OBJECT
 public:
  explicit SkinPreview(QWidget* parent = nullptr);
  void SetColour(int32_t colour);  // red + 256 green + 65536 blue
  void SetSkin(const std::array<int16_t, 14>& skin);
  // The three skin lines' end points in widget pixels, for tests.
  std::array<QPointF, 4> SkinPoints() const;
  int32_t Colour() const { return colour_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int32_t colour_ = 0;
  std::array<int16_t, 14> skin_{};
};

class LightStrataView : public QWidget {
  Q_OBJECT
 public:
  explicit LightStrataView(QWidget* parent = nullptr);
  void SetColours(const std::array<int32_t, 16>& colours);  // top to bottom
  const std::array<int32_t, 16>& Colours() const { return colours_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::array<int32_t, 16> colours_{};
};
