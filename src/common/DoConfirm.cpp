/*
 * Puts messages, questions and text prompts to the user and turns the replies into modal results
 * or true and false. The Confirm functions prepare and log their text, then meet in
 * ConfirmShowReminder, which answers from the stored reminder letters or takes the dialog lock and
 * calls Present; the input boxes reach Present by their own route. They share the installed
 * presenter, PromptsEnabled, PromptRemember, PromptStates and the last typed texts.
 * ConfirmSetPresenter must be called before a dialog can appear; until then Present falls back on
 * ConfirmUnshownAnswer.
 */
#include "common/DoConfirm.h"

#include <algorithm>
#include <array>

#include "common/FileResult.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/SettingsProgram.h"
#include "common/Startup.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

// Item n is the text of reminder n; "\n" stands for a line break.
constexpr std::array<const char*, ReminderCount> BuiltInReminders = {
    /* 0 */ "",
    /* 1 */
    "Each optional reminder will be shown until you check the box (as shown in the below example) for the "
    "respective reminder",
    /* 2 */ "",
    /* 3 */ "Displayed Wine has not yet been saved!",
    /* 4 */ "Modified Wine in Bodrel has not yet been saved!",
    /* 5 */ "",
    /* 6 */ "",
    /* 7 */ "",
    /* 8 */ "",
    /* 9 */ "",
    /* 10 */ "",
    /* 11 */ "CAUTION: Deleted records cannot be recovered!",
    /* 12 */
    "CAUTION: Deleted records cannot be recovered!\\n\\nAfter removing entries with zero stock your bodrel "
    "records will be sorted by the number of bottles in each record",
    /* 13 */ "Press OK to clear this label",
    /* 14 */ "",
    /* 15 */ "",
    /* 16 */ "",
    /* 17 */
    "CAUTION: You have not set a wine type for this wine!\\n\\nUnless you do this some graphs and reports will "
    "not function correctly.\\nClick on one of the bottles in the top left-hand corner to set the wine type",
    /* 18 */ "",
    /* 19 */ "Press the Drovel Button in the top toolbar (below the menu line) to remove a bottle of wine",
    /* 20 */
    "CAUTION:\\nThis recalculates the value for every wine in your bodrel and cannot be undone.\\n\\nChanges to "
    "your most recent wine values are based on inflation and wine maturity.\\nYou only need to perform this "
    "calculation (at most) once per year.\\n\\nRecalculate wine values?",
    /* 21 */ "Modified Tags and Rack Locations will be saved when you press OK",
    /* 22 */ "",
    /* 23 */ "",
    /* 24 */ "",
    /* 25 */ "Hint: Clear all fields to see more wines in the report",
    /* 26 */ "",
    /* 27 */ "",
    /* 28 */ "",
    /* 29 */ "Remove the barcode from the tag?",
    /* 30 */ "",
    /* 31 */ "",
    /* 32 */ "",
    /* 33 */ "",
    /* 34 */ "The number of bottles of this wine was not changed",
    /* 35 */
    "Select which bottle(s) to drovel by clicking on them in the Rack Selection view\\n\\nThen press OK",
    /* 36 */ "",
    /* 37 */ "",
    /* 38 */ "",
    /* 39 */ "",
    /* 40 */
    "Please check your internet connections and firewall settings to ensure the program \"Bodrel.exe\" can "
    "access the internet",
    /* 41 */ "Do you want to check if a new version of The Droveled Bodrel is available on the web?",
    /* 42 */ "A new version of The Droveled Bodrel is available on the web. Do you want to download it now?",
    /* 43 */
    "The new version of The Droveled Bodrel has been downloaded.\\n\\nThe Droveled Bodrel has to close to "
    "install the updated version.\\nYou can restart The Droveled Bodrel as soon as the installion of the update "
    "is complete.\\n\\nDo you want to close The Droveled Bodrel and install the new version now?",
    /* 44 */
    "The Droveled Bodrel is downloading a new version.\\n\\nDo you want to abort downloading the latest version "
    "and exit?",
    /* 45 */ "This is the latest version of The Droveled Bodrel",
    /* 46 */
    "Please help us increase the number of wines listed in the Droveled Bodrel.\\nIn particular we are trying "
    "to build a global database of wine barcodes.\\n\\nPress YES to contribute information by email about wines "
    "not already in the Drovel database.\\n\\nInformation about you or your bodrel are never disclosed to "
    "anyone.\\n\\nThank you - your help is appreciated.",
    /* 47 */
    "Thank you for contributing information about wines not already in the Drovel database.\\nYour help is "
    "appreciated.\\n\\nWe will review your information and add it to a future release for Drovel users.",
    /* 48 */
    "All of your wines are already in the Drovel database or have been previously sent to us.\\n\\nThank you "
    "for checking - your help is appreciated.",
    /* 49 */
    "Press OK to save the modified Tags and Rack Locations\\nPress CANCEL to discard your changes to the Tags "
    "and Rack Locations",
    /* 50 */ "",
    /* 51 */ "Password protection removed.",
    /* 52 */ "Global password protection will be applied when you next open a bodrel.",
    /* 53 */ "Password changed.",
    /* 54 */ "Sorry - that was not the current password",
    /* 55 */
    "Bodrel has been opened in read-only mode.\\n\\nTo make modifications either clear the global Read-only "
    "password under Preferences or enter the password when you open the bodrel.",
    /* 56 */ "Bodrel password protection removed.",
    /* 57 */ "Bodrel Read-Only protection will be applied when you next open this bodrel.",
    /* 58 */ "Password changed.",
    /* 59 */ "Sorry - that was not the current password",
    /* 60 */
    "This Bodrel has been opened in read-only mode.\\n\\nTo make modifications re-open the bodrel and enter the "
    "correct password.",
    /* 61 */ "Bodrel Access password protection removed from this bodrel.",
    /* 62 */ "Bodrel Access password protection applied to this bodrel.",
    /* 63 */ "Bodrel Access Password changed for this bodrel.",
    /* 64 */ "Sorry - that was not the correct access password for this bodrel",
    /* 65 */ "You may continue other tasks while retrieving values.",
    /* 66 */ "Korvella Stocks price retrieval paused.",
    /* 67 */ "Korvella Stocks Value update complete.\\n\\nDo you want to print wines with updated values?",
    /* 68 */ "",
    /* 69 */ "",
    /* 70 */
    "You must create a web bodrel account before you can use the Web Bodrel service\\n\\nPlease check to see "
    "that you have entered your Web Bodrel username and password correctly then press the LOGIN button\\nBoth "
    "your Web Bodrel username and password are case sensitive.",
    /* 71 */ "Web Bodrel Login Successful.",
    /* 72 */ "",
    /* 73 */ "",
    /* 74 */ "A unique SKU has been allocated to every record.",
    /* 75 */ "Inventory file has been written.",
    /* 76 */ "Would you like the new bodrel to be available via the internet?",
    /* 77 */ "Please Login or Create a Web-Bodrel-Account first.",
    /* 78 */
    "You can also allocate bottles to empty locations in the rack being displayed by\\nclicking on an empty "
    "location then dragging over other empty locations in that rack",
    /* 79 */ "Please login or create your Web Bodrel Account",
    /* 80 */ "You have logged out of your Web Bodrel Account",
    /* 81 */ "",
    /* 82 */ "",
    /* 83 */ "Bodrel file format incorrect or empty",
    /* 84 */ "Unable to open the file",
    /* 85 */ "Cannot save - Bodrel Sort or Save currently in progress",
    /* 86 */ "Cannot sort - Bodrel Sort or Save currently in progress",
    /* 87 */ "Use the menu command \"Bodrel; ReOpen Bodrel\" to re-open your previous bodrel",
    /* 88 */ "",
};

