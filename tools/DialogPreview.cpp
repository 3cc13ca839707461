// Shows one dialog of the dialog family as the program would, so that its
// look can be checked on a desktop:
//   drovel_dialog_preview message [long]|question|error|password|input
#include <QApplication>

#include <cstdio>
#include <string>

#include "common/DoConfirm.h"
#include "common/SettingsProgram.h"
#include "common/ui/CommonUi.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  drovel::CommonUiInstall();
  std::string kind = argc > 1 ? argv[1] : "message";
  // Gives entries for indexes 0 to 100, set before any dialog is asked for.
  drovel::PromptStates = std::string(101, 'Y');
  // Stays 0 for the error, password and input kinds, so their result line says nothing about how
  // the dialog was closed.
  int result = 0;
  std::string typed;
  if (kind == "message") {
    // Any second argument adds the longer text, not just the word "long".
    result = drovel::ConfirmMsg(75, argc > 2 ? std::string(drovel::ConfirmBuiltInReminder(46)) : std::string()) ? 1 : 0;
  } else if (kind == "question") {
    result = drovel::ConfirmYesNo(3, drovel::ConfirmReminderText(3, "") +
                                         "\r\n\r\nDo you want to save these changes before you exit?",
                                  false);
  } else if (kind == "error") {
    drovel::ErrorReport(314, "Cannot find /home/user/Drovel/Ref/USA wine.ref");
  } else if (kind == "password") {
    typed = drovel::ConfirmPasswordBox(
        "Password Entry", "Access to <Cellar.bxt> is protected by a password\r\n\r\nPlease enter the access password for this bodrel", "");
  } else if (kind == "input") {
    typed = drovel::ConfirmInputBox("", "Name of the new rack", "Rack 1");
  } else {
    // An unknown kind leaves with code 2 before a result line is printed, while every dialog shown
    // ends in 0 whatever the answer.
    std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
    return 2;
  }
  std::printf("result %d\n", result);
  // Only the input box's text is echoed; a typed password is never printed.
  if (kind == "input") std::printf("typed %s\n", typed.c_str());
  return 0;
}
