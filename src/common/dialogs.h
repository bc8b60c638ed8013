// What the core tells and asks the user: message boxes, yes/no questions and the
// file choosers. The base class is the headless answer: it writes every message,
// question and file request to stderr with its title, and answers "no" and "cancel".
#pragma once
#include <string>

enum class MsgIcon { None, Info, Warning, Critical, Question };

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A message box with an OK button.
  virtual void ShowMessage(const std::string& text, const std::string& title = "", MsgIcon icon = MsgIcon::None);
  // A yes/no question; true for yes.
  virtual bool AskYesNo(const std::string& text, const std::string& title = "");
  // The open-file dialog; the chosen path, or empty when cancelled.
  virtual std::string ChooseOpenFile(const std::string& title, const std::string& initialDir = "",
                                     const std::string& filter = "");
  // The save-file dialog; the chosen path, or empty when cancelled.
  virtual std::string ChooseSaveFile(const std::string& title, const std::string& initialDir = "",
                                     const std::string& filter = "");
};
