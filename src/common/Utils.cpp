/*
 * Finds where the program lives and derives its data folders from that, then serves as its bridge
 * to the desktop: screen, cursor, events, web and mail links, and file copies. UtilSetDataFolders
 * has to run before the named folders are used, because UtilOpenUrl checks local pages against
 * them. Desktop's hooks may be unset, so they are tested before each call, and a default or a
 * failure stands in. Names coming from the system pass through a conversion that gives empty for
 * what 1252 cannot hold. The pump counters, the terminate list and the wait depth are plain shared
 * state without locks; only the terminate flag is atomic.
 */
#include "common/Utils.h"

#include <malloc.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "common/DoConfirm.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/PosixFile.h"
#include "common/Desktop.h"
#include "common/SystemPath.h"
#include "common/Text1252.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

// Calls of UtilProcessMessages still to be skipped before the next unforced pump; 0 or less means
// pump now.
int PumpCountdown = 0;
int PumpsDone = 0;
// Set by UtilAppTerminate and never cleared, so ending cannot be taken back. Atomic because other
// threads may ask UtilAppTerminating.
std::atomic<bool> TerminateRequested{false};
std::vector<std::function<void()>> TerminateProcs;

// Runs the procs in the order they were added. It is reached from UtilAppTerminate and again from
// aboutToQuit, so a proc must bear a second run. A proc must not add another one: growing the
// vector would invalidate this loop.
void RunTerminateProcs() {
  for (const std::function<void()>& proc : TerminateProcs) proc();
}

// Empty stays empty: a folder that could not be held must not turn into "/", the root of the file
// system.
std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path.push_back('/');
  return path;
}

// A folder named by the system; empty (and logged) when 1252 cannot hold
// its name, so that nothing is ever made under a name with "?" in it.
std::string HeldFolder(const QString& name) {
  std::string folder;
  if (!PathFromSystem(name, folder)) LogTrace("Folder not usable, its name cannot be held: " + FromQString(name));
  return folder;
}

// A variable that is set and not empty decides alone: if its name cannot be held the result is
// empty, not the home default. With XDG_CONFIG_HOME unset and HOME "/home/u", the default
// ".config" gives "/home/u/.config".
std::string EnvOrHomeDefault(const char* var, const char* homeRelative) {
  const char* v = std::getenv(var);
  if (v && *v) return HeldFolder(QFile::decodeName(v));
  const char* home = std::getenv("HOME");
  const std::string root = HeldFolder(home && *home ? QFile::decodeName(home) : QDir::homePath());
  return root.empty() ? root : root + "/" + homeRelative;
}

// The closing slash in each prefix matters: "/opt/drovel/" counts as installed, "/optional/" does
// not.
bool IsInstalledLocation(const std::string& folder) {
  return folder.rfind("/usr/", 0) == 0 || folder.rfind("/opt/", 0) == 0;
}

// False while no application object exists, so nothing is pumped before start-up or after the
// object is gone.
bool OnUiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

}  // namespace

// The override wins over the real location and also fixes the executable's name. Without an
// application object the current directory stands in and the name stays empty.
void UtilSetProgramPaths() {
  if (!UtilProgramFolderOverride.empty()) {
    ProgramFolder = WithSlash(UtilProgramFolderOverride);
    ProgramExeName = "drovel";
    return;
  }
  QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                             : QDir::currentPath();
  // cleanPath drops a trailing slash and WithSlash puts exactly one back, so other paths can be
  // appended directly.
  ProgramFolder = WithSlash(HeldFolder(QDir::cleanPath(dir)));
  QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
  ProgramExeName = HeldFolder(QFileInfo(exe).fileName());
}

// Makes missing parents too, and an existing folder is no error. The outcome is not reported, so a
// caller that needs the folder must find out when using it.
void UtilForceFolder(const std::string& path) {
  if (path.empty()) return;
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  QDir().mkpath(PathToSystem(p));
}

