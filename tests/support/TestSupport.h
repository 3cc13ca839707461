#pragma once
// Shared test fixtures: a private folder tree per test process and a
// scripted dialog presenter, so that no test touches the user's files or
// waits on a window.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/DoConfirm.h"

namespace drovel::test {

// The temporary folder that stands for HOME and the program's folder.
const std::string& TestRoot();

// Writes a file with the given bytes; creates its folder.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// The texts of the run-log lines written so far (time stamps cut off);
// writes the waiting lines first.
std::vector<std::string> LoggedTexts();

// True when a run-log line still waiting to be written holds the text.
bool RunLogHolds(const std::string& part);

// True when a run-log line, written or still waiting, holds the text.
bool RunLogWrote(const std::string& part);

// Dialogs answered from a script. Each expectation names a piece of the
// dialog's text and the answer; a dialog nobody expected fails the test.
// An input box answered without an edit text keeps its initial text, as if
// nothing had been typed.
class TScriptedDialogs : public TDialogPresenter {
 public:
  struct Expected {
    std::string TextPart;
    TDialogAnswer Answer;
    std::function<void()> WhileShown;  // runs while the dialog is up
    bool EditGiven = false;
  };
  TDialogAnswer Present(const TDialogRequest& request) override;

  void Expect(const std::string& textPart, int modalResult, bool remember = false,
              std::optional<std::string> editText = std::nullopt);
  // As Expect, and runs an action while the dialog is shown.
  void ExpectAndDo(const std::string& textPart, int modalResult, std::function<void()> whileShown);
  // A plain message with one of these parts may come or not, when no
  // scripted dialog names it: it is answered OK.
  void Allow(const std::string& textPart) { Allowed.push_back(textPart); }
  // A question with this part may come or not, when no scripted dialog
  // names it: it gets the answer given.
  void AllowAnswer(const std::string& textPart, int modalResult) { Answered.emplace_back(textPart, modalResult); }
  std::vector<TDialogRequest> Shown;  // every dialog presented, in order
  std::deque<Expected> Script;
  std::vector<std::string> Allowed;
  std::vector<std::pair<std::string, int>> Answered;
};

// A test case's name made of the text's letters and digits, the rest "_".
std::string CaseName(const std::string& text);

// The presenter installed for every test.
TScriptedDialogs& Dialogs();

}  // namespace drovel::test
