// The settings dialog "Simulation Settings": seven tabs over the working copy
// DlgSett, and the buttons that load, save, cancel, apply ("Change") or start a new
// simulation with it. Each control's handler writes the working copy as the user
// changes it; ShowSettings shows the record, and every value it puts into a control
// acts as if the user had made that change.
#pragma once
#include <QDialog>
#include <QSpinBox>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
struct Session;
class QTabWidget;
class QWidget;
class MainWindow;
class SkinPreview;
class LightStrataView;
struct World;

// The up-down arrows beside a text box: a spin box that shows only its arrows.
class UpDown : public QSpinBox {
  Q_OBJECT
 public:
  UpDown(int lo, int hi, int step, QWidget* parent = nullptr);
};

class SettingsDialog : public QDialog {
  Q_OBJECT
 public:
  enum Page { kSpecies, kGeneral, kPhysics, kMutations, kRestart, kInternet, kRecording };

  SettingsDialog(World& w, MainWindow& main, QWidget* parent = nullptr);
  ~SettingsDialog() override;

  // The window's loading: texts, the default (or last) settings file, the species
  // list, the internet settings, the display. Runs again on the first showing after
  // the window was closed by its close box.
  void Load();
  bool Loaded() const { return loaded_; }
  // Shows the dialog on a page: modal returns when it is hidden again.
  void ShowPage(int page, bool modal);

  bool Cancelled = false;  // the user cancelled the last showing

  // ---- the buttons ----
  void Cancel();
  void Apply();  // "Change"
  void StartNewSimulation();
  void LoadSettingsFile();
  void SaveSettingsFile();

  // ---- record and controls ----
  void ShowSettings();
  void CollectSettings();
  void FillSpeciesList();
  // The recording controls: enabled while no recording file is open.
  void EnableRecordingOptions(bool enab);
  void FixedExchangeEdited();
  std::string SettingsPath;  // the settings file last read
  // The exchange's nickname, server and fewest cells, as the dialog last applied them.
  std::string Nickname, ServerAddress;
  int16_t MinDownloadCells = 0;

  // ---- the species tab's operations ----
  void AddSpecies();
  int AddChosenSpecies(const char* filter);
  void DuplicateSpecies();
  void DeleteSelectedSpecies();
  void DeleteAllSpecies();
  void SelectSpecies();
  void ChooseSpeciesColour(int index);
  void ChangeSkin();
  void EditMutationRates();
  int16_t SelectedSpecies = 0;

