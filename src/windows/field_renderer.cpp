/*
 * Turns a World and a FieldView into pixels of a 32-bit image. The layer methods build a Mapping
 * from field units to pixels and a PixelCanvas over the image's memory, and draw nothing when
 * either is unusable. Render lays down background, ties, shots and robots in that order, so later
 * layers cover earlier ones. Ties and robots are reached by walking the world's robot list and
 * passing over slots that IsLiveRobot rejects. Drawing also writes to the world: the tie pass can
 * clear flashes, and skin drawing caches turned points in the robot record.
 */
#include "windows/field_renderer.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <algorithm>
#include <cmath>

#include "common/numeric.h"
#include "common/robot_table.h"
#include "storage/organism_exchange.h"
#include "windows/field_canvas.h"
#include "world/world_state.h"

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kForeColor = 0x000000;  // the window's drawing colour: the skins' first point
constexpr double kHalfBox = 60;           // a robot's centre from its x, y
constexpr double kBox = 120;
// Pens wider than this are no use on any screen; a view of zero width would ask for one.
constexpr int64_t kWidestPen = 1000;

// Field units to image pixels for one view and image size.
struct Mapping {
  double left = 0, top = 0, sx = 0, sy = 0;
  bool ok = false;
  // A zero, negative, NaN or infinite scale leaves ok false and both factors 0, so callers test ok
  // before they draw. With 1200 units shown on 600 pixels, sx is 0.5 and a point 100 units right
  // of left lands on pixel 50.
  Mapping(const FieldView& v, const QImage& img) {
    left = v.ScaleLeft;
    top = v.ScaleTop;
    if (v.ScaleWidth > 0 && v.ScaleHeight > 0 && std::isfinite(v.ScaleWidth) && std::isfinite(v.ScaleHeight)) {
      sx = img.width() / v.ScaleWidth;
      sy = img.height() / v.ScaleHeight;
      ok = std::isfinite(left) && std::isfinite(top) && !img.isNull();
    }
  }
  double X(double fx) const { return (fx - left) * sx; }
  double Y(double fy) const { return (fy - top) * sy; }
  double R(double units) const { return units * sx; }  // radii follow the horizontal scale
};

// A canvas without bits is the failure result that callers test for. The pointer belongs to the
// image and is good only until the image is replaced or detached, so a canvas is taken afresh for
// each layer.
PixelCanvas CanvasOf(QImage& img) {
  PixelCanvas c;
  if (img.isNull() || img.depth() != 32) return c;
  c.bits = reinterpret_cast<uint32_t*>(img.bits());
  c.width = img.width();
  c.height = img.height();
  c.stride = static_cast<int>(img.bytesPerLine() / 4);
  return c;
}

// A pen width from a pixel figure: at least 1.
int64_t PenOf(double v) { return std::max<int64_t>(1, num::RoundClamp(v, 1, kWidestPen)); }

// Integer part of 50 / (boxes across + 1): the dot width for a view so many units wide.
int64_t DotWidth(double viewWidth) {
  // Written as a negated test so that NaN takes this way out too, along with zero and negative
  // widths.
  if (!(viewWidth > 0)) return kWidestPen;
  // The 1 is added after the division: 1200 units are 10 boxes, giving 50 / 10 + 1 = 6 pixels, and
  // 6000 units are 50 boxes, giving 2.
  return num::FloorClamp(50.0 / (viewWidth / kBox) + 1.0, 1, kWidestPen);
}