struct TButtonDef {
  const char* Caption;
  int Result;
};

// Indexed by TMsgDlgBtn, so the rows must keep the order of that enum: mbCancel is 3 and finds row
// 3. A row left out would still compile, shift those after it and leave a null caption at the end.
constexpr std::array<TButtonDef, MsgDlgBtnLast + 1> ButtonDefs = {{
    {"Yes", mrYes},
    {"No", mrNo},
    {"OK", mrOk},
    {"Cancel", mrCancel},
    {"Abort", mrAbort},
    {"Retry", mrRetry},
    {"Ignore", mrIgnore},
    {"All", mrAll},
    {"NoToAll", mrNoToAll},
    {"YesToAll", mrYesToAll},
    {"Help", mrNone},
}};

// Reminder states are padded to more than this many letters.
constexpr size_t ReminderStateLength = 101;

// The texts last typed into the two input boxes; a change in either box
// updates both.
std::string InputBoxText;
std::string PasswordBoxText;

// None until the program installs the desktop's: headless, every dialog
// gets the answer of one that could not be shown.
std::shared_ptr<TDialogPresenter>& Presenter() {
  // Built on first use, so static objects in other files may call this whatever the order they
  // start in.
  static std::shared_ptr<TDialogPresenter> presenter;
  return presenter;
}

