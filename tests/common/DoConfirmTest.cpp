// The dialog family: reminder states, the dialog lock, input boxes, texts
// and logging.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <stdexcept>
#include <thread>

#include "common/DoConfirm.h"
#include "common/FileResult.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/SettingsProgram.h"
#include "common/Utils.h"
#include "TestSupport.h"

namespace drovel {
namespace {

using test::Dialogs;

// Letter n of the states set, the others "Y".
void SetState(int reminder, char state) {
  // Reminder numbers start at 1 and string positions at 0, so reminder 20 is the letter at index
  // 19. The reminder must lie between 1 and 101.
  PromptStates = std::string(101, 'Y');
  PromptStates[size_t(reminder) - 1] = state;
}

// Names the four dialog functions, so that one table of cases can run through them all.
enum class Kind { Msg, OK, YesNo, YesNoCancel };

// Turns the yes or no of the boolean functions into mrOk or mrCancel, so every kind gives a result
// of the same type to compare.
int Ask(Kind kind, int reminder, const std::string& text) {
  switch (kind) {
    case Kind::Msg: return ConfirmMsg(reminder, text) ? mrOk : mrCancel;
    case Kind::OK: return ConfirmOK(reminder, text) ? mrOk : mrCancel;
    // The last argument chooses the buttons: true offers Yes and No, false adds Cancel.
    case Kind::YesNo: return ConfirmYesNo(reminder, text, true);
    case Kind::YesNoCancel: return ConfirmYesNo(reminder, text, false);
  }
  // The switch returns for every kind; this line only serves a value outside the enumeration.
  return mrNone;
}

// One row of the table below. Where Shown is false, Answer is 0 and goes unused, since no dialog
// is scripted.
struct StateCase {
  char State;
  bool PromptsOn;
  Kind DialogKind;
  bool Shown;
  int Answer;    // the scripted answer when shown
  int Expected;  // what Ask returns (OK/Cancel for the boolean functions)
};

TEST(ConfirmReminders, StateLettersDecideWhetherAndHowEachKindAnswers) {
  const StateCase cases[] = {
      // Shown: the user's answer counts.
      {'Y', true, Kind::Msg, true, mrOk, mrOk},
      {'Y', true, Kind::OK, true, mrCancel, mrCancel},
      {'Y', true, Kind::OK, true, mrOk, mrOk},
      {'Y', true, Kind::YesNo, true, mrNo, mrNo},
      {'Y', true, Kind::YesNoCancel, true, mrCancel, mrCancel},
      // "N": never shown, a remembered OK, which also reads as Yes.
      {'N', true, Kind::Msg, false, 0, mrOk},
      {'N', true, Kind::OK, false, 0, mrOk},
      {'N', true, Kind::YesNo, false, 0, mrYes},
      {'N', true, Kind::YesNoCancel, false, 0, mrYes},
      // "y": remembered Yes.
      {'y', true, Kind::Msg, false, 0, mrOk},
      {'y', true, Kind::OK, false, 0, mrOk},
      {'y', true, Kind::YesNo, false, 0, mrYes},
      {'y', true, Kind::YesNoCancel, false, 0, mrYes},
      // "n": remembered No.
      {'n', true, Kind::Msg, false, 0, mrCancel},
      {'n', true, Kind::OK, false, 0, mrCancel},
      {'n', true, Kind::YesNo, false, 0, mrNo},
      {'n', true, Kind::YesNoCancel, false, 0, mrNo},
      // Prompts switched off: everything counts as Yes, a remembered No too.
      {'Y', false, Kind::Msg, false, 0, mrOk},
      {'Y', false, Kind::OK, false, 0, mrOk},
      {'Y', false, Kind::YesNo, false, 0, mrYes},
      {'n', false, Kind::YesNoCancel, false, 0, mrYes},
      {'n', false, Kind::OK, false, 0, mrOk},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(std::string("state ") + c.State + (c.PromptsOn ? " on" : " off") + " kind " +
                 std::to_string(int(c.DialogKind)));
    SetState(20, c.State);
    ConfirmSetPromptsEnabled(c.PromptsOn);
    // The count is checked for each row, so dialogs of the row before must not be included.
    Dialogs().Shown.clear();
    // An answer is scripted only when a dialog is due, so that none is left waiting for a later
    // row.
    if (c.Shown) Dialogs().Expect("question", c.Answer);
    EXPECT_EQ(Ask(c.DialogKind, 20, "question"), c.Expected);
    EXPECT_EQ(Dialogs().Shown.size(), c.Shown ? 1u : 0u);
    EXPECT_EQ(PromptStates[19], c.State) << "an unticked or unshown reminder keeps its state";
  }
  // The switch is global; left off, it would silence the dialogs of later tests in the same
  // process.
  ConfirmSetPromptsEnabled(true);
}

// Number 0 has no state letter, yet the switch applies to it as well. Code that turns prompts off
// therefore consents to every question asked until they are on again, even to a deletion.
TEST(ConfirmReminders, PromptsOffAnswerYesWithoutReminderNumberToo) {
  ConfirmSetPromptsEnabled(false);
  EXPECT_TRUE(ConfirmOK(0, "Delete everything?"));
  EXPECT_EQ(ConfirmYesNo(0, "Delete everything?", false), mrYes);
  EXPECT_TRUE(Dialogs().Shown.empty());
  ConfirmSetPromptsEnabled(true);
  EXPECT_TRUE(ConfirmPromptsEnabled());
}

// The letter records which button was pressed: OK gives N, Yes gives y and No gives n. Cancel is
// no answer worth repeating, so even with the box ticked the state stays Y and the question comes
// up again.
TEST(ConfirmReminders, TickedBoxStoresTheAnswerAsTheReminderState) {
  struct Case {
    int Answer;
    bool Ticked;
    char Stored;
  } cases[] = {
      {mrOk, true, 'N'}, {mrYes, true, 'y'}, {mrNo, true, 'n'},
      {mrCancel, true, 'Y'}, {mrOk, false, 'Y'}, {mrNo, false, 'Y'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Answer);
    // Each row needs a fresh start: the n stored by the third would otherwise still be there when
    // the Cancel row expects Y.
    PromptStates = std::string(101, 'Y');
    // The text passed below is empty, so the wording expected here comes from the built-in text of
    // reminder 29.
    Dialogs().Expect("Remove the barcode", c.Answer, c.Ticked);
    EXPECT_EQ(ConfirmShowReminder(29, "", TMsgDlgType::Confirmation, Btn(mbYes) | Btn(mbNo) | Btn(mbCancel) | Btn(mbOK)),
              c.Answer);
    EXPECT_EQ(PromptStates[28], c.Stored);
    // Reports the tick itself, so it is true for the ticked Cancel too, although no state was
    // stored.
    EXPECT_EQ(PromptRemember, c.Ticked);
  }
}

// Zero marks a dialog without a reminder. It has no place in the string, as number 1 already uses
// index 0, so a tick must change nothing.
TEST(ConfirmReminders, ReminderZeroNeverStoresAState) {
  PromptStates = std::string(101, 'Y');
  Dialogs().Expect("plain", mrOk, true);
  EXPECT_TRUE(ConfirmMsg(0, "plain"));
  EXPECT_EQ(PromptStates, std::string(101, 'Y'));
  EXPECT_EQ(Dialogs().Shown.back().ReminderNumber, 0);
}

// A short string, as settings may hold, is valid: missing letters read as Y. Storing the answer to
// reminder 75 first extends the string past 100 letters with Y, then sets index 74, and the two
// letters already there are kept.
TEST(ConfirmReminders, StatesBeyondTheStoredOnesReadShowAndGrowWhenStored) {
  PromptStates = "NN";
  EXPECT_EQ(ConfirmReminderState(50), 'Y');
  Dialogs().Expect("Inventory file", mrOk, true);
  EXPECT_TRUE(ConfirmMsg(75, ""));
  ASSERT_GT(PromptStates.size(), 100u);
  EXPECT_EQ(PromptStates.substr(0, 2), "NN");
  EXPECT_EQ(PromptStates[74], 'N');
  EXPECT_EQ(PromptStates[73], 'Y');
}

// Only a capital Y becomes N, and the string is extended first so that reminders beyond the four
// given are hidden too. The letters y and n are answers the user gave; replacing an n by N would
// turn a remembered No into consent.
TEST(ConfirmReminders, HideAllTurnsEveryShownReminderOffAndKeepsAnswers) {
  PromptStates = "YyYn";
  MainHideAllReminders();
  ASSERT_GT(PromptStates.size(), 100u);
  EXPECT_EQ(PromptStates.substr(0, 4), "NyNn");
  EXPECT_EQ(PromptStates.find('Y'), std::string::npos);
  // Reminder 4 is the n at index 3, so the call gives false without opening a dialog.
  EXPECT_FALSE(ConfirmOK(4, "")) << "a remembered No stays No";
  EXPECT_TRUE(Dialogs().Shown.empty());
}

// An empty text asks for the built-in one, and a number without one, negative numbers included,
// gives an empty text. A given text wins over the built-in one and loses the blanks around it.
TEST(ConfirmTexts, BuiltInTextsAreExactAndEscapesBecomeLineBreaks) {
  EXPECT_EQ(ConfirmReminderText(87, ""),
            "Use the menu command \"Bodrel; ReOpen Bodrel\" to re-open your previous bodrel");
  EXPECT_EQ(ConfirmReminderText(12, ""),
            "CAUTION: Deleted records cannot be recovered!\r\n\r\nAfter removing entries with zero stock your "
            "bodrel records will be sorted by the number of bottles in each record");
  EXPECT_EQ(ConfirmReminderText(40, ""),
            "Please check your internet connections and firewall settings to ensure the program \"Bodrel.exe\" "
            "can access the internet");
  EXPECT_EQ(ConfirmReminderText(53, ""), ConfirmReminderText(58, ""));
  EXPECT_EQ(ConfirmReminderText(10, ""), "");
  EXPECT_EQ(ConfirmReminderText(88, ""), "");
  EXPECT_EQ(ConfirmReminderText(89, ""), "");
  EXPECT_EQ(ConfirmReminderText(-1, ""), "");
  EXPECT_EQ(ConfirmReminderText(11, "  Given text wins  "), "Given text wins");
  // An ampersand becomes a plus sign, and the two characters backslash and n become a carriage
  // return and line feed.
  EXPECT_EQ(ConfirmReminderText(0, "Salt & Pepper\\nnext"), "Salt + Pepper\r\nnext");
}

TEST(ConfirmTexts, EveryKindLogsItsTextBeforeAsking) {
  // The dialog and the log both get the text after conversion, so the plus sign is what to look
  // for in either.
  Dialogs().Expect("Salt + Pepper", mrOk);
  ConfirmMsg(0, "Salt & Pepper");
  EXPECT_TRUE(test::RunLogHolds("ConfirmMsg: Salt + Pepper"));
  Dialogs().Expect("Sure?", mrOk);
  ConfirmOK(0, "Sure?");
  EXPECT_TRUE(test::RunLogHolds("ConfirmOK: Sure?"));
  Dialogs().Expect("Really?", mrNo);
  ConfirmYesNo(0, "Really?", true);
  EXPECT_TRUE(test::RunLogHolds("ConfirmYesNo: Really?"));
  Dialogs().Expect("Broken", mrOk);
  ConfirmError("Broken");
  EXPECT_TRUE(test::RunLogHolds("ConfirmError: Broken"));
  // A reminder switched off is still logged.
  SetState(13, 'N');
  // State N answers without a dialog, so the log entry is the only trace of the question; it holds
  // the full built-in text although the call passes none.
  ConfirmOK(13, "");
  EXPECT_TRUE(test::RunLogHolds("ConfirmOK: Press OK to clear this label"));
}

TEST(ConfirmTexts, RequestsCarryKindButtonsNumberAndTitle) {
  PromptStates = std::string(101, 'Y');
  Dialogs().Expect("Broken", mrOk);
  ConfirmError("Broken");
  // Expect matches on a part of the text; the full wording of reminder 20 is longer, as the search
  // for its closing question further down shows.
  Dialogs().Expect("Recalculate", mrCancel);
  ConfirmOK(20, "");
  Dialogs().Expect("Save?", mrCancel);
  ConfirmYesNo(0, "Save?", false);
  Dialogs().Expect("Save?", mrNo);
  ConfirmYesNo(0, "Save?", true);
  // A reference to the presenter's own list, so it has to be read before anything clears that
  // list.
  const auto& shown = Dialogs().Shown;
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].Kind, TMsgDlgType::Error);
  EXPECT_EQ(shown[0].Buttons, Btn(mbOK));
  EXPECT_EQ(shown[1].Kind, TMsgDlgType::Confirmation);
  EXPECT_EQ(shown[1].Buttons, Btn(mbOK) | Btn(mbCancel));
  EXPECT_EQ(shown[1].ReminderNumber, 20);
  EXPECT_NE(shown[1].Text.find("\r\n\r\nRecalculate wine values?"), std::string::npos);
  EXPECT_EQ(shown[2].Buttons, Btn(mbYes) | Btn(mbNo) | Btn(mbCancel));
  EXPECT_EQ(shown[3].Buttons, Btn(mbYes) | Btn(mbNo));
  for (const TDialogRequest& r : shown) {
    EXPECT_EQ(r.Caption, ProgramTitle);
    EXPECT_FALSE(r.Edit);
  }
}

