// A graph window: up to ten named series (one per species) over the last 300 samples
// of one population statistic, with an autoscaled y axis and a legend.
#pragma once
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "control/population_stats.h"

struct World;

class GraphWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSeries = 10;
  static constexpr int kPoints = 301;  // ring positions 0..300
  static constexpr int kTwips = 15;    // twips per pixel

  explicit GraphWindow(QWidget* parent = nullptr);

  void SetYLabel(const std::string& a);
  void ResetGraph();
  int AddSeries(const std::string& n, QRgb c);
  void SetValues(const std::string& n, float v);
  void NewPoints();
  void RedrawGraph();
  // Where the window first opens (global pixels), unless it has been shown before.
  void StartAt(const QRect& r);

  // What the window holds, for its owner and the tests.
  const std::string& SeriesName(int i) const { return SeriesName_[i]; }
  QRgb SeriesColor(int i) const { return SeriesColor_[i]; }
  float Value(int i, int p) const { return SeriesData_[i][p]; }
  int SeriesCount() const { return SeriesCount_; }
  int CurPoint() const { return CurPoint_; }
  float MaxY() const { return MaxY_; }
  QRect Frame() const { return frame_; }
  const QImage& Canvas() const { return canvas_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  void RememberGeometry();

  std::array<std::string, kSeries> SeriesName_;
  std::array<QRgb, kSeries> SeriesColor_{};
  std::array<std::array<float, 1001>, kSeries> SeriesData_{};
  uint8_t SeriesCount_ = 0;
  int16_t CurPoint_ = 0;
  float MaxY_ = 0;
  int32_t SavedTop = 0, SavedLeft = 0, SavedHeight = 0, SavedWidth = 0;  // twips
  QRect frame_;
  QImage canvas_;  // the last drawing, kept while the window is covered
};

// The statistics' view of a graph window; it does nothing once the window is gone.
class GraphWindowTarget : public GraphTarget {
 public:
  explicit GraphWindowTarget(GraphWindow* g) : g_(g) {}
  void ResetGraph() override;
  void SetYLabel(const std::string& a) override;
  void SetValues(const std::string& n, float v) override;
  void NewPoints() override;
  void RedrawGraph() override;
  bool GraphVisible() const override;
  void ShowGraph() override;
  GraphWindow* Window() const { return g_; }

 private:
  QPointer<GraphWindow> g_;
};