// ---- the portal pictures, drawn once ----
QImage Picture(void (*paint)(QPainter&, double)) {
  constexpr int kSide = 96;
  QImage img(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it must be filled before painting; transparent lets
  // the field show around the figure.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p, kSide);
  return img;
}

void PaintGrata(QPainter& p, double s) {  // a closed grating
  p.setPen(QPen(QColor(170, 170, 180), s / 24));
  p.setBrush(QColor(60, 20, 20, 160));
  p.drawRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
  // Five bars each way cut the frame into six equal gaps. At side 96 the frame starts at 5.76 and
  // the bars follow 14.08 apart, the first at 19.84.
  for (int i = 1; i < 6; ++i) {
    const double t = s * (0.06 + 0.88 * i / 6);
    p.drawLine(QPointF(t, s * 0.06), QPointF(t, s * 0.94));
    p.drawLine(QPointF(s * 0.06, t), QPointF(s * 0.94, t));
  }
}

void PaintVortice(QPainter& p, double s) {  // an open whirl
  QPainterPath path;
  const double c = s / 2;
  path.moveTo(c, c);
  // 240 steps of 0.075 radians make 18 radians, a little under three turns, while the radius grows
  // evenly from the centre to 92% of the half side.
  for (int i = 1; i <= 240; ++i) {
    const double a = i * 0.075;
    const double r = c * 0.92 * i / 240;
    path.lineTo(c + r * std::cos(a), c + r * std::sin(a));
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(120, 200, 255), s / 20, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(path);
}

void PaintArrows(QPainter& p, double s) {  // four arrows pointing in
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(120, 255, 140));
  const double c = s / 2;
  for (int k = 0; k < 4; ++k) {
    // Each arrow starts again from the unturned state; without save and restore the shifts and
    // turns would add up from one arrow to the next.
    p.save();
    p.translate(c, c);
    p.rotate(90.0 * k);
    QPolygonF head;
    // The tip lies 12% of the half side from the centre and the tail 92% away, so the unturned
    // arrow sits above the centre and points down at it.
    head << QPointF(0, -c * 0.12) << QPointF(-c * 0.3, -c * 0.5) << QPointF(-c * 0.1, -c * 0.5)
         << QPointF(-c * 0.1, -c * 0.92) << QPointF(c * 0.1, -c * 0.92) << QPointF(c * 0.1, -c * 0.5)
         << QPointF(c * 0.3, -c * 0.5);
    p.drawPolygon(head);
    p.restore();
  }
}

// ---- robot bodies ----
struct RobPens {
  int64_t outline = 1;
  int64_t dot = 1;
};

// The ring of the focused or a highlighted robot.
void Ring(const PixelCanvas& c, const Mapping& m, const RobotRec& r, double radius, int32_t color, double pen,
          uint32_t fill) {
  // The ring is a filled disc, so it covers whatever lies under it and has to be drawn before the
  // robot's body.
  c.Circle(m.X(r.x + kHalfBox), m.Y(r.y + kHalfBox), m.R(radius), pen, FieldRenderer::Pixel(color), true,
           fill);
}

void WallSquare(const PixelCanvas& c, const Mapping& m, const RobotRec& r) {
  // x and y are the corner of the robot's box, so the square starts there without the half-box
  // shift that the round bodies need.
  c.FillRect(m.X(r.x), m.Y(r.y), m.X(r.x + kBox), m.Y(r.y + kBox), FieldRenderer::Pixel(kWhite));
}

// The sides of a robot's polygon. Saved robots carry no shape, so a loaded world's
// robots (and walls) have none: they get one from their serial, without a random
// draw that would change the run.
int Sides(const RobotRec& r) {
  if (r.shape >= 2 && r.shape <= 10) return r.shape;
  if (r.wall != 0) return 4;
  // The unsigned cast keeps the remainder within 0 to 2 even for a negative serial, so the result
  // is 3 to 5 sides. Serial 7 leaves 1 and gives 4 sides.
  return 3 + static_cast<int>(static_cast<uint32_t>(r.serial) % 3u);
}

void Polygon(const PixelCanvas& c, const Mapping& m, const RobotRec& r, double radius, double pen) {
  const int sides = Sides(r);
  const float u = 6.28f / static_cast<float>(sides);
  const double cx = r.x + kHalfBox, cy = r.y + kHalfBox;
  const uint32_t col = FieldRenderer::Pixel(r.robcol);
  const float aim = num::Finite(r.aim);
  int steps = 0;
  // The angle is a running float sum, so rounding decides whether the last value still passes the
  // 6.28 test. The step count caps the loop at one line more than there are sides; that extra line
  // runs over the first side again.
  for (float a = 0; a <= 6.28f && steps <= sides; a += u, ++steps) {
    const double a1 = a + aim, a2 = a + u + aim;
    // The sine is subtracted because pixel rows grow downwards while the aim turns anticlockwise
    // on the screen.
    c.Line(m.X(cx + radius * std::cos(a1)), m.Y(cy - radius * std::sin(a1)), m.X(cx + radius * std::cos(a2)),
           m.Y(cy - radius * std::sin(a2)), pen, col);
  }
}

void DrawRobDetail(const PixelCanvas& c, const Mapping& m, const World& w, int n, const FieldDrawOptions& o,
                   double pen, uint32_t fill) {
  const RobotRec& r = w.rob[n];
  // The radius is half a box plus one unit per 800 of body: a body of 8000 gives 70 units. The
  // same formula is used in the simple view and for the aim dot, and they must agree for the dot
  // to sit on the edge.
  const double rad = num::Finite(r.body) / 800.0 + 60.0;
  if (n == w.FocusRob) Ring(c, m, r, 2 * rad, kWhite, pen, fill);
  if (r.highlighted != 0) Ring(c, m, r, 2 * rad, kYellow, pen, fill);
  if (o.Smileys) {
    Polygon(c, m, r, rad, pen);
    return;
  }
  // This has the same radius as the first rings, since body / 400 + 120 is twice body / 800 + 60.
  // It puts white over the yellow of a robot that is both focused and highlighted; polygon bodies
  // have returned by now, so there the yellow stays on top.
  if (n == w.FocusRob) Ring(c, m, r, num::Finite(r.body) / 400.0 + 120.0, kWhite, pen, fill);
  if (r.wall != 0) {
    WallSquare(c, m, r);
  } else {
    c.Circle(m.X(r.x + kHalfBox), m.Y(r.y + kHalfBox), m.R(rad), pen, FieldRenderer::Pixel(r.robcol), true, fill);
  }
}

void DrawRobSimple(const PixelCanvas& c, const Mapping& m, const World& w, int n, double pen) {
  const RobotRec& r = w.rob[n];
  const double rad = num::Finite(r.body) / 800.0 + 60.0;
  const double ring = num::Finite(r.body) / 400.0 + 120.0;
  const uint32_t own = FieldRenderer::Pixel(r.robcol);
  // The rings are filled with the robot's own colour, like its body.
  if (r.highlighted != 0) Ring(c, m, r, ring, kYellow, pen, own);
  // Drawn after the yellow ring and at the same radius, so white wins when the robot is both
  // focused and highlighted.
  if (n == w.FocusRob) Ring(c, m, r, ring, kWhite, pen, own);
  if (r.wall != 0) {
    WallSquare(c, m, r);
  } else {
    c.Circle(m.X(r.x + kHalfBox), m.Y(r.y + kHalfBox), m.R(rad), pen, own, true, own);
  }
}

void DrawRobSkin(const PixelCanvas& c, const Mapping& m, RobotRec& r, double pen) {
  // The turned points are cached in the robot and renewed only when the aim differs from the one
  // they were made for. Changing Skin alone does not renew them.
  if (r.skinaim != r.aim) {
    for (int k = 0; k < 4; ++k) {
      const double len = r.Skin[2 * k];
      // Skin holds four pairs of length and angle, the angle in hundredths of a radian. With aim
      // 0, length 40 and angle 157 give 1.57 radians and the offset (60, 100), straight below the
      // centre.
      const double ang = r.Skin[2 * k + 1] / 100.0;
      r.skinpts[2 * k] = num::ToShort(std::cos(ang - r.aim) * len + 60.0);
      r.skinpts[2 * k + 1] = num::ToShort(std::sin(ang - r.aim) * len + 60.0);
    }
    r.skinaim = r.aim;
  }
  // The cached offsets already contain the 60 units to the centre, so they are added to x and y
  // directly.
  double px = m.X(static_cast<double>(r.x) + r.skinpts[0]);
  double py = m.Y(static_cast<double>(r.y) + r.skinpts[1]);
  c.Point(px, py, pen, FieldRenderer::Pixel(kForeColor));
  const uint32_t col = FieldRenderer::Pixel(r.robcol);
  for (int k = 1; k < 4; ++k) {
    const double qx = m.X(static_cast<double>(r.x) + r.skinpts[2 * k]);
    const double qy = m.Y(static_cast<double>(r.y) + r.skinpts[2 * k + 1]);
    c.Line(px, py, qx, qy, pen, col);
    px = qx;
    py = qy;
  }
}

void DrawAimDot(const PixelCanvas& c, const Mapping& m, const RobotRec& r, double pen) {
  if (r.wall != 0 || r.corpse != 0) return;
  const double rad = num::Finite(r.body) / 800.0 + 60.0;
  const double aim = num::Finite(r.aim);
  c.Point(m.X(r.x + kHalfBox + rad * std::cos(aim)), m.Y(r.y + kHalfBox - rad * std::sin(aim)), pen,
          FieldRenderer::Pixel(kWhite));
}

// ---- ties ----
// The tie from robot n's end k to its partner, between the two centres.
void TieLine(const PixelCanvas& c, const Mapping& m, const World& w, int n, int partner, double pen,
             int32_t color) {
  const RobotRec& a = w.rob[n];
  const RobotRec& b = w.rob[partner];
  c.Line(m.X(a.x + kHalfBox), m.Y(a.y + kHalfBox), m.X(b.x + kHalfBox), m.Y(b.y + kHalfBox), pen,
         FieldRenderer::Pixel(color));
}

void DrawTiesPlain(const PixelCanvas& c, const Mapping& m, const World& w, int n, int64_t box) {
  const RobotRec& r = w.rob[n];
  // Boxes of 2 pixels or less get a 4-pixel pen so that ties stay visible when zoomed out; above
  // that a tie is as wide as a robot's box.
  const double pen = box <= 2 ? 4 : static_cast<double>(box);
  for (int k = 1; k < kTieSlots; ++k) {
    const TieEnd& e = r.ties[k];
    // The first slot without a partner ends the list, so a robot's ties must be kept packed from
    // slot 1; a tie behind a gap would not be drawn.
    if (e.partner <= 0) break;
    // The upper bound guards the index into w.rob that TieLine makes with the partner.
    if (e.partner > kMaxRobs || e.passive != 0 || e.countdown <= 0) continue;
    TieLine(c, m, w, n, e.partner, pen, r.robcol);
  }
}

void DrawTiesActive(const PixelCanvas& c, const Mapping& m, World& w, int n, int64_t& box, bool draw, bool spend) {
  RobotRec& r = w.rob[n];
  double pen = static_cast<double>(PenOf(box / 4.0));
  // box is the caller's variable, so the raised value also holds for the robots that follow in the
  // same pass. The thin pen above was taken from the value before the raise.
  box = std::max<int64_t>(box, 2);
  for (int k = 1; k < kTieSlots; ++k) {
    TieEnd& e = r.ties[k];
    if (e.partner <= 0) break;
    if (e.partner > kMaxRobs || e.passive != 0) continue;
    int32_t color = r.robcol;
    // The pen stays at this width for the robot's later ties.
    if (e.countdown > 0) pen = static_cast<double>(PenOf(box / 2.0));
    // Later tests overwrite earlier ones: yellow beats red, red beats white, and white beats the
    // robot's own colour.
    if (e.memflash != 0) color = kWhite;
    if (e.nrgflash != 0) color = kRed;
    if (e.shareflash != 0) color = kYellow;
    // The colour has been chosen by now, so clearing the flags does not lose this frame's flash.
    // Passive ends were skipped above and keep theirs.
    if (spend) e.memflash = e.nrgflash = e.shareflash = 0;
    if (draw) TieLine(c, m, w, n, e.partner, pen, color);
  }
}

}  // namespace

