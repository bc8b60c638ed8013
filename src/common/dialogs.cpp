#include "common/dialogs.h"

#include <cstdio>

namespace {

// One line per message, so a headless run says what it was told and what it answered.
void Say(const std::string& title, const std::string& text, const char* answer) {
  std::fprintf(stderr, "%s: %s%s\n", title.empty() ? "Message" : title.c_str(), text.c_str(), answer);
}

}  // namespace

void Dialogs::ShowMessage(const std::string& text, const std::string& title, MsgIcon) { Say(title, text, ""); }

bool Dialogs::AskYesNo(const std::string& text, const std::string& title) {
  Say(title, text, " (answered no)");
  return false;
}

std::string Dialogs::ChooseOpenFile(const std::string& title, const std::string&, const std::string&) {
  Say("Open file", title, " (no file chosen)");
  return {};
}

std::string Dialogs::ChooseSaveFile(const std::string& title, const std::string&, const std::string&) {
  Say("Save file", title, " (no file chosen)");
  return {};
}
