// The start-region editor of the species page: a mini-map of the field with the
// selected species' start region as a rectangle and a handle at each corner.
// Dragging a handle changes that species' region in the settings being edited.
#pragma once
#include <QWidget>
#include <optional>

#include "settings/region_map.h"

struct SettRec;

class RegionEditor : public QWidget {
  Q_OBJECT
 public:
  explicit RegionEditor(QWidget* parent = nullptr);

  // Places the handles from species selSpec of *sett (-1: none) and, from then
  // on, writes the region back into that species after every drag.
  void ShowSpecies(SettRec* sett, int selSpec);

  const regionmap::Handles& Handles() const { return handles_; }
  // The frame's top-left corner and a handle's rectangle, in widget pixels.
  QPoint FrameOrigin() const;
  QRect HandleRect(regionmap::Corner c) const;
  static constexpr double kTwipsPerPixel = 15.0;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 signals:
  // After every drag that wrote a region.
  void RegionChanged(int selSpec);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::optional<regionmap::Corner> HandleAt(QPoint p) const;
  QRect TwipsRect(int32_t left, int32_t top, int32_t width, int32_t height) const;
  void StoreRegion();

  regionmap::Handles handles_;
  SettRec* sett_ = nullptr;
  int selSpec_ = -1;
  std::optional<regionmap::Corner> dragging_;
};