std::string PlusForAmpersand(std::string text) {
  text = StrReplacedExact(text, "&", "+");
  return StrTrim(text);
}

// A message has OK and neither Cancel nor No. With OK = 4, Cancel = 8 and No = 2, OK alone gives 4
// & 10 = 0, a message; OK with Cancel gives 12 & 10 = 8, a question.
bool IsMessageOnly(TMsgDlgButtons buttons) {
  return (buttons & (Btn(mbCancel) | Btn(mbNo))) == 0 && (buttons & Btn(mbOK)) != 0;
}

// The splash window and the cursor are handled before the presenter is looked up, so also when
// there is none. The fallback answer carries the edit's initial text, so an input box then returns
// what it was given.
TDialogAnswer Present(const TDialogRequest& request) {
  StartupCloseSplash();
  CursorResetWait();
  // This copy keeps the presenter alive until its dialog returns, even if ConfirmSetPresenter
  // swaps it meanwhile.
  std::shared_ptr<TDialogPresenter> presenter = Presenter();
  if (!presenter) return TDialogAnswer{ConfirmUnshownAnswer(request.Buttons), false, request.EditText};
  return presenter->Present(request);
}

// Shared body of the two input boxes. An empty result has several causes: the wrong thread, a
// dialog lock already taken, or an edit left empty. The caller cannot tell them apart.
std::string ShowInputBox(const char* logName, const std::string& caption, const std::string& prompt,
                         const std::string& initial, bool password) {
  // The prompt is logged, never what is typed.
  LogTrace(std::string(logName) + ": " + prompt);
  InputBoxText = initial;
  PasswordBoxText = initial;
  if (!MainIsUiThread()) {
    LogTrace(std::string(logName) + ": not shown outside the user-interface thread");
    return std::string();
  }
  TMainLockScope lock(ConfirmDialogLock);
  if (!lock.First()) return std::string();
  TDialogRequest request;
  request.Text = prompt;
  request.Kind = TMsgDlgType::Confirmation;
  request.Edit = true;
  request.Password = password;
  request.EditText = initial;
  request.Buttons = Btn(mbOK);
  request.Caption = caption.empty() ? ProgramTitle : caption;
  TDialogAnswer answer = Present(request);
  // An input box has no reminder box; without this a tick from an earlier dialog would still
  // stand.
  PromptRemember = false;
  InputBoxText = answer.EditText;
  PasswordBoxText = answer.EditText;
  return password ? PasswordBoxText : InputBoxText;
}

}  // namespace

// OK alone gives mrOk. Yes with No gives mrCancel, although that set has no Cancel button.
int ConfirmUnshownAnswer(TMsgDlgButtons buttons) { return IsMessageOnly(buttons) ? mrOk : mrCancel; }

// Takes the button's number, not its Btn mask: mbOK is 2, its mask 4. The range is not checked.
const char* MsgDlgBtnCaption(TMsgDlgBtn button) { return ButtonDefs[button].Caption; }
int MsgDlgBtnResult(TMsgDlgBtn button) { return ButtonDefs[button].Result; }

// A number outside the table gives an empty text, not null, so a std::string can be built from the
// result.
const char* ConfirmBuiltInReminder(int reminder) {
  if (reminder < 0 || reminder >= ReminderCount) return "";
  return BuiltInReminders[size_t(reminder)];
}