// With an empty text the user would see a blank error box, so the number is put into a message
// instead.
TEST(ConfirmErrors, ErrorReportWithoutTextNamesTheNumber) {
  Dialogs().Expect("Unknown Error 314", mrOk);
  ErrorReport(314, "");
  ASSERT_EQ(Dialogs().Shown.size(), 1u);
  EXPECT_EQ(Dialogs().Shown[0].Text, "Unknown Error 314");
  EXPECT_EQ(Dialogs().Shown[0].Kind, TMsgDlgType::Error);
}

TEST(ConfirmErrors, IOResultReportsAFailureOnceAndClearsIt) {
  LogFolder = test::TestRoot() + "/log/";
  // The log is read back as a file at the end of this test, so its folder has to be there before
  // the failure is reported.
  UtilForceFolder(LogFolder);
  IOLastResult = 0;
  EXPECT_TRUE(IOResultOK(314, "Cannot find x"));
  // Stands in for a failed file operation: any value other than 0 counts as a failure, and the
  // number itself goes into the log line.
  IOLastResult = 5;
  Dialogs().Expect("Cannot find Country.txt", mrOk);
  EXPECT_FALSE(IOResultOK(314, "Cannot find Country.txt"));
  EXPECT_EQ(IOLastResult, 0);
  // The first report set the code back to 0, so the same call now succeeds and needs no second
  // scripted dialog.
  EXPECT_TRUE(IOResultOK(314, "Cannot find Country.txt"));
  EXPECT_NE(test::ReadFile(LogFileName()).find(" IOResultOK: 5 : Cannot find Country.txt"), std::string::npos);
}