// Parents are made with ordinary permissions; only the last folder is private.
void UtilForcePrivateFolder(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty()) return;
  UtilForceFolder(FileNameFolder(p));
  // Created with 0700 at once, so there is no moment at which others could enter. Any failure,
  // mostly that the folder exists, leads on to the check below.
  if (::mkdir(PathToSystemBytes(p).c_str(), 0700) == 0) return;
  // A folder made before: narrowed when it is a real folder of this user,
  // never through a link.
  const int fd = PosixOpen(p, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (fd < 0) return;
  struct stat st {};
  // Owner, mode and change all go through the one open descriptor, so the folder that was examined
  // is the one narrowed. A mode of 0755 leaves 055 under the mask 077 and is changed; 0700 leaves
  // 0 and is not touched.
  if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::fchmod(fd, 0700);
  ::close(fd);
}

std::string UtilDocumentsFolder() {
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty()) return std::string();
  return HeldFolder(QDir::cleanPath(docs));
}

// Rebuilds every folder from ProgramFolder, so it can be run again. Names are first joined without
// a closing slash, since subfolders are added as "/Processed" or "/Wineries"; the last loop adds
// the slashes, after the folders are made. RefFolder and ResourcesFolder are only named here, not
// created.
void UtilSetDataFolders() {
  // An installed program keeps its settings and data in the user's XDG
  // folders; a copy anywhere else keeps them beside itself.
  if (ProgramFolder.empty()) UtilSetProgramPaths();
  if (IsInstalledLocation(ProgramFolder)) {
    CustomInstallFolder = false;
    // With HOME "/home/u" and no XDG variables this gives "/home/u/.local/share/Drovel/", and the
    // settings go to "/home/u/.config/Drovel".
    DataRootFolder = WithSlash(EnvOrHomeDefault("XDG_DATA_HOME", ".local/share")) + "Drovel/";
    ConfigFolder = WithSlash(EnvOrHomeDefault("XDG_CONFIG_HOME", ".config")) + "Drovel";
  } else {
    CustomInstallFolder = true;
    DataRootFolder = ProgramFolder;
    ConfigFolder = DataRootFolder + "Config";
  }

  DefaultBackupFolder = DataRootFolder + "Backups";
  BodrelsFolder = DataRootFolder + "Bodrels";
  HelpFolder = DataRootFolder + "Help";
  ImagesFolder = DataRootFolder + "Images";
  LogFolder = DataRootFolder + "Log";
  RefFolder = DataRootFolder + "Ref";
  ResourcesFolder = DataRootFolder + "Resources";
  ServerFolder = DataRootFolder + "Server";
  ProcessedFolder = ServerFolder + "/Processed";
  TemplatesFolder = DataRootFolder + "Templates";
  TempFolder = DataRootFolder + "Temp";
  WineriesFolder = BodrelsFolder + "/Wineries";
  // Copied before the slashes are added, which is why this one ends without.
  DefaultBodrelFolder = BodrelsFolder;

  PagesFolder = DataRootFolder + "Pages";

  // Settings, bodrels, their backups, temporary copies, filled wine pages
  // and the run log are the user's alone: made (or narrowed) first, so that
  // no folder inside them is made through a wider one.
  for (const std::string* f : {&ConfigFolder, &TempFolder, &PagesFolder, &BodrelsFolder, &DefaultBackupFolder,
                               &LogFolder}) {
    UtilForcePrivateFolder(*f);
  }
  for (const std::string* f : {&HelpFolder, &ImagesFolder, &ServerFolder, &ProcessedFolder, &TemplatesFolder,
                               &WineriesFolder}) {
    // WineriesFolder may have ordinary permissions: it lies inside BodrelsFolder, which is already
    // closed to others.
    UtilForceFolder(*f);
  }
  for (std::string* f : {&ConfigFolder, &BodrelsFolder, &DefaultBackupFolder, &HelpFolder, &ImagesFolder,
                         &LogFolder, &RefFolder, &ResourcesFolder, &ServerFolder, &ProcessedFolder,
                         &TemplatesFolder, &TempFolder, &WineriesFolder, &PagesFolder}) {
    *f = WithSlash(*f);
  }
}

