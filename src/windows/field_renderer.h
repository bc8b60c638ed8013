// Draws a world into an image for a given view: ties, then shots, then robots, the
// portals and the background picture, and the environment grid's squares. Separate
// from the widget so that it can be used (and tested) without a window.
//
// The shapes are put into the image's pixels directly rather than through a painter:
// the robots are drawn every cycle, and this way a frame allocates nothing and costs a
// few row spans per robot.
#pragma once
#include <QImage>
#include <QString>
#include <cstdint>

#include "common/field_view.h"

struct ExchangeState;
struct World;

struct FieldDrawOptions {
  bool dispskin = false;   // draw the skins in the detail view
  bool Smileys = false;    // polygon bodies instead of circles
  // The exchange's state, for the upload portal's picture (the run's; none: blocked).
  const ExchangeState* exchange = nullptr;
};

class FieldRenderer {
 public:
  static constexpr int32_t kBackColor = 0x511206;  // the field's dark blue, 24-bit (red lowest)

  FieldRenderer();

  FieldDrawOptions opt;

  // The background picture ("" for none); drawn at the image's top-left at its own size.
  // False when the file could not be read (the picture is then dropped).
  bool LoadBackground(const QString& file);
  void ClearBackground();
  bool HasBackground() const { return !background_.isNull(); }

  // Drawing the ties in active mode spends their flashes (a flash shows once); a
  // drawing made between two of the main loop's redraws keeps them for the next.
  enum class Flashes { Spend, Keep };

  // The whole field: the canvas cleared (to the picture, if any), then the ties, the
  // shots and the robots. img must be Format_RGB32 and not null.
  void Render(World& w, const FieldView& view, QImage& img, Flashes flashes = Flashes::Spend);
  // The three layers, drawn over what the image holds.
  void DrawAllTies(World& w, const FieldView& view, QImage& img, Flashes flashes = Flashes::Spend);
  // What drawing the ties does to the world, without drawing: the flashes are spent.
  void SpendTieFlashes(World& w, const FieldView& view, QImage& img);
  void DrawShots(const World& w, const FieldView& view, QImage& img);
  void DrawAllRobs(World& w, const FieldView& view, QImage& img);
  // A filled rectangle from field point (x1, y1) to (x2, y2) in a 24-bit colour.
  void FillFieldRect(const FieldView& view, QImage& img, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     int32_t color);
  // The canvas cleared to the background colour and picture.
  void Clear(QImage& img);

  // Pixels per field unit across: the image width over the visible width.
  static float PixelsPerUnit(const FieldView& view, const QImage& img);
  // 24-bit colour (red lowest) to the image's pixel value.
  static uint32_t Pixel(int32_t color) {
    const uint32_t c = static_cast<uint32_t>(color);
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
  }

  // The portal pictures: uploads blocked, uploads open, incoming.
  const QImage& Grata() const { return grata_; }
  const QImage& Vortice() const { return vortice_; }
  const QImage& Arrows() const { return arrows_; }

 private:
  void DrawPortals(const World& w, const FieldView& view, QImage& img);
  void TiePass(World& w, const FieldView& view, QImage& img, bool draw, bool spend);

  QImage background_;
  QImage grata_, vortice_, arrows_;
};