FieldRenderer::FieldRenderer()
    : grata_(Picture(PaintGrata)), vortice_(Picture(PaintVortice)), arrows_(Picture(PaintArrows)) {}

bool FieldRenderer::LoadBackground(const QString& file) {
  // The old picture goes first, so a failed load leaves plain background colour rather than the
  // previous picture.
  background_ = QImage();
  if (file.isEmpty()) return true;
  QImage pic(file);
  if (pic.isNull()) return false;
  // Clear copies the rows as raw 32-bit pixels, which requires this format whatever the file held.
  background_ = pic.convertToFormat(QImage::Format_RGB32);
  return true;
}

void FieldRenderer::ClearBackground() { background_ = QImage(); }

float FieldRenderer::PixelsPerUnit(const FieldView& view, const QImage& img) {
  if (view.VisibleWidth <= 0) return 0;
  // Pen widths follow VisibleWidth, whereas Mapping places shapes by ScaleWidth; a view that
  // changes only one of them changes only one of these effects.
  return static_cast<float>(img.width()) / static_cast<float>(view.VisibleWidth);
}

void FieldRenderer::Clear(QImage& img) {
  const PixelCanvas c = CanvasOf(img);
  if (!c.bits) return;
  c.Fill(Pixel(kBackColor));
  if (background_.isNull()) return;
  // The picture stays under the drawing, at its own size from the top-left.
  const int rows = std::min(c.height, background_.height());
  const int cols = std::min(c.width, background_.width());
  for (int y = 0; y < rows; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(background_.constScanLine(y));
    std::copy(src, src + cols, c.row(y));
  }
}

