// The gene activity window ("Genes Activations"): for the watched robot, a box per
// gene, green when it ran in the last cycle and red when it did not, a bar per gene
// that follows how often it ran lately, and the gene numbers.
#pragma once
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <vector>

class GeneActivityWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 381;      // 5715 twips
  // The three strips, top to bottom: the bars, the boxes, the gene numbers.
  static constexpr int kBarsHeight = 38;
  static constexpr int kBoxesHeight = 16;
  static constexpr int kNumbersHeight = 16;

  explicit GeneActivityWindow(QWidget* parent = nullptr);

  // One cycle of the watched robot: ran[g] for genes 1..n (entry 0 unused). A robot
  // without genes draws nothing.
  void DrawGrid(const std::vector<bool>& ran);
  // Both strips blanked (no robot watched).
  void ShowNoRobot();
  // After the caption: "" while a robot is watched, else what became of it.
  void SetCaptionNote(const QString& note);

  // One gene's level after a cycle: a fifth of the way to 100 when it ran, a fifth of
  // the way to 0 when not, rounded half to even.
  static int16_t NextLevel(int16_t level, bool ran);
  const std::vector<int16_t>& Levels() const { return levels_; }
  // The gene numbers the strip shows.
  const std::vector<int>& Numbers() const { return numbers_; }
  const QImage& Picture() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void DrawNumbers(int n);

  std::vector<int16_t> levels_ = std::vector<int16_t>(2, 0);
  std::vector<int> numbers_;
  QImage image_;
};