void UtilResetDataFolders() { UtilSetDataFolders(); }

// When the hook is unset or reports failure, a fresh TScreenInfo is returned, so values from a
// half-filled answer never get out.
TScreenInfo DesktopScreen() {
  TScreenInfo screen;
  if (Desktop.Screen && Desktop.Screen(screen)) return screen;
  return TScreenInfo{};
}

int UtilScreenHeight() { return DesktopScreen().Height; }
int UtilScreenWidth() { return DesktopScreen().Width; }
int UtilScreenPixelsPerInch() { return DesktopScreen().PixelsPerInch; }

// Reports one panel only, looking at left, top, right and bottom in that order. All four values
// are 0 when the available area is the whole screen. On 1920 x 1080 with 1040 rows available from
// the top, availBottom is 1039 and fullBottom 1079, giving top 1040, height 40 and width 1920.
void UtilTaskbarRect(int& top, int& left, int& width, int& height) {
  // The desktop's panels are the window manager's business here: the area
  // outside the available geometry stands for the taskbar.
  top = left = width = height = 0;
  const TScreenInfo s = DesktopScreen();
  // Last pixel that belongs to the area, not the first one beyond it; hence the "+ 1" where a
  // panel's start is computed.
  const int availRight = s.AvailLeft + s.AvailWidth - 1, fullRight = s.Width - 1;
  const int availBottom = s.AvailTop + s.AvailHeight - 1, fullBottom = s.Height - 1;
  if (s.AvailLeft == 0 && s.AvailTop == 0 && s.AvailWidth == s.Width && s.AvailHeight == s.Height) return;
  if (s.AvailLeft > 0) {
    width = s.AvailLeft;
    height = s.Height;
  } else if (s.AvailTop > 0) {
    width = s.Width;
    height = s.AvailTop;
  } else if (availRight < fullRight) {
    left = availRight + 1;
    width = fullRight - availRight;
    height = s.Height;
  } else {
    top = availBottom + 1;
    width = s.Width;
    height = fullBottom - availBottom;
  }
}

// The kernel release cut to its first two numbers: "6.8.0-generic" gives "6.8". A part that does
// not parse stays 0.
std::string SysWindowsVersionText() {
  utsname u{};
  if (uname(&u) != 0) return "0.0";
  int major = 0, minor = 0;
  std::sscanf(u.release, "%d.%d", &major, &minor);
  return std::to_string(major) + "." + std::to_string(minor);
}

// Asks for the effective user, not the login name in the environment. pw_name points into buf, so
// it has to be copied into the returned string before the function ends.
std::string UtilUserName() {
  passwd pw{};
  passwd* result = nullptr;
  char buf[4096];
  if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &result) == 0 && result && result->pw_name &&
      *result->pw_name) {
    return result->pw_name;
  }
  return "Unknown";
}

// The last byte is held back and stays zero, because gethostname need not terminate a name it had
// to cut.
std::string UtilHostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "Unknown";
  return name;
}

void UtilPriorityLow() { setpriority(PRIO_PROCESS, 0, 5); }
void UtilPriorityNormal() { setpriority(PRIO_PROCESS, 0, 0); }

