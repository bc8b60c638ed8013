// The settings dialog "Simulation Settings": seven tabs over the working copy
// DlgSett, and the buttons that load, save, cancel, apply ("Change") or start a new
// simulation with it. Each control's handler writes the working copy as the user
// changes it; DispSettings shows the record, and every value it puts into a control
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

  bool Canc = false;  // the user cancelled the last showing

  // ---- the buttons ----
  void Cancel_Click();
  void OKButton_Click();  // "Change"
  void StartNew_Click();
  void LoadSettings_Click();
  void SaveSettings_Click();

  // ---- record and controls ----
  void DispSettings();
  void CollectSettings();
  void FillSpecList();
  // The recording controls: enabled while no recording file is open.
  void DBOptsEnable(bool enab);
  void Fixed_Lostfocus();
  std::string SettingsPath;  // the settings file last read
  // The exchange's nickname, server and fewest cells, as the dialog last applied them.
  std::string IntNick, IntServer;
  int16_t MinCells = 0;

  // ---- the species tab's operations ----
  void AddSpec_Click();
  int AddChosenSpecies(const char* filter);
  void DuplicaButt_Click();
  void DelSpec_Click();
  void ClearSpec_Click();
  void SpecList_Click();
  void SpecCol_Click(int index);
  void SkinChange_Click();
  void MutRatesBut_Click();
  int16_t SelSpec = 0;

  // ---- controls, by their names ----
  QTabWidget* SSTab1 = nullptr;
  QPushButton *LoadSettings = nullptr, *SaveSettings = nullptr, *Cancel = nullptr, *StartNew = nullptr,
              *OKButton = nullptr;
  // Species
  QListWidget* SpecList = nullptr;
  QPushButton *AddSpec = nullptr, *DuplicaButt = nullptr, *DelSpec = nullptr, *ClearSpec = nullptr;
  QPlainTextEdit* CommentBox = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLineEdit *SpecQty = nullptr, *SpecNrg = nullptr;
  UpDown *UpDown1 = nullptr, *UpDown3 = nullptr;
  std::array<QPushButton*, 4> IndNum{}, InNrg{};
  QComboBox* SpecCol = nullptr;
  QCheckBox *SpecVeg = nullptr, *BlockSpec = nullptr;
  QPushButton *MutRatesBut = nullptr, *SkinChange = nullptr;
  SkinPreview* Skin = nullptr;
  QGroupBox* Frame2 = nullptr;      // the start region
  QWidget* RegionEditorW = nullptr;  // the mini-map inside it
  // General
  QSlider* FieldSizeSlide = nullptr;
  QLabel *FWidthLab = nullptr, *FHeightLab = nullptr;
  QCheckBox *ToroidCheck = nullptr, *Check1 = nullptr, *Check2 = nullptr, *UserSeed = nullptr, *Check5 = nullptr,
            *DisableTiesCheck = nullptr, *CorpseCheck = nullptr, *KillDistVegsCheck = nullptr, *Pondcheck = nullptr,
            *Check3 = nullptr, *DNCheck = nullptr;
  QLineEdit *UserSeedText = nullptr, *CustomWaste = nullptr, *DecayText = nullptr, *FrequencyText = nullptr,
            *MaxPopText = nullptr, *MinVegText = nullptr, *Text2 = nullptr, *Text3 = nullptr, *MaxNRGText = nullptr,
            *LightText = nullptr, *Gradient = nullptr, *EnergyScalingFactor = nullptr, *DNLength = nullptr;
  UpDown *WasteUpDn = nullptr, *MaxPopUpDn = nullptr, *MinVegUpDn = nullptr, *Text2UpDn = nullptr,
         *Text3UpDn = nullptr, *LightUpDn = nullptr, *GradientUpDn = nullptr, *EnergyScalingUpDn = nullptr,
         *DNCycleUpDn = nullptr;
  std::array<UpDown*, 2> DecayUpDn{};
  QRadioButton *NormalOption = nullptr, *WasteOption = nullptr, *EnergyOption = nullptr;
  QGroupBox* LightFrame = nullptr;
  LightStrataView* LightStrata = nullptr;
  // Physics and costs
  QSlider *MovSlide = nullptr, *FrictionSlide = nullptr, *GravitySlide = nullptr, *BrownianSlide = nullptr,
          *SwimSlide = nullptr;
  QLabel *MovLabel = nullptr, *FrictionLabel = nullptr, *GravityLabel = nullptr, *BrownianLabel = nullptr,
         *SwimLabel = nullptr;
  QCheckBox *KEModeCheck = nullptr, *ZeroMomentum = nullptr;
  QLineEdit *ActiCost = nullptr, *StoreCost = nullptr, *ChemCost = nullptr, *MoveCost = nullptr, *Prop = nullptr,
            *Fixed = nullptr;
  UpDown *ActUpDn = nullptr, *StoreUpDn = nullptr, *ChemUpDn = nullptr, *MoveCostupdn = nullptr,
         *PropUpDn = nullptr, *FixUpDn = nullptr;
  QRadioButton *ExchangeProp = nullptr, *ExchangeFix = nullptr;
  // Mutations
  QSlider* MutSlide = nullptr;
  QLabel* MutLab = nullptr;
  QCheckBox* MutOscill = nullptr;
  QLineEdit *CyclesHi = nullptr, *CyclesLo = nullptr;
  UpDown *CyclesHiUpDn = nullptr, *CyclesLoUpDn = nullptr;
  QCheckBox* DNACheck = nullptr;
  QComboBox *Condition = nullptr, *Item = nullptr, *Action = nullptr;
  QListWidget* Scripts = nullptr;
  QPushButton *AddScript = nullptr, *DelScript = nullptr;
  // Restart and league
  QCheckBox *F1Check = nullptr, *RestartSimCheck = nullptr, *LeagueCheck = nullptr, *Check4 = nullptr;
  QLineEdit *ContestsText = nullptr, *FrequencyCheckText = nullptr, *Text1 = nullptr, *Leaguename = nullptr;
  std::array<QLineEdit*, 3> MaxhoursTxt{};
  UpDown *ContestsUpDn = nullptr, *FrequencyCheckUpDn = nullptr;
  QPushButton *LeagueF1Option = nullptr, *LeagueF2Option = nullptr, *LeageSBOption = nullptr,
              *LeagueMBOption = nullptr;
  std::array<QRadioButton*, 4> Leaguetype{};
  // Internet
  QLineEdit *IntName = nullptr, *FtpSrv = nullptr, *IntMinCellsDownl = nullptr, *IntCyclesText = nullptr;
  QCheckBox *IntActiveCheck = nullptr, *IntNoVegs = nullptr, *IntWhenUpload = nullptr;
  // Recording
  QLineEdit *AutoSimTxt = nullptr, *AutoSimPath = nullptr, *AutoRobTxt = nullptr, *AutoRobPath = nullptr,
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
  void EnableSpecProps(bool on);
  void DrawSkin(int k);
  void DrawLightStrata();
  void ScriptsShow();
  void CostLostFocus(QLineEdit* box, UpDown* spin, double divisor);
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
