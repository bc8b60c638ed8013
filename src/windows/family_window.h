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
  void mostra();
  // The generations of the up-down: 0 or less means 1000.
  int16_t Generations() const;
  void Calculate();  // Command4
  void Mark();       // Command1
  void ShowTree();   // Command2

  QLabel* Count() const { return label3_; }
  QSpinBox* UpDown() const { return updown_; }

 private:
  void Score(int16_t tipo);

  World& w_;
  QLabel* label3_ = nullptr;
  QSpinBox* updown_ = nullptr;
};
