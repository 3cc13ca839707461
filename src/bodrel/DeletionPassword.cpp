/*
 * Guards record deletion with a password prompt when one is set, comparing only the letters and
 * digits typed.
 */
#include "bodrel/DeletionPassword.h"

#include "common/DoConfirm.h"
#include "common/IniFile.h"
#include "common/SettingsProgram.h"
#include "common/Usefull.h"

namespace drovel {

bool IOBodrelRecordDeletionAllowed() {
  if (RecordDeletionPassword.empty()) return true;
  // An entry of punctuation alone becomes empty here and is refused without a message.
  const std::string typed =
      StrAlphanumericOnly(ConfirmPasswordBox("Password Entry", "Please enter the current password", std::string()));
  if (typed.empty()) return false;  // cancelled
  if (IniPasswordMatches(RecordDeletionPassword, typed)) return true;
  ConfirmMsg(54, "Sorry - that was not the current password");
  return false;
}

}  // namespace drovel