void UtilKeepFreedMemory() {
  // A full bodrel's lines come to some ten megabytes.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  // Blocks below 1 MB come from the heap, where the 64 MB trim threshold holds them after they are
  // freed; larger ones may be mapped singly and go back at once. Setting these values also stops
  // glibc from adjusting the thresholds by itself.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

// Also true when there is no application object, so work done before one is created sees the
// program as ending.
bool UtilAppTerminating() {
  return !QCoreApplication::instance() || QCoreApplication::closingDown() || TerminateRequested.load();
}

// The application object must exist when the first proc is added: the single connection to
// aboutToQuit is made then and serves the procs added later as well.
void UtilAddTerminateProc(std::function<void()> proc) {
  TerminateProcs.push_back(std::move(proc));
  QCoreApplication* app = QCoreApplication::instance();
  if (app && TerminateProcs.size() == 1) QObject::connect(app, &QCoreApplication::aboutToQuit, app, RunTerminateProcs);
}

// The flag is raised before the procs run, so code they call already sees UtilAppTerminating as
// true. The event loop is told to quit last.
void UtilAppTerminate() {
  TerminateRequested = true;
  RunTerminateProcs();
  if (QCoreApplication::instance()) QCoreApplication::quit();
}

// Does nothing off the UI thread. Unforced, every second call pumps: the first sets 2, pumps and
// leaves 1, the next only lowers it to 0, and the third pumps again.
void UtilProcessMessages(bool force) {
  if (!OnUiThread()) return;
  if (force) PumpCountdown = 0;
  if (PumpCountdown <= 0) {
    // Set before the events run: an unforced call from inside a handler finds 2 and merely counts
    // down instead of pumping again at once.
    PumpCountdown = 2;
    ++PumpsDone;
    try {
      QCoreApplication::processEvents();
    } catch (...) {
      // What the status line says is what was running.
      IniEndOnEscapedException(MainStatusLine, IniCurrentExceptionText());
    }
  }
  --PumpCountdown;
}

void UtilPumpMessages() { UtilProcessMessages(false); }

int UtilPumpCount() { return PumpsDone; }

// The list is empty when the desktop offers no font hook. The forced pump handles events that
// piled up while the fonts were read, so handlers may run before this returns.
void UtilFontList(std::vector<std::string>& list) {
  list.clear();
  if (Desktop.FontFamilies) list = Desktop.FontFamilies();
  UtilProcessMessages(true);
}

void CursorBeginWait() {
  MainScreenCursor(CursorHourGlass);
  ++WaitCursorDepth;
}

// The hourglass stays until the outermost period ends: after two begins, the first end leaves
// depth 1 and the second restores the default. An end without a begin leaves the depth at 0.
void CursorEndWait() {
  if (WaitCursorDepth > 0) --WaitCursorDepth;
  MainScreenCursor(WaitCursorDepth > 0 ? CursorHourGlass : CursorDefault);
}

void CursorResetWait() {
  // Cleared first, so that the depth is right even if setting the cursor throws.
  WaitCursorDepth = 0;
  // MainDefaultCursor keeps an hourglass, which is what this must end.
  try {
    MainScreenCursor(CursorDefault);
  } catch (...) {
    LogTrace("Exception while the cursor was reset: " + IniCurrentExceptionText());
  }
}

// Returns the cursor asked for even when the hourglass kept it from being shown.
int CursorSetUnlessBusy(int cursor) {
  if (MainScreenCursor(-1) != CursorHourGlass) MainScreenCursor(cursor);
  return cursor;
}

// ---- Paths and folders of the system

void UtilPathSlashes(std::string& path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
}

std::vector<std::string> UtilCommandLineFiles(int argc, const char* const* argv) {
  std::vector<std::string> files;
  // Entry 0 is the program's own name, not a file.
  for (int i = 1; i < argc; ++i) {
    const std::string name = PathFromSystemOrRefuse(QFile::decodeName(argv[i]));
    if (!name.empty()) files.push_back(name);
  }
  return files;
}

std::string UtilShellFolder(int kind) {
  auto location = [](QStandardPaths::StandardLocation l) {
    return HeldFolder(QStandardPaths::writableLocation(l));
  };
  const std::string home = EnvOrHomeDefault("HOME", "");
  std::string folder;
  switch (kind) {
    case 0: folder = location(QStandardPaths::DesktopLocation); break;
    case 1:
    case 2: folder = location(QStandardPaths::ApplicationsLocation); break;
    case 3: folder = WithSlash(EnvOrHomeDefault("XDG_CONFIG_HOME", ".config")) + "autostart"; break;
    case 4: folder = UtilDocumentsFolder(); break;
    case 5:
    case 16: folder = location(QStandardPaths::GenericDataLocation); break;
    case 6: folder = location(QStandardPaths::FontsLocation); break;
    case 10: folder = location(QStandardPaths::GenericCacheLocation); break;
    case 15: folder = WithSlash(home) + "Templates"; break;
    case 19: folder = HeldFolder(QDir::tempPath()); break;
    case 21: folder = "/usr"; break;
    case 22: folder = "/usr/share"; break;
    case 23: folder = "/etc"; break;
    default: break;  // no such place here; the media folder stands in
  }
  // Reached by kinds without a case, such as 25, and also by a known kind whose folder could not
  // be held.
  if (folder.empty()) {
    if (ProgramFolder.empty()) UtilSetProgramPaths();
    folder = ProgramFolder + "Sounds";
  }
  return WithSlash(folder);
}

// An empty start begins in the home folder. The replacement dialog goes before the desktop's; with
// neither, the result is empty, the same as a cancel.
std::string UtilSelectFolder(const std::string& startFolder) {
  std::string start = startFolder.empty() ? EnvOrHomeDefault("HOME", "") : startFolder;
  if (UtilSelectFolderDialog) return UtilSelectFolderDialog(start);
  return Desktop.SelectFolder ? Desktop.SelectFolder(start) : std::string();
}

// ---- Addresses and mail

namespace {

// Compares canonical paths, so links and ".." are resolved before the test, and a file that does
// not exist counts as outside. The added "/" keeps ".../Helper/x" from passing as part of
// ".../Help".
bool InsideFolder(const QString& path, const std::string& folder) {
  if (folder.empty()) return false;
  QString root = QFileInfo(PathToSystem(folder)).canonicalFilePath();
  QString file = QFileInfo(path).canonicalFilePath();
  return !root.isEmpty() && !file.isEmpty() && file.startsWith(root + "/");
}

// Encodes "&", "?" and "=" as well, so a subject or body cannot begin another parameter: "a&b"
// becomes "a%26b". Characters in keep are left as they are.
QString MailPart(const std::string& text, const QByteArray& keep = QByteArray()) {
  return QString::fromLatin1(QUrl::toPercentEncoding(ToQString(text), keep));
}

// A recipient that begins with "-" would be taken for an option by the mail
// tool.
bool RecipientsAcceptable(const std::string& recipients) {
  size_t start = 0;
  for (;;) {
    const size_t comma = recipients.find(',', start);
    // Every entry of the comma list is tested, trimmed first so that a blank cannot hide the "-".
    // At the last entry comma is npos, and the huge count simply takes the rest. An empty list is
    // accepted.
    if (StrTrim(recipients.substr(start, comma - start)).rfind('-', 0) == 0) return false;
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// The one form a mail link leaves the program in: address, subject and
// body, nothing else.
QUrl MailLink(const std::string& recipients, const std::string& subject, const std::string& body) {
  // "@" and "," stay readable because they shape the recipient list.
  QString link = "mailto:" + MailPart(recipients, "@,");
  QStringList query;
  if (!subject.empty()) query << "subject=" + MailPart(subject);
  if (!body.empty()) query << "body=" + MailPart(body);
  if (!query.isEmpty()) link += "?" + query.join('&');
  return QUrl::fromEncoded(link.toLatin1(), QUrl::StrictMode);
}

// A mail link from data rebuilt from its address, subject and body; other
// parameters ("attach=" names a local file) are dropped. Invalid when a
// recipient is refused.
QUrl MailLinkFromData(const QUrl& url) {
  // Decoded fully here and encoded anew in MailLink; otherwise "%20" would come out as "%2520".
  const std::string recipients = FromQString(url.path(QUrl::FullyDecoded));
  if (!RecipientsAcceptable(recipients)) return QUrl();
  std::string subject, body;
  for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
    // Names match in either case, and the first value that is not empty wins over later ones.
    if (key.compare("subject", Qt::CaseInsensitive) == 0 && subject.empty()) subject = FromQString(value);
    if (key.compare("body", Qt::CaseInsensitive) == 0 && body.empty()) body = FromQString(value);
  }
  return MailLink(recipients, subject, body);
}

}  // namespace

// Tidies the text, works out its scheme and hands it on only if that scheme's rule allows it. A
// refusal is logged and shown; a failure of the desktop to open an allowed address is only logged.
void UtilOpenUrl(const std::string& address) {
  // Each replacement is one pass from left to right: "++" becomes "+", while "+++" becomes "++".
  std::string tidy = StrReplacedExact(StrReplacedExact(address, "?&", "?"), "++", "+");
  UtilProcessMessages(false);
  std::string text = StrTrim(tidy);
  if (text.empty()) return;
  // Without a scheme the address would match none of the rules below and be refused.
  if (StrStartsText("www.", text)) text = "http://" + text;
  QUrl url(ToQString(text), QUrl::TolerantMode);
  const QString scheme = url.scheme().toLower();
  // A web address needs a host.
  bool allowed = (scheme == "http" || scheme == "https") && !url.host().isEmpty();
  // The link is rebuilt before it is judged, so what is opened is the reduced form and not the
  // text that was given.
  if (scheme == "mailto") {
    url = MailLinkFromData(url);
    allowed = url.isValid();
  }
  if (scheme == "file" || (scheme.isEmpty() && text[0] == '/')) {
    // Local pages only from the program's own help and templates, and the
    // private folder where it fills wine pages.
    QString path = scheme.isEmpty() ? PathToSystem(text) : url.toLocalFile();
    allowed = InsideFolder(path, HelpFolder) || InsideFolder(path, TemplatesFolder) || InsideFolder(path, PagesFolder);
    // Made again from the checked path alone, so a query or fragment in the given address is not
    // carried along.
    if (allowed) url = QUrl::fromLocalFile(path);
  }
  if (!allowed || !url.isValid()) {
    LogTrace("UtilOpenUrl: refused " + LogRecordText(text));
    ConfirmError("Cannot open " + text);
    return;
  }
  if (!Desktop.OpenUrl || !Desktop.OpenUrl(url)) LogTrace("UtilOpenUrl: nothing opened " + LogRecordText(text));
}

// Looks through the user's lists before the system's and stops at the first entry found. Only
// lines under [Default Applications] count, and only the first name of the value:
// "a.desktop;b.desktop;" gives "a.desktop".
std::string UtilDefaultMailClient() {
  const std::string home = EnvOrHomeDefault("HOME", "");
  for (const std::string& file :
       {WithSlash(EnvOrHomeDefault("XDG_CONFIG_HOME", ".config")) + "mimeapps.list",
        WithSlash(EnvOrHomeDefault("XDG_DATA_HOME", ".local/share")) + "applications/mimeapps.list",
        std::string("/etc/xdg/mimeapps.list"), std::string("/usr/share/applications/mimeapps.list")}) {
    bool defaults = false;
    for (const std::string& line : FileReadLinesToList(file)) {
      std::string l = StrTrim(line);
      if (!l.empty() && l[0] == '[') {
        defaults = l == "[Default Applications]";
      } else if (defaults && l.rfind("x-scheme-handler/mailto=", 0) == 0) {
        std::string value = l.substr(l.find('=') + 1);
        return value.substr(0, value.find(';'));
      }
    }
  }
  return std::string();
}

// Takes one of two routes: the mail tool when there is an attachment and the tool is installed,
// else a mail link. Recipients are checked before either. Success means that the mail program was
// started, not that the mail was sent. Sender and recipient names only reach the log.
int UtilSendMail(const std::string& subject, const std::string& body, const std::string& attachment,
                 const std::string& senderName, const std::string& senderAddress, const std::string& recipientName,
                 const std::string& recipientAddress) {
  LogTraceFlush("SendMail: RecipientName= [" + LogRecordText(recipientName) + "] RecipientEMail= [" +
                LogRecordText(recipientAddress) + "] Client= [" + UtilDefaultMailClient() + "]");
  if (!RecipientsAcceptable(recipientAddress)) {
    LogTrace("SendMail: refused the recipient " + LogRecordText(recipientAddress));
    ConfirmError("Cannot send mail to " + recipientAddress);
    return -1;
  }
  int result = -1;
  QString mailer = attachment.empty() ? QString() : QStandardPaths::findExecutable("xdg-email");
  if (!mailer.isEmpty()) {
    // Only this tool can carry an attachment; its arguments go to it as a
    // list, never through a shell.
    QStringList args;
    if (!subject.empty()) args << "--subject" << ToQString(subject);
    if (!body.empty()) args << "--body" << ToQString(body);
    args << "--attach" << PathToSystem(attachment);
    if (!recipientAddress.empty()) args << ToQString(recipientAddress);
    result = QProcess::startDetached(mailer, args) ? 0 : -1;
  } else {
    // The mail still opens through the link, but without the attachment; the log is the only place
    // that says so.
    if (!attachment.empty()) LogTrace("SendMail: no mail tool for the attachment " + attachment);
    const QUrl url = MailLink(recipientAddress, subject, body);
    result = Desktop.OpenUrl && Desktop.OpenUrl(url) ? 0 : -1;
  }
  if (!senderAddress.empty()) LogTrace("SendMail: Sender= [" + senderName + "] " + senderAddress);
  if (result != 0) ConfirmError("Problem sending mail (" + std::to_string(result) + ").");
  LogTrace("SendMail: returned " + std::to_string(result));
  return result;
}

void UtilSendMailTo(const std::string& recipientAddress, const std::string& subject, const std::string& body,
                    const std::string& attachment) {
  UtilSendMail(subject, body, attachment, "", "", "", recipientAddress);
}

// Picks the word around the first "@", strips prefix and punctuation, and sends to what is left.
// The whole text is lower-cased first, the address included. From "Ask <Me@Host>, please" the word
// is "<me@host>,", and the result is "me@host". A text without "@" is used whole.
void UtilSendEmailTo(const std::string& text, const std::string& subject, const std::string& body,
                     const std::string& attachment) {
  std::string t = StrLowerCase(text);
  size_t at = t.find('@');
  if (at != std::string::npos) {
    // The word that holds the address, and nothing after it.
    size_t start = at;
    while (start > 0 && static_cast<unsigned char>(t[start - 1]) > ' ') --start;
    size_t end = at;
    while (end < t.size() && static_cast<unsigned char>(t[end]) > ' ') ++end;
    t = t.substr(start, std::min<size_t>(end - start, 999));
  }
  if (t.rfind("email:", 0) == 0) t = "mailto:" + t.substr(6);
  if (t.rfind("mailto:", 0) != 0) t = "mailto:" + t;
  LogTrace("UtilSendEmailTo: " + LogRecordText(t));
  // Removes every "mailto:", not just the leading one: "<mailto:me@host>" had a second put in
  // front of it above, and becomes "<me@host>" here.
  t = StrTrim(StrReplacedExact(t, "mailto:", ""));
  size_t b = t.find_first_not_of("<(\"'");
  size_t e = t.find_last_not_of(">),;.:\"'");
  // A text made up of nothing but brackets, quotes or blanks gives an empty recipient.
  t = (b == std::string::npos || e == std::string::npos || e < b) ? std::string() : t.substr(b, e - b + 1);
  UtilSendMailTo(t, subject, body, attachment);
}

// ---- File copies

namespace {

// The copy is created fresh, with no wider a mode than its source.
int OpenForCopy(const std::string& destination, mode_t mode, int exactMode) {
  // The mode given at creation is subject to the umask, so an exact mode needs the fchmod. It is
  // masked by the source's: 0644 asked for a 0600 source gives 0600. A negative exactMode leaves
  // the created mode.
  const int out = PosixCreateFresh(destination, mode);
  if (out >= 0 && exactMode >= 0 && ::fchmod(out, mode_t(exactMode) & mode) != 0) {
    // Kept across the close, which may change errno, since the caller records the cause from it.
    const int error = errno;
    ::close(out);
    errno = error;
    return -1;
  }
  return out;
}

// Has to follow the failed call directly, while errno still holds its cause; EIO stands in when
// there is none. Always false, so it can be assigned to the result.
bool Failed() {
  IOLastResult = errno != 0 ? errno : EIO;
  return false;
}

// Closes the copy in every case, so callers must not close it again. An error on close counts,
// since written data may only fail there, but it does not replace an earlier cause.
bool FinishCopy(int out, bool ok, bool syncToDisk) {
  if (ok && syncToDisk && ::fsync(out) != 0) ok = Failed();
  if (::close(out) != 0 && ok) ok = Failed();
  return ok;
}

// The whole length in one go: in the kernel where the file system can, else
// through a large buffer.
bool CopyStream(int in, int out, bool syncToDisk) {
  bool ok = true;
  bool kernel = true;
  for (;;) {
    // Null offsets make the call advance both files' own positions, so the next round, or the
    // buffer loop below, carries on where this one stopped. Up to 1 GB is asked for per call; 0
    // means the end of the source.
    ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
    if (n > 0) continue;
    if (n == 0) break;
    if (errno == EINTR) continue;
    // These errors mean that the kernel cannot copy between these two files, not that the copy is
    // lost; anything else ends it.
    if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF) {
      kernel = false;
    } else {
      ok = Failed();
    }
    break;
  }
  if (ok && !kernel) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
      ssize_t n = ::read(in, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = Failed();
      if (n <= 0) break;
      if (!PosixWriteAll(out, buffer.data(), size_t(n))) {
        ok = Failed();
        break;
      }
    }
  }
  return FinishCopy(out, ok, syncToDisk);
}

// Blocks of 2,048 bytes until a block reads nothing.
bool CopyBlocks(int in, int out, bool syncToDisk) {
  char block[2048];
  // Starts as false: only reaching the end of the source makes the copy a success.
  bool ok = false;
  for (;;) {
    ssize_t n = ::read(in, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) {
      ok = true;
      break;
    }
    if (n < 0 || !PosixWriteAll(out, block, size_t(n))) {
      Failed();
      break;
    }
  }
  return FinishCopy(out, ok, syncToDisk);
}

}  // namespace