  // ---- controls, by their names ----
  QTabWidget* Tabs = nullptr;
  QPushButton *LoadButton = nullptr, *SaveButton = nullptr, *CancelButton = nullptr, *StartNewButton = nullptr,
              *ChangeButton = nullptr;
  // Species
  QListWidget* SpeciesList = nullptr;
  QPushButton *AddSpeciesButton = nullptr, *DuplicateSpeciesButton = nullptr, *DeleteSpeciesButton = nullptr,
              *DeleteAllButton = nullptr;
  QPlainTextEdit* CommentBox = nullptr;
  QGroupBox* PropertiesFrame = nullptr;
  QLineEdit *QuantityText = nullptr, *EnergyText = nullptr;
  UpDown *QuantityUpDn = nullptr, *EnergyUpDn = nullptr;
  std::array<QPushButton*, 4> QuantityPresets{}, EnergyPresets{};
  QComboBox* ColourChoice = nullptr;
  QCheckBox *VegetableCheck = nullptr, *BlockedCheck = nullptr;
  QPushButton *MutationRatesButton = nullptr, *SkinButton = nullptr;
  SkinPreview* Skin = nullptr;
  QGroupBox* RegionFrame = nullptr;  // the start region
  QWidget* RegionMap = nullptr;      // the mini-map inside it
  // General
  QSlider* FieldSizeSlide = nullptr;
  QLabel *FieldWidthLabel = nullptr, *FieldHeightLabel = nullptr;
  QCheckBox *ToroidCheck = nullptr, *WrapTopBottomCheck = nullptr, *WrapLeftRightCheck = nullptr,
            *UserSeedCheck = nullptr, *BuoyancyCheck = nullptr, *DisableTiesCheck = nullptr, *CorpseCheck = nullptr,
            *KillDistVegsCheck = nullptr, *PondCheck = nullptr, *PondPresetsCheck = nullptr, *DayCycleCheck = nullptr;
  QLineEdit *UserSeedText = nullptr, *WasteText = nullptr, *DecayText = nullptr, *DecayPeriodText = nullptr,
            *MaxPopText = nullptr, *MinVegText = nullptr, *RegrowCountText = nullptr, *RegrowWaitText = nullptr,
            *VegFeedText = nullptr, *LightText = nullptr, *GradientText = nullptr, *EnergyScalingText = nullptr,
            *DayLengthText = nullptr;
  UpDown *WasteUpDn = nullptr, *MaxPopUpDn = nullptr, *MinVegUpDn = nullptr, *RegrowCountUpDn = nullptr,
         *RegrowWaitUpDn = nullptr, *LightUpDn = nullptr, *GradientUpDn = nullptr, *EnergyScalingUpDn = nullptr,
         *DayLengthUpDn = nullptr;
  std::array<UpDown*, 2> DecayUpDn{};
  QRadioButton *NoDecayOption = nullptr, *WasteOption = nullptr, *EnergyOption = nullptr;
  QGroupBox* LightFrame = nullptr;
  LightStrataView* LightStrata = nullptr;
  // Physics and costs
  QSlider *MovSlide = nullptr, *FrictionSlide = nullptr, *GravitySlide = nullptr, *BrownianSlide = nullptr,
          *SwimSlide = nullptr;
  QLabel *MovLabel = nullptr, *FrictionLabel = nullptr, *GravityLabel = nullptr, *BrownianLabel = nullptr,
         *SwimLabel = nullptr;
  QCheckBox *KEModeCheck = nullptr, *ZeroMomentum = nullptr;
  QLineEdit *ActiCost = nullptr, *StoreCost = nullptr, *ChemCost = nullptr, *MoveCost = nullptr, *ShareText = nullptr,
            *FixedText = nullptr;
  UpDown *ActUpDn = nullptr, *StoreUpDn = nullptr, *ChemUpDn = nullptr, *MoveCostUpDn = nullptr,
         *ShareUpDn = nullptr, *FixedUpDn = nullptr;
  QRadioButton *ExchangeProp = nullptr, *ExchangeFix = nullptr;
  // Mutations
  QSlider* MutFactorSlide = nullptr;
  QLabel* MutFactorLabel = nullptr;
  QCheckBox* MutOscill = nullptr;
  QLineEdit *CyclesHi = nullptr, *CyclesLo = nullptr;
  UpDown *CyclesHiUpDn = nullptr, *CyclesLoUpDn = nullptr;
  QCheckBox* ScriptsCheck = nullptr;
  QComboBox *ScriptCondition = nullptr, *ScriptItem = nullptr, *ScriptAction = nullptr;
  QListWidget* ScriptList = nullptr;
  QPushButton *AddScriptButton = nullptr, *DeleteScriptButton = nullptr;
  // Restart and league
  QCheckBox *F1Check = nullptr, *RestartSimCheck = nullptr, *LeagueCheck = nullptr, *RerunLeagueCheck = nullptr;
  QLineEdit *ContestsText = nullptr, *FrequencyCheckText = nullptr, *MaxCyclesText = nullptr, *LeagueNameText = nullptr;
  std::array<QLineEdit*, 3> MaxTimeText{};
  UpDown *ContestsUpDn = nullptr, *FrequencyCheckUpDn = nullptr;
  QPushButton *LeagueF1Option = nullptr, *LeagueF2Option = nullptr, *LeagueSBOption = nullptr,
              *LeagueMBOption = nullptr;
  std::array<QRadioButton*, 4> LeagueType{};
  // Internet
  QLineEdit *NicknameText = nullptr, *ServerText = nullptr, *MinCellsText = nullptr, *IntCyclesText = nullptr;
  QCheckBox *IntActiveCheck = nullptr, *IntNoVegs = nullptr, *IntWhenUpload = nullptr;
  // Recording
  QLineEdit *AutoSimText = nullptr, *AutoSimPath = nullptr, *AutoRobText = nullptr, *AutoRobPath = nullptr,
            *DBName = nullptr;
  UpDown *AutoSimUpDn = nullptr, *AutoRobUpDn = nullptr;
  QCheckBox *DBEnable = nullptr, *DBExcludeVegs = nullptr;
  QPushButton *DBBrowse = nullptr, *StopDBRec = nullptr;
  QLabel* DBNameLabel = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;  // the Escape key is "Cancel"

 private:
  QWidget* BuildSpeciesTab();
  QWidget* BuildGeneralTab();
  QWidget* BuildPhysicsTab();
  QWidget* BuildMutationsTab();
  QWidget* BuildRestartTab();
  QWidget* BuildInternetTab();
  QWidget* BuildRecordingTab();
  void ConnectSpeciesTab();
  void ConnectGeneralTab();
  void ConnectPhysicsTab();
  void ConnectMutationsTab();
  void ConnectRestartTab();
  void ConnectInternetTab();
  void ConnectRecordingTab();

  void Activate();
  void HideDialog(int result);
  bool ReadSettingsFile(std::string path);  // into the working copy, whole or not at all
  QWidget* MakeRegionEditor();
  void ShowRegion(int k);
  void ShowSpecies(int k);
  void EnableSpeciesProps(bool on);
  void DrawSkin(int k);
  void DrawLightStrata();
  void ShowScripts();
  void CostEdited(QLineEdit* box, UpDown* spin, double divisor);
  bool NicknameMissing(bool blanksCount);
  void SaveInternetSettings(bool trimNick);
  void LoadInternetSettings();
  // The sharing box shows whether sharing is on now: repeated failures and an opened
  // console switch it off behind the dialog's back.
  void ShowSharingState();
  void FillMainSpeciesChoice();
  // The size of a new species' start region: the field window's outer size in field units.
  void NewRegionSize(int32_t& w, int32_t& h) const;

  World& w_;
  MainWindow& main_;
  Session& s_;  // the run: the working copy DlgSett, the recording, the scripts' switch
  bool loaded_ = false;
  bool modal_ = false;
  // The league switch when the dialog came up: the league box writes it at once, and a
  // showing that applies nothing (Cancel, the close box) gives it back.
  int16_t leagueOnBefore_ = 0;
  std::string SettNameBox(int which) const;
};
