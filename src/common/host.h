// What the core needs from the program around it. The base class is the headless
// host: it shows nothing and answers "not visible", "no" and "cancel".
#pragma once
#include <string>
#include <vector>

enum class MsgIcon { None, Info, Warning, Critical, Question };

class Host {
 public:
  virtual ~Host() = default;

  // Message boxes with an OK button.
  virtual void ShowMessage(const std::string& /*text*/, const std::string& /*title*/ = "",
                           MsgIcon /*icon*/ = MsgIcon::None) {}
  // A yes/no question; true for yes.
  virtual bool AskYesNo(const std::string& /*text*/, const std::string& /*title*/ = "") { return false; }
  // The open-file dialog; the chosen path, or empty when cancelled.
  virtual std::string ChooseOpenFile(const std::string& /*title*/, const std::string& /*initialDir*/ = "",
                                     const std::string& /*filter*/ = "") {
    return {};
  }
  // The save-file dialog; the chosen path, or empty when cancelled.
  virtual std::string ChooseSaveFile(const std::string& /*title*/, const std::string& /*initialDir*/ = "",
                                     const std::string& /*filter*/ = "") {
    return {};
  }
  // Lets the user interface run between two steps of a long operation.
  virtual void YieldToUserInterface() {}
  // The exchange log.
  virtual void AddLog(const std::string& /*line*/) {}

  // A robot's console window (the opaque handle kept in the robot record).
  virtual void ConsoleTextOut(void* /*console*/, const std::string& /*line*/) {}
  // The gene-activity window.
  virtual bool GeneActivityVisible() { return false; }
  virtual void GeneActivityDraw(const std::vector<bool>& /*ran*/) {}
};

// A host that does nothing, for tests, the benchmark and tools.
inline Host& HeadlessHost() {
  static Host h;
  return h;
}