// Asks further dialogs while its own is open, as a timer or a pumped
// message would.
class TNestingPresenter : public TDialogPresenter {
 public:
  // Runs while the outer dialog holds the lock, so the calls below must return at once. If one of
  // them were shown, it would come back into this method and nest without end.
  TDialogAnswer Present(const TDialogRequest& request) override {
    ++Shown;
    // Thrown before any nested call, so the failure comes from the outer dialog alone.
    if (Throw) throw std::runtime_error("dialog failed");
    NestedYesNo = ConfirmYesNo(0, "Save first?", true);
    NestedYesNoCancel = ConfirmYesNo(0, "Save first?", false);
    NestedOK = ConfirmOK(0, "Delete?");
    NestedMsg = ConfirmMsg(0, "Note");
    NestedInput = ConfirmInputBox("", "Name", "default name");
    return TDialogAnswer{mrOk, false, request.EditText};
  }
  int Shown = 0;
  bool Throw = false;
  // The starting values differ from what the lock test expects, true for NestedOK and false for
  // NestedMsg among them, so a nested call that was never made cannot pass unnoticed.
  int NestedYesNo = -1;
  int NestedYesNoCancel = -1;
  bool NestedOK = true;
  bool NestedMsg = false;
  std::string NestedInput = "unset";
};

