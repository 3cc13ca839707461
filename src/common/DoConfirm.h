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

struct TDialogRequest {
  int ReminderNumber = 0;
  std::string Text;
  TMsgDlgType Kind = TMsgDlgType::Confirmation;
  std::string EditText;
  std::string EditCaption;
  bool Password = false;
  bool Edit = false;
  TMsgDlgButtons Buttons = Btn(mbOK);
  std::string Caption;
};

struct TDialogAnswer {
  int ModalResult = mrNone;
  bool Remember = false;  // the reminder box was ticked
  std::string EditText;   // the text last typed in an input box
};

class TDialogPresenter {
 public:
  virtual ~TDialogPresenter() = default;
  virtual TDialogAnswer Present(const TDialogRequest& request) = 0;
};

// Replaces the presenter; returns the previous one.
std::shared_ptr<TDialogPresenter> ConfirmSetPresenter(std::shared_ptr<TDialogPresenter> presenter);

bool ConfirmMsg(int reminder, const std::string& text);
bool ConfirmMsgText(const std::string& text);
bool ConfirmOK(int reminder, const std::string& text);
bool ConfirmOKText(const std::string& text);
int ConfirmYesNo(int reminder, const std::string& text, bool yesNoOnly);
bool ConfirmError(const std::string& text);
void ErrorReport(int errorNumber, const std::string& text);

// The result of the last file operation, 0 when it succeeded; file routines
// set it, IOResultOK reads and clears it.
inline thread_local int IOLastResult = 0;
// True when the last file operation succeeded; otherwise logs and reports
// the failure (the caller's text, or "Unknown Error <number>").
bool IOResultOK(int errorNumber, const std::string& text);
int ConfirmShowReminder(int reminder, const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons);

}  // namespace drovel