// The caller receives ownership of the old presenter and can put it back later. Passing null
// returns the dialogs to their unshown answers.
std::shared_ptr<TDialogPresenter> ConfirmSetPresenter(std::shared_ptr<TDialogPresenter> presenter) {
  std::shared_ptr<TDialogPresenter> previous = std::move(Presenter());
  Presenter() = std::move(presenter);
  return previous;
}

// The built-in texts hold a backslash and an n as two characters, which become CR LF here.
// ConfirmMsg and its like pass their result to ConfirmShowReminder, which runs it through again;
// by then nothing is left to replace.
std::string ConfirmReminderText(int reminder, const std::string& text) {
  std::string result = text.empty() ? std::string(ConfirmBuiltInReminder(reminder)) : text;
  result = StrReplacedExact(result, "&", "+");
  result = StrReplacedExact(result, "\\n", "\r\n");
  return StrTrim(result);
}

// Reminder n has its letter at index n - 1. 'Y' means show it, 'N' means switched off, and 'y' and
// 'n' are remembered answers. Numbers below 1 have no letter and read 'Y'.
char ConfirmReminderState(int reminder) {
  if (reminder < 1 || size_t(reminder) > PromptStates.size()) return 'Y';
  return PromptStates[size_t(reminder) - 1];
}

// The string must grow before the write. From an empty PromptStates, reminder 5 first makes 101
// letters 'Y' and then changes index 4; reminder 120 makes 120 letters. Numbers below 1 are
// ignored.
void ConfirmSetReminderState(int reminder, char state) {
  if (reminder < 1) return;
  size_t length = std::max(ReminderStateLength, size_t(reminder));
  if (PromptStates.size() < length) PromptStates.resize(length, 'Y');
  PromptStates[size_t(reminder) - 1] = state;
}

bool ConfirmPromptsEnabled() { return PromptsEnabled; }
void ConfirmSetPromptsEnabled(bool enabled) { PromptsEnabled = enabled; }

// The padding matters because a reminder beyond the stored letters reads 'Y' and would still
// appear. The letters 'y' and 'n' are left alone, so remembered answers survive.
void MainHideAllReminders() {
  while (PromptStates.size() < ReminderStateLength) PromptStates.push_back('N');
  for (char& c : PromptStates) {
    if (c == 'Y') c = 'N';
  }
}

int ConfirmShowReminder(int reminder, const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons) {
  // Tested before the thread and the lock, so a remembered answer reaches a worker too.
  bool due = PromptsEnabled && (reminder == 0 || ConfirmReminderState(reminder) == 'Y');
  // With prompts on, 'n' answers mrNo, while 'N' and 'y' answer mrYes. This is why ConfirmMsg and
  // ConfirmOK accept mrYes although they offer no Yes button.
  if (!due) return PromptsEnabled && ConfirmReminderState(reminder) == 'n' ? mrNo : mrYes;

  std::string shown = ConfirmReminderText(reminder, text);
  if (!MainIsUiThread()) {
    // A worker never waits on a dialog: a message is shown later by the
    // user-interface thread, a question is not asked.
    if (!IsMessageOnly(buttons)) {
      LogTrace("Confirm: question not asked outside the user-interface thread");
      return mrCancel;
    }
    // Captured by copy, since the worker's own variables may be gone when this runs. The queued
    // call starts from the top, so a reminder switched off in the meantime is not shown. The
    // worker gets mrOk before anyone has read the message.
    MainQueueToUiThread([reminder, shown, kind, buttons] { ConfirmShowReminder(reminder, shown, kind, buttons); });
    return mrOk;
  }

  TMainLockScope lock(ConfirmDialogLock);
  // A dialog refused by the lock is dropped, not kept for later: a message counts as read, a
  // question as cancelled.
  if (!lock.First()) return ConfirmUnshownAnswer(buttons);

  TDialogRequest request;
  request.ReminderNumber = reminder;
  request.Text = shown;
  request.Kind = kind;
  request.Buttons = buttons;
  request.Caption = ProgramTitle;
  TDialogAnswer answer = Present(request);
  // Reminder 0 has no letter to store, so a tick there is ignored.
  PromptRemember = reminder != 0 && answer.Remember;
  if (PromptRemember) {
    // OK stores 'N', which later answers mrYes; Yes and No store letters that repeat the choice. A
    // ticked box closed with Cancel stores nothing, so the reminder comes up again.
    if (answer.ModalResult == mrOk) ConfirmSetReminderState(reminder, 'N');
    if (answer.ModalResult == mrYes) ConfirmSetReminderState(reminder, 'y');
    if (answer.ModalResult == mrNo) ConfirmSetReminderState(reminder, 'n');
  }
  return answer.ModalResult;
}

