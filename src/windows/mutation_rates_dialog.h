// The mutation-rates window ("Mutation control panel"): one set of 15 rates and a
// mutations switch, with derived chances per DNA unit and per reproduction, a
// multiplier for all rates, and three linked sliders that the mutation code reads
// live (the kinds of operand of an inserted condition). One window serves the
// whole run; it is only shown and hidden, so its rates, switch and sliders keep
// their values between uses. The sliders' values are settings of the run: every
// move writes them into the live record and the dialog's copy (CondOperandWeights),
// where the mutation code reads them.
//
// A caller sets its rates with SetRate, sets mutations, shows the window modally,
// then reads every rate back with Rate and takes mutations: Cancel gives back what
// was loaded (a toggle of the switch is kept), Ok gives the boxes' values.
#pragma once
#include <QDialog>
#include <array>
#include <cstdint>

#include "settings/mutation_rates_logic.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
struct Session;

class MutationRatesDialog : public QDialog {
  Q_OBJECT
 public:
  // The run's one window, made hidden on first use.
  static MutationRatesDialog& Instance();
  explicit MutationRatesDialog(QWidget* parent = nullptr);

  // Rate i of the exchanged set := value, and every box shows the set again.
  void SetRate(int i, int32_t value);
  int32_t Rate(int i) const;
  // The mutations switch, read and written by the callers.
  int16_t mutations = 0;

  // The three weights out of 99 that an inserted condition's operand is drawn with.
  mutrates::Sliders Sliders() const;
  // The run whose settings the sliders set, none to set nothing; it takes the
  // sliders' values at once.
  void SetRun(Session* run);
  Session* Run() const { return run_; }

  // Ok, Cancel, Toggle Mutations, Set all to 1 and Multiply now, as their clicks do.
  void Ok();
  void Cancel();
  void ToggleMutations();
  void SetAllToOne();
  void MultiplyNow();

  QLineEdit* RateBox(int i) const { return rateBoxes_.at(static_cast<size_t>(i)); }
  // The derived boxes by their order: the four groups, per DNA unit, per reproduction.
  QLineEdit* GroupBox(int g) const { return groupBoxes_.at(static_cast<size_t>(g)); }
  QLineEdit* PerUnitBox() const { return perUnit_; }
  QLineEdit* GenomeLengthBox() const { return genomeLength_; }
  QLineEdit* PerReproductionBox() const { return perRepro_; }
  QLineEdit* MultiplierBox() const { return multiplier_; }
  QLabel* StateLabel() const { return state_; }
  QSlider* Slider(int k) const { return sliders_.at(static_cast<size_t>(k)); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The callers set mutations after loading the rates: the label shows the switch as it
  // is when the window comes up.
  void showEvent(QShowEvent* event) override;

 private:
  void RatesToBoxes();
  void ShowMutState();
  void SliderClicked(int k);
  void PublishSliders();
  void RecomputeGroup(int g);
  void RecomputePerUnit();
  void RecomputePerReproduction();

  std::array<int32_t, mutrates::kRates> ratebuf_{};
  std::array<QLineEdit*, mutrates::kRates> rateBoxes_{};
  std::array<QLineEdit*, 4> groupBoxes_{};
  QLineEdit* perUnit_ = nullptr;
  QLineEdit* genomeLength_ = nullptr;
  QLineEdit* perRepro_ = nullptr;
  QLineEdit* multiplier_ = nullptr;
  QLabel* state_ = nullptr;
  std::array<QSlider*, 3> sliders_{};
  mutrates::Sliders remembered_ = mutrates::kSliderStart;
  Session* run_ = nullptr;
};
