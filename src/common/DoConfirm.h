#pragma once
// The one family of message, question and input dialogs. Every call logs its
// text, applies the reminder states and then asks the presenter: the Qt
// dialog in the program, a scripted presenter in tests.
#include <memory>
#include <string>

namespace drovel {

enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };

// Buttons in their fixed order; a set is a bit mask of (1 << button).
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons Btn(TMsgDlgBtn b) { return 1u << b; }
constexpr TMsgDlgBtn MsgDlgBtnFirst = mbYes;
constexpr TMsgDlgBtn MsgDlgBtnLast = mbHelp;

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrAll = 8;
constexpr int mrNoToAll = 9;
constexpr int mrYesToAll = 10;

// What a dialog that cannot be shown answers: a plain message counts as
// read, a question is never taken as consent.
int ConfirmUnshownAnswer(TMsgDlgButtons buttons);

// A button's caption and the modal result it gives.
const char* MsgDlgBtnCaption(TMsgDlgBtn button);
int MsgDlgBtnResult(TMsgDlgBtn button);

// Everything a dialog needs to be laid out and shown.
struct TDialogRequest {
  int ReminderNumber = 0;  // 0: no reminder box
  std::string Text;        // CR LF for line breaks
  TMsgDlgType Kind = TMsgDlgType::Confirmation;
  std::string EditText;     // the edit's initial text
  std::string EditCaption;  // caption beside the edit (never shown)
  bool Password = false;    // the edit is masked with "*"
  bool Edit = false;        // an edit is shown
  TMsgDlgButtons Buttons = Btn(mbOK);
  std::string Caption;
};

struct TDialogAnswer {
  int ModalResult = mrNone;
  bool Remember = false;  // the reminder box was ticked
  std::string EditText;   // the edit's text when the dialog closed
};

class TDialogPresenter {
 public:
  virtual ~TDialogPresenter() = default;
  virtual TDialogAnswer Present(const TDialogRequest& request) = 0;
};

// Replaces the presenter; returns the previous one.
std::shared_ptr<TDialogPresenter> ConfirmSetPresenter(std::shared_ptr<TDialogPresenter> presenter);

// All confirmations and reminders are shown; off, every question counts as
// answered (Yes, or No where a reminder remembered No).
inline bool PromptsEnabled = true;
// Whether the reminder box was ticked when the last dialog closed.
inline bool PromptRemember = false;

// The reminders: text n of the built-in list, 0 .. ReminderCount - 1.
constexpr int ReminderCount = 89;
const char* ConfirmBuiltInReminder(int reminder);

bool ConfirmMsg(int reminder, const std::string& text);
bool ConfirmMsgText(const std::string& text);
bool ConfirmOK(int reminder, const std::string& text);
bool ConfirmOKText(const std::string& text);
int ConfirmYesNo(int reminder, const std::string& text, bool yesNoOnly);
bool ConfirmError(const std::string& text);
// The caption defaults to the program's title; the result is the text last
// typed, whichever way the box was closed.
std::string ConfirmInputBox(const std::string& caption, const std::string& prompt, const std::string& initial);
std::string ConfirmPasswordBox(const std::string& caption, const std::string& prompt, const std::string& initial);
int ConfirmShowReminder(int reminder, const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons);
// The caller's text, or reminder n's own when it is empty; "&" shown as "+",
// "\n" as a line break, trimmed.
std::string ConfirmReminderText(int reminder, const std::string& text);
bool ConfirmPromptsEnabled();
void ConfirmSetPromptsEnabled(bool enabled);
// The state letter of a reminder; letters beyond the stored states read "Y".
char ConfirmReminderState(int reminder);
void ConfirmSetReminderState(int reminder, char state);
// Switches every reminder off.
void MainHideAllReminders();

void ErrorReport(int errorNumber, const std::string& text);

// True when the last file operation succeeded; otherwise logs and reports
// the failure: the caller's text and the system's words for its cause.
bool IOResultOK(int errorNumber, const std::string& text);

}  // namespace drovel
