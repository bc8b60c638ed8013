// The field window: shows the world's field, drawn by FieldRenderer into an image that
// is copied to the screen (so a covered window repaints at once), and turns mouse
// events into field units for the mouse work of control/field_mouse.h.
//
// Redraws: the main loop advances the environment grid's slow spreading itself and
// then asks for Redraw(). Redraws that the user causes (zoom, pan, a press, the console
// stepping) go through RedrawAndSpreadGrid(), which first gives the next grid layer its
// pass on cycles that are a multiple of 10, as a redraw of a paused field does.
#pragma once
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "control/field_mouse.h"
#include "common/field_view.h"
#include "control/lineage.h"
#include "windows/field_renderer.h"

struct World;

class FieldWindow : public QWidget {
  Q_OBJECT
 public:
  explicit FieldWindow(World& w, QWidget* parent = nullptr);
  ~FieldWindow() override;

  // ---- drawing ----
  void Redraw();               // the whole field
  // The main loop's redraw in fast mode: drawn as Redraw when a frame interval has passed
  // since the last frame; sooner, only what a redraw does to the world is done (the
  // tie flashes are spent), and the latest state is drawn when the interval ends,
  // without touching the world. The world is then the same whatever the pace, and
  // no more frames are drawn than a screen shows.
  void PacedRedraw();
  static constexpr int kFrameMs = 33;
  void SetFrameInterval(int ms);  // kFrameMs unless changed; a frame left out waits for the new one
  bool LatestPending() const { return latest_.isActive(); }
  void RedrawAndSpreadGrid();  // the grid's redraw share, then Redraw
  void DrawAllRobs();          // one layer over what is shown
  void DrawAllTies();
  void DrawShots();
  // Lines in field units over what is shown, until the next redraw (the family tree,
  // the wall tool's path).
  void DrawLines(const std::vector<FamilyLine>& lines);
  // A filled rectangle in field units and a 24-bit colour (the environment grid).
  void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color);
  // The background picture; "" for none. Loaded at the next Redraw.
  void SetBackground(const QString& file);
  // PixelsPerUnit: the window's width in pixels over the visible width.
  float GetTwipWidth() const;
  const QImage& Image() const { return image_; }

  // ---- view (field units) ----
  // The whole scale at once: width and height, origin at the field's top-left.
  void SetFieldScale(double width, double height);
  const FieldView& View() const { return view_; }
  void SetView(const FieldView& v);
  double ScaleLeft() const { return view_.ScaleLeft; }
  double ScaleTop() const { return view_.ScaleTop; }
  double ScaleWidth() const { return view_.ScaleWidth; }
  double ScaleHeight() const { return view_.ScaleHeight; }
  void SetScaleLeft(double v) { view_.ScaleLeft = v; }
  void SetScaleTop(double v) { view_.ScaleTop = v; }
  void SetScaleWidth(double v);
  void SetScaleHeight(double v);
  // A window point (pixels) in field units, the view's origin included.
  QPointF ToField(const QPointF& p) const;

  // ---- switches ----
  FieldDrawOptions& Options() { return renderer_.opt; }  // dispskin, Smileys
  bool Flickermode = false;  // the next redraws reach the screen at once instead of at the next paint
  bool PiccyMode = false;    // a background picture is in use
  bool Newpic = false;       // the picture must be loaded again
  QString BackPic;           // the background picture's file

  // ---- what the mouse reads from the main window and the wall tool ----
  void SetInsertMode(bool on) { ctx_.insrob = on; }
  void SetInsertSpecies(const QString& name) { ctx_.species = name.toStdString(); }  // Combo1's text
  void SetWallTracing(bool on) { ctx_.tracing = on; }        // the wall tool's stat is 1
  const FieldMouse& Mouse() const { return mouse_; }

  // An organism file at a random point of the visible part of the field, then a redraw.
  // A failure has been reported to the user ("Organism not inserted") when this returns false.
  bool InsertOrganism(const QString& path);

  World& world() { return w_; }

 signals:
  void robotFocused(int slot);                             // FocusRob changed (0: none)
  void popupRequested(int slot, const QPoint& globalPos);  // show "Robot Options" (exec) at globalPos
  void wallPointAdded(int x, int y);                       // a point for the wall tool's path
  void logHideRequested();                                 // a click hides the log window
  void detailsHideRequested();                             // hide the details window, blank gene activity
  void detailsRequested(int slot);                         // show and fill the details window for slot
  void viewChanged();                                      // the view's origin or size changed

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  class Ui;
  void EnsureImage();
  void Show();
  void LoadPictureIfNew();
  void DrawLatest();  // the frame a paced redraw left out
  int FrameWaitMs() const;  // until the next frame is due, at least 1

  World& w_;
  FieldRenderer renderer_;
  FieldView view_;
  QImage image_;
  FieldMouse mouse_;
  FieldMouseContext ctx_;
  QPoint lastGlobal_;
  bool afterDouble_ = false;  // the next release belongs to a double click: no click
  std::optional<QCursor> beforePan_;  // the pointer a pan replaced with the hand, back at the release
  Ui* ui_ = nullptr;
  QElapsedTimer lastFrame_;  // since the last frame drawn
  int frameMs_ = kFrameMs;
  QTimer latest_;            // draws the frame a paced redraw left out
};
