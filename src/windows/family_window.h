// The family ties window: counts the selected robot's descendants over a number of
// generations, marks them on the field, or draws the whole family tree on the field
// (until the next redraw).
#pragma once
#include <QDialog>
#include <functional>
#include <vector>

#include "control/lineage.h"

class QLabel;
class QPushButton;
class QSpinBox;
struct World;

class FamilyWindow : public QDialog {
  Q_OBJECT
 public:
  explicit FamilyWindow(World& w, QWidget* parent = nullptr);

  // Draws lines over the field as it is shown (the family tree).
  std::function<void(const std::vector<FamilyLine>&)> drawLines;

  // Counts again, then shows the window modally.
  void CountAndShow();
  // The generations of the up-down: 0 or less means 1000.
  int16_t Generations() const;
  // The three buttons: count the descendants, count and mark them on the field,
  // draw the whole family tree.
  void Calculate();
  void Mark();
  void ShowTree();

  QLabel* CountLabel() const { return count_; }
  QSpinBox* GenerationsBox() const { return generations_; }

 private:
  // kind: 0 counts, 1 counts and marks.
  void CountOffspring(int16_t kind);

  World& w_;
  QLabel* count_ = nullptr;
  QSpinBox* generations_ = nullptr;
};
