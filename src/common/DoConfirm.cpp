#include "DoConfirm.h"

#include <array>

#include "ConfirmDialog.h"

#include "Init.h"
#include "Logger.h"
#include "Main.h"
#include "Startup.h"
#include "Utils.h"

namespace drovel {

namespace {

std::shared_ptr<TDialogPresenter>& Presenter() {
  static std::shared_ptr<TDialogPresenter> presenter = ConfirmQtPresenter();
  return presenter;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size()) {
    text.replace(pos, from.size(), to);
  }
  return text;
}

std::string Trim(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

}  // namespace

std::shared_ptr<TDialogPresenter> ConfirmSetPresenter(std::shared_ptr<TDialogPresenter> presenter) {
  std::shared_ptr<TDialogPresenter> previous = std::move(Presenter());
  Presenter() = std::move(presenter);
  return previous;
}

int ConfirmShowReminder(int reminder, const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons) {
  if (ConfirmDialogLock > 0) return mrOk;
  if (!MainLockEnter(ConfirmDialogLock)) {
    MainLockLeave(ConfirmDialogLock);
    return mrOk;
  }
  int result = mrCancel;
  try {
    StartupCloseSplash();
    CursorResetWait();
    TDialogRequest request;
    request.ReminderNumber = reminder;
    request.Text = text;
    request.Kind = kind;
    request.Buttons = buttons;
    request.Caption = ProgramTitle;
    if (auto presenter = Presenter()) result = presenter->Present(request).ModalResult;
  } catch (...) {
    MainLockLeave(ConfirmDialogLock);
    throw;
  }
  MainLockLeave(ConfirmDialogLock);
  return result;
}

bool ConfirmMsg(int reminder, const std::string& text) {
  LogTrace("ConfirmMsg: " + text);
  std::string shown = Trim(ReplaceAll(text, "&", "+"));
  int r = ConfirmShowReminder(reminder, shown, TMsgDlgType::Confirmation, Btn(mbOK));
  return r == mrOk || r == mrYes;
}

bool ConfirmMsgText(const std::string& text) { return ConfirmMsg(0, text); }

bool ConfirmOK(int reminder, const std::string& text) {
  LogTrace("ConfirmOK: " + text);
  int r = ConfirmShowReminder(reminder, text, TMsgDlgType::Confirmation, Btn(mbOK) | Btn(mbCancel));
  return r == mrOk || r == mrYes;
}

bool ConfirmOKText(const std::string& text) { return ConfirmOK(0, text); }

int ConfirmYesNo(int reminder, const std::string& text, bool yesNoOnly) {
  LogTrace("ConfirmYesNo: " + text);
  TMsgDlgButtons buttons = Btn(mbYes) | Btn(mbNo);
  if (!yesNoOnly) buttons |= Btn(mbCancel);
  return ConfirmShowReminder(reminder, text, TMsgDlgType::Confirmation, buttons);
}

bool ConfirmError(const std::string& text) {
  LogTrace("ConfirmError: " + text);
  std::string shown = Trim(ReplaceAll(text, "&", "+"));
  int r = ConfirmShowReminder(0, shown, TMsgDlgType::Error, Btn(mbOK));
  return r == mrOk || r == mrYes;
}

void ErrorReport(int errorNumber, const std::string& text) {
  ConfirmError(text.empty() ? "Unknown Error " + std::to_string(errorNumber) : text);
}

bool IOResultOK(int errorNumber, const std::string& text) {
  int result = IOLastResult;
  IOLastResult = 0;
  if (result == 0) return true;
  LogTraceFlush(" IOResultOK: " + std::to_string(result) + " : " + text);
  ErrorReport(errorNumber, text);
  return false;
}

}  // namespace drovel