void FieldRenderer::Render(World& w, const FieldView& view, QImage& img, Flashes flashes) {
  Clear(img);
  DrawAllTies(w, view, img, flashes);
  DrawShots(w, view, img);
  DrawAllRobs(w, view, img);
}

void FieldRenderer::DrawAllTies(World& w, const FieldView& view, QImage& img, Flashes flashes) {
  TiePass(w, view, img, true, flashes == Flashes::Spend);
}

void FieldRenderer::SpendTieFlashes(World& w, const FieldView& view, QImage& img) {
  // The image gets no drawing but must still be a 32-bit one and the view valid, because TiePass
  // returns before spending anything otherwise.
  TiePass(w, view, img, false, true);
}

void FieldRenderer::TiePass(World& w, const FieldView& view, QImage& img, bool draw, bool spend) {
  const Mapping m(view, img);
  const PixelCanvas c = CanvasOf(img);
  if (!m.ok || !c.bits) return;
  // 1000 pixels over 10000 visible units are 0.1 pixel per unit, so a box measures 12 pixels.
  int64_t box = num::RoundClamp(PixelsPerUnit(view, img) * 120.0, 0, kWidestPen);
  const bool active = w.CurSett.TieDrawMode != 0;
  const list& l = w.RobList;
  for (int32_t nd = l.firstrob(); nd != list::last; nd = l.nextnode(nd)) {
    const int n = l.robn(nd);
    if (!IsLiveRobot(w, n)) continue;
    if (active) {
      DrawTiesActive(c, m, w, n, box, draw, spend);
    } else if (draw) {
      // The plain mode shows no flashes and leaves them set, so a pass that only spends does
      // nothing here.
      DrawTiesPlain(c, m, w, n, box);
    }
  }
}