// Tries CopyStream, then CopyBlocks from the start. IOLastResult means something only when this
// returns false: after a successful second attempt it still holds the first one's error.
bool UtilFileCopy(const std::string& source, const std::string& destination, bool syncToDisk, int exactMode) {
  if (!FileExists(source)) {
    LogTrace("UtilFileCopy " + source + " does not exist");
    IOLastResult = ENOENT;
    return false;
  }
  struct stat from {}, to {};
  // Device and inode are compared, not names, so a link or a second path to the same file is
  // recognised too.
  if (PosixStat(source, from) == 0 && PosixStat(destination, to) == 0 && from.st_dev == to.st_dev &&
      from.st_ino == to.st_ino) {
    return true;  // the same file: truncating it would lose it
  }
  // Only the permission bits; set-user-id and similar bits are not passed on.
  const mode_t mode = from.st_mode & 0777;
  // The whole length in one go; failing that, again in blocks from the
  // start. The cause of a failure stays in IOLastResult for the caller.
  auto openBoth = [&](int& in) {
    // The source stays open between the attempts and is only rewound, while the destination is
    // created fresh each time, so nothing of a broken first attempt remains in the second.
    if (in < 0) in = PosixOpenRegular(source);
    if (in < 0 || ::lseek(in, 0, SEEK_SET) != 0) return -1;
    return OpenForCopy(destination, mode, exactMode);
  };
  int in = -1;
  int out = openBoth(in);
  bool ok = out >= 0 ? CopyStream(in, out, syncToDisk) : Failed();
  if (!ok) {
    LogTrace("UtilFileCopy via Stream from " + source + " to " + destination + " failed");
    out = openBoth(in);
    ok = out >= 0 ? CopyBlocks(in, out, syncToDisk) : Failed();
    if (!ok) LogTrace("UtilFileCopy via Buffer from " + source + " to " + destination + " failed");
  }
  // Only the source is left to close here; FinishCopy has already closed the copy.
  if (in >= 0) ::close(in);
  return ok;
}

}  // namespace drovel