// While the lock is held, a question is answered with Cancel and an input box with an empty text,
// not its default. A plain message still returns true, as it asks for no consent.
TEST(ConfirmLock, ADialogAskedWhileAnotherIsOpenNeverConsents) {
  auto nesting = std::make_shared<TNestingPresenter>();
  auto previous = ConfirmSetPresenter(nesting);
  EXPECT_TRUE(ConfirmMsg(0, "Outer"));
  // Put back before the checks, so that the later dialog goes to the scripted presenter again.
  ConfirmSetPresenter(previous);
  EXPECT_EQ(nesting->Shown, 1);
  // Cancel comes back although only Yes and No were offered, so callers should go on only upon
  // mrYes and not merely test for mrNo.
  EXPECT_EQ(nesting->NestedYesNo, mrCancel);
  EXPECT_EQ(nesting->NestedYesNoCancel, mrCancel);
  EXPECT_FALSE(nesting->NestedOK);
  EXPECT_TRUE(nesting->NestedMsg);
  EXPECT_EQ(nesting->NestedInput, "");
  EXPECT_EQ(ConfirmDialogLock, 0);
  // The lock is free again: the next dialog is shown.
  Dialogs().Expect("After", mrYes);
  EXPECT_EQ(ConfirmYesNo(0, "After", true), mrYes);
}