// The text goes to the log before ConfirmShowReminder decides, so a message that is switched off
// is logged as well.
bool ConfirmMsg(int reminder, const std::string& text) {
  std::string shown = ConfirmReminderText(reminder, text);
  LogTrace("ConfirmMsg: " + LogRecordText(shown));
  int r = ConfirmShowReminder(reminder, PlusForAmpersand(shown), TMsgDlgType::Confirmation, Btn(mbOK));
  return r == mrOk || r == mrYes;
}

bool ConfirmMsgText(const std::string& text) { return ConfirmMsg(0, text); }

// A reminder switched off with 'N' counts as agreed, so the caller goes ahead unasked. A question
// that could not be shown returns false.
bool ConfirmOK(int reminder, const std::string& text) {
  std::string shown = ConfirmReminderText(reminder, text);
  LogTrace("ConfirmOK: " + LogRecordText(shown));
  int r = ConfirmShowReminder(reminder, shown, TMsgDlgType::Confirmation, Btn(mbOK) | Btn(mbCancel));
  return r == mrOk || r == mrYes;
}

bool ConfirmOKText(const std::string& text) { return ConfirmOK(0, text); }

// Gives the modal result itself. mrCancel can come back even with yesNoOnly, when the question
// could not be shown, so consent is mrYes and not merely "other than mrNo".
int ConfirmYesNo(int reminder, const std::string& text, bool yesNoOnly) {
  std::string shown = ConfirmReminderText(reminder, text);
  LogTrace("ConfirmYesNo: " + LogRecordText(shown));
  TMsgDlgButtons buttons = Btn(mbYes) | Btn(mbNo);
  if (!yesNoOnly) buttons |= Btn(mbCancel);
  return ConfirmShowReminder(reminder, shown, TMsgDlgType::Confirmation, buttons);
}

// Reminder 0 means no stored letter can silence an error. With PromptsEnabled off it is not shown
// and the result is true, but the beep call has been made.
bool ConfirmError(const std::string& text) {
  std::string shown = ConfirmReminderText(0, text);
  LogTrace("ConfirmError: " + LogRecordText(shown));
  MainBeep(3, "");
  int r = ConfirmShowReminder(0, PlusForAmpersand(shown), TMsgDlgType::Error, Btn(mbOK));
  return r == mrOk || r == mrYes;
}

std::string ConfirmInputBox(const std::string& caption, const std::string& prompt, const std::string& initial) {
  return ShowInputBox("ConfirmInputBox", caption, prompt, initial, false);
}

std::string ConfirmPasswordBox(const std::string& caption, const std::string& prompt, const std::string& initial) {
  return ShowInputBox("ConfirmPasswordBox", caption, prompt, initial, true);
}

// The number appears only when the text is empty: 7 gives "Unknown Error 7".
void ErrorReport(int errorNumber, const std::string& text) {
  ConfirmError(text.empty() ? "Unknown Error " + std::to_string(errorNumber) : text);
}

// Takes the stored result and clears it, so a failure is reported once and a second call with no
// file operation between returns true. The log and the message therefore work from the local copy.
bool IOResultOK(int errorNumber, const std::string& text) {
  int result = IOLastResult;
  IOLastResult = 0;
  if (result == 0) return true;
  LogTraceFlush(" IOResultOK: " + std::to_string(result) + " : " + LogRecordText(text));
  // The message gives the real cause.
  ErrorReport(errorNumber, text + "\r\n\r\n" + IOErrorText(result));
  return false;
}

}  // namespace drovel
