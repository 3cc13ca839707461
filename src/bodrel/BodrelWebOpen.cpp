// Opening a web bodrel by name: without a local copy, the bodrel and its
// transaction log are fetched from the web service before the ordinary
// open.
#include "bodrel/BodrelIO.h"
#include "bodrel/TransactionLog.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/Logger.h"
#include "common/OnlineSlots.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

// Only a reply's status goes to the run log: its other items may hold the
// account's login check.
std::string Status(const std::string& reply) { return StrCsvGetItem(0, reply); }

// The local copy of a web bodrel: a plain file name (no separators, no
// control characters, no leading "..") in the given absolute folder, else
// in the Bodrels folder. Empty when nothing of a name is left.
std::string LocalCopyName(const std::string& name) {
  const std::string folder = FileNameFolder(name);
  std::string plain = FileNameOnly(name);
  for (char& c : plain) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\\' || u < 32 || u == 127) c = '_';
  }
  if (plain.rfind("..", 0) == 0) plain[0] = '_';
  if (StrTrim(plain).empty() || plain == ".") return std::string();
  return (folder.rfind('/', 0) == 0 ? folder : BodrelsFolder) + plain;
}

}  // namespace

bool BodrelUserOpenWebBodrel(const std::string& name) {
  LogTrace("> BodrelUserOpenWebBodrel " + name);
  TBodrelTrace trace;
  trace.LeaveText("BodrelUserOpenWebBodrel " + name);
  const std::string file = LocalCopyName(name);
  if (file.empty()) return false;
  if (FileExists(file)) return BodrelUserOpenBodrel(file);

  LogTrace("  BodrelUserOpenWebBodrel No Local File " + file);
  const bool web = CallUpOr(OnlineSlots.WebIsWebBodrel, false, file);
  const std::string lock = CallUpOr(OnlineSlots.WebImmediateBodrelLock, WebReplyUnreachable, file);
  LogTrace("  BodrelUserOpenWebBodrel Lock CSV " + Status(lock));
  if (Status(lock) == "7") {
    ConfirmMsg(0, "Sorry, we could not retrieve " + FileNameOnly(file) +
                      "\r\n\r\nThe server returned the message... \r\n" + StrCsvGetItem(5, lock));
    return false;
  }
  if (Status(lock) != "0") {
    ConfirmMsg(0, "Sorry, the web server cannot be reached - please try again later");
    return false;
  }
  if (!web) return false;

  const std::string download = CallUpOr(OnlineSlots.WebImmediateDownloadFile, WebReplyUnreachable, file);
  LogTrace("  BodrelUserOpenWebBodrel Immediate Download Bodrel CSV " + Status(download));
  if (Status(download) == "0") {
    const std::string log = LogLogfileName(file);
    const std::string logReply = CallUpOr(OnlineSlots.WebImmediateDownloadFile, WebReplyUnreachable, log);
    LogTrace("  BodrelUserOpenWebBodrel Immediate Download Log CSV " + Status(logReply));
    if (Status(logReply) == "7") {
      LogCreateLogfile(file);
      const std::string upload = CallUpOr(OnlineSlots.WebImmediateUploadFile, WebReplyUnreachable, log);
      LogTrace("  BodrelUserOpenWebBodrel Immediate Upload Log CSV " + Status(upload));
    }
  }
  return BodrelUserOpenBodrel(file);
}

}  // namespace drovel