void FieldRenderer::DrawShots(const World& w, const FieldView& view, QImage& img) {
  const Mapping m(view, img);
  const PixelCanvas c = CanvasOf(img);
  if (!m.ok || !c.bits) return;
  const double pen = static_cast<double>(DotWidth(view.ScaleWidth));
  // The size is made signed before 1 is taken off, so an empty array gives -1 and the loop does
  // not run. TopShot may exceed the array without reading past it; slot 0 is not drawn.
  const int32_t top = std::min<int64_t>(w.TopShot, static_cast<int64_t>(w.Shots.size()) - 1);
  for (int32_t i = 1; i <= top; ++i) {
    const ShotRec& s = w.Shots[i];
    if (s.inuse == 0) continue;
    c.Point(m.X(s.x), m.Y(s.y), pen, Pixel(s.ShotColor));
  }
}

void FieldRenderer::DrawAllRobs(World& w, const FieldView& view, QImage& img) {
  const Mapping m(view, img);
  if (!m.ok) return;
  // The portals first: the painter is done with the image before the pixels are taken.
  if (w.IntActive != 0) DrawPortals(w, view, img);
  const PixelCanvas c = CanvasOf(img);
  if (!c.bits) return;
  const double p = PixelsPerUnit(view, img);
  const int64_t boxpx = num::RoundClamp(p * kBox, 0, kWidestPen);
  const double outline = static_cast<double>(PenOf(boxpx / 10.0));
  const double visible = view.VisibleWidth > 0 ? view.VisibleWidth : view.ScaleWidth;
  const double dotw = static_cast<double>(DotWidth(visible));
  // The limit is 200 boxes of 120 units, so views up to 24000 units wide get the detailed drawing.
  const bool detail = visible / kBox <= 200;
  const list& l = w.RobList;
  // Bodies, skins and aim dots go in separate passes over the list, so that where robots overlap
  // no body hides another's skin or dot.
  if (detail) {
    const uint32_t fill = Pixel(kBackColor);
    for (int32_t nd = l.firstrob(); nd != list::last; nd = l.nextnode(nd)) {
      const int n = l.robn(nd);
      if (IsLiveRobot(w, n)) DrawRobDetail(c, m, w, n, opt, outline, fill);
    }
    if (opt.dispskin && !opt.Smileys) {
      for (int32_t nd = l.firstrob(); nd != list::last; nd = l.nextnode(nd)) {
        const int n = l.robn(nd);
        if (IsLiveRobot(w, n)) DrawRobSkin(c, m, w.rob[n], outline);
      }
    }
    for (int32_t nd = l.firstrob(); nd != list::last; nd = l.nextnode(nd)) {
      const int n = l.robn(nd);
      if (IsLiveRobot(w, n)) DrawAimDot(c, m, w.rob[n], 2 * dotw);
    }
  } else {
    for (int32_t nd = l.firstrob(); nd != list::last; nd = l.nextnode(nd)) {
      const int n = l.robn(nd);
      if (IsLiveRobot(w, n)) DrawRobSimple(c, m, w, n, outline);
    }
  }
}

void FieldRenderer::DrawPortals(const World& w, const FieldView& view, QImage& img) {
  const Mapping m(view, img);
  if (!m.ok) return;
  // The painter ends when this method returns, which must happen before DrawAllRobs takes the raw
  // pixels of the same image.
  QPainter painter(&img);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const double side = m.R(w.PortSize);
  const bool blocked = !opt.exchange || opt.exchange->UlBlockedSince != 0;
  const QImage& out = blocked ? grata_ : vortice_;
  painter.drawImage(QRectF(m.X(w.OutPortX), m.Y(w.OutPortY), side, w.PortSize * m.sy), out);
  painter.drawImage(QRectF(m.X(w.InPortX), m.Y(w.InPortY), side, w.PortSize * m.sy), arrows_);
}

void FieldRenderer::FillFieldRect(const FieldView& view, QImage& img, int32_t x1, int32_t y1, int32_t x2,
                                  int32_t y2, int32_t color) {
  const Mapping m(view, img);
  const PixelCanvas c = CanvasOf(img);
  if (!m.ok || !c.bits) return;
  c.FillRect(m.X(x1), m.Y(y1), m.X(x2), m.Y(y2), Pixel(color));
}