TEST(ConfirmLock, AFailingDialogReleasesTheLock) {
  auto nesting = std::make_shared<TNestingPresenter>();
  nesting->Throw = true;
  auto previous = ConfirmSetPresenter(nesting);
  EXPECT_THROW(ConfirmOK(0, "Outer"), std::runtime_error);
  // Throws only if the box was really presented. Had the first exception left the lock held, this
  // call would have returned an empty text instead.
  EXPECT_THROW(ConfirmInputBox("", "Name", ""), std::runtime_error);
  ConfirmSetPresenter(previous);
  EXPECT_EQ(ConfirmDialogLock, 0);
}

// The caller gets only the text, so it cannot tell OK from Cancel: "Cellar C" is returned although
// the box was cancelled.
TEST(ConfirmInput, TheTextTypedIsKeptWhicheverWayTheBoxCloses) {
  Dialogs().Expect("Name of the new rack", mrOk, false, "Cellar B");
  EXPECT_EQ(ConfirmInputBox("New Rack", "Name of the new rack", "Rack 1"), "Cellar B");
  Dialogs().Expect("Name of the new rack", mrCancel, false, "Cellar C");
  EXPECT_EQ(ConfirmInputBox("New Rack", "Name of the new rack", "Rack 1"), "Cellar C");
  // No typed text is scripted, so the box closes with the text it opened with.
  Dialogs().Expect("Name of the new rack", mrOk);
  EXPECT_EQ(ConfirmInputBox("", "Name of the new rack", "Rack 1"), "Rack 1") << "nothing typed";

  const auto& shown = Dialogs().Shown;
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].Caption, "New Rack");
  EXPECT_EQ(shown[2].Caption, ProgramTitle);
  EXPECT_TRUE(shown[0].Edit);
  EXPECT_FALSE(shown[0].Password);
  EXPECT_EQ(shown[0].EditText, "Rack 1");
  // The input box offers no Cancel button; mrCancel above stands for closing it another way.
  EXPECT_EQ(shown[0].Buttons, Btn(mbOK));
  EXPECT_EQ(shown[0].ReminderNumber, 0);
  EXPECT_TRUE(test::RunLogHolds("Name of the new rack"));
}

// The prompt is logged as for other dialogs, but neither the typed password nor the initial one
// offered in the box may reach the log.
TEST(ConfirmInput, APasswordIsMaskedAndNeverLogged) {
  Dialogs().Expect("Please enter the access password", mrOk, false, "Sesame42");
  std::string answer = ConfirmPasswordBox("Password Entry", "Please enter the access password", "Initial7");
  EXPECT_EQ(answer, "Sesame42");
  ASSERT_EQ(Dialogs().Shown.size(), 1u);
  EXPECT_TRUE(Dialogs().Shown[0].Password);
  EXPECT_EQ(Dialogs().Shown[0].Caption, "Password Entry");
  EXPECT_TRUE(test::RunLogHolds("Please enter the access password"));
  EXPECT_FALSE(test::RunLogHolds("Sesame42"));
  EXPECT_FALSE(test::RunLogHolds("Initial7"));
}

// Off the user-interface thread, a question gets Cancel and an input box an empty text at once,
// because waiting for an answer could block the worker. A message needs no answer, so it returns
// true and is handed over to be shown later.
TEST(ConfirmThreads, AWorkerNeverWaitsOnADialog) {
  int question = -1;
  bool message = false;
  std::string input = "unset";
  std::thread worker([&] {
    question = ConfirmYesNo(0, "Upload now?", true);
    message = ConfirmMsg(0, "Upload finished");
    input = ConfirmInputBox("", "Name", "x");
  });
  // The worker writes to locals of this test by reference, so it must have ended before they are
  // read.
  worker.join();
  EXPECT_EQ(question, mrCancel);
  EXPECT_TRUE(message);
  EXPECT_EQ(input, "");
  EXPECT_TRUE(Dialogs().Shown.empty());
  // The message reaches the user once the user-interface thread gets to it.
  Dialogs().Expect("Upload finished", mrOk);
  // The test runs on the user-interface thread, so the message waits until events are processed
  // here. Its answer has to be scripted before this call.
  QCoreApplication::processEvents();
  ASSERT_EQ(Dialogs().Shown.size(), 1u);
}

}  // namespace
}  // namespace drovel
