#include "Utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>

#include "Main.h"
#include "Text1252.h"

namespace drovel {

namespace {

int PumpCountdown = 0;
int PumpsDone = 0;
std::atomic<bool> TerminateRequested{false};

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path.push_back('/');
  return path;
}

std::string EnvOrHomeDefault(const char* var, const char* homeRelative) {
  const char* v = std::getenv(var);
  if (v && *v) return v;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : QDir::homePath().toStdString()) + "/" + homeRelative;
}

bool IsInstalledLocation(const std::string& folder) {
  return folder.rfind("/usr/", 0) == 0 || folder.rfind("/opt/", 0) == 0;
}

bool OnUiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

}  // namespace

void UtilSetProgramPaths() {
  if (!UtilProgramFolderOverride.empty()) {
    ProgramFolder = WithSlash(UtilProgramFolderOverride);
    ProgramExeName = "drovel";
    return;
  }
  QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                             : QDir::currentPath();
  ProgramFolder = WithSlash(FromQString(QDir::cleanPath(dir)));
  QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
  ProgramExeName = FromQString(QFileInfo(exe).fileName());
}

void UtilForceFolder(const std::string& path) {
  if (path.empty()) return;
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  QDir().mkpath(ToQString(p));
}

std::string UtilDocumentsFolder() {
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty()) return std::string();
  return FromQString(QDir::cleanPath(docs));
}

void UtilSetDataFolders() {
  // An installed program keeps its settings and data in the user's XDG
  // folders; a copy anywhere else keeps them beside itself.
  if (ProgramFolder.empty()) UtilSetProgramPaths();
  if (IsInstalledLocation(ProgramFolder)) {
    CustomInstallFolder = false;
    DataRootFolder = WithSlash(EnvOrHomeDefault("XDG_DATA_HOME", ".local/share")) + "Drovel/";
    ConfigFolder = WithSlash(EnvOrHomeDefault("XDG_CONFIG_HOME", ".config")) + "Drovel";
  } else {
    CustomInstallFolder = true;
    DataRootFolder = ProgramFolder;
    ConfigFolder = DataRootFolder + "Config";
  }

  std::string documents = UtilDocumentsFolder();
  if (documents.empty()) documents = EnvOrHomeDefault("HOME", "");
  std::string backupRoot = WithSlash(documents) + "Drovel";
  UtilForceFolder(backupRoot);
  DefaultBackupFolder = backupRoot + "/Backups";
  UtilForceFolder(DefaultBackupFolder);
  DefaultBackupFolder += "/";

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
  DefaultBodrelFolder = BodrelsFolder;

  for (const std::string* f : {&ConfigFolder, &BodrelsFolder, &HelpFolder, &ImagesFolder, &LogFolder,
                               &ServerFolder, &ProcessedFolder, &TemplatesFolder, &TempFolder,
                               &WineriesFolder}) {
    UtilForceFolder(*f);
  }
  for (std::string* f : {&ConfigFolder, &BodrelsFolder, &HelpFolder, &ImagesFolder, &LogFolder,
                         &RefFolder, &ResourcesFolder, &ServerFolder, &ProcessedFolder,
                         &TemplatesFolder, &TempFolder, &WineriesFolder}) {
    *f = WithSlash(*f);
  }
}

void UtilResetDataFolders() { UtilSetDataFolders(); }

namespace {
QScreen* PrimaryScreen() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                      : nullptr;
}
}  // namespace

int UtilScreenHeight() {
  QScreen* s = PrimaryScreen();
  return s ? s->geometry().height() : 768;
}

int UtilScreenWidth() {
  QScreen* s = PrimaryScreen();
  return s ? s->geometry().width() : 1024;
}

int UtilScreenPixelsPerInch() {
  QScreen* s = PrimaryScreen();
  return s ? int(s->logicalDotsPerInch() + 0.5) : 96;
}

void UtilTaskbarRect(int& top, int& left, int& width, int& height) {
  // The desktop's panels are the window manager's business here: the area
  // outside the available geometry stands for the taskbar.
  top = left = width = height = 0;
  QScreen* s = PrimaryScreen();
  if (!s) return;
  QRect full = s->geometry();
  QRect avail = s->availableGeometry();
  if (avail == full) return;
  if (avail.left() > full.left()) {
    width = avail.left() - full.left();
    height = full.height();
  } else if (avail.top() > full.top()) {
    width = full.width();
    height = avail.top() - full.top();
  } else if (avail.right() < full.right()) {
    left = avail.right() + 1;
    width = full.right() - avail.right();
    height = full.height();
  } else {
    top = avail.bottom() + 1;
    width = full.width();
    height = full.bottom() - avail.bottom();
  }
}

std::string SysWindowsVersionText() {
  utsname u{};
  if (uname(&u) != 0) return "0.0";
  int major = 0, minor = 0;
  std::sscanf(u.release, "%d.%d", &major, &minor);
  return std::to_string(major) + "." + std::to_string(minor);
}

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

void UtilPriorityLow() { setpriority(PRIO_PROCESS, 0, 5); }
void UtilPriorityNormal() { setpriority(PRIO_PROCESS, 0, 0); }

bool UtilAppTerminating() {
  return !QCoreApplication::instance() || QCoreApplication::closingDown() || TerminateRequested.load();
}

void UtilAppTerminate() {
  TerminateRequested = true;
  if (QCoreApplication::instance()) QCoreApplication::quit();
}

void UtilProcessMessages(bool force) {
  if (!OnUiThread()) return;
  if (force) PumpCountdown = 0;
  if (PumpCountdown <= 0) {
    PumpCountdown = 2;
    ++PumpsDone;
    try {
      QCoreApplication::processEvents();
    } catch (...) {
    }
  }
  --PumpCountdown;
}

void UtilPumpMessages() { UtilProcessMessages(false); }

int UtilPumpCount() { return PumpsDone; }

void UtilFontList(std::vector<std::string>& list) {
  list.clear();
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    for (const QString& family : QFontDatabase::families()) list.push_back(FromQString(family));
  }
  UtilProcessMessages(true);
}

void CursorBeginWait() {
  MainScreenCursor(CursorHourGlass);
  ++WaitCursorDepth;
}

void CursorEndWait() {
  if (WaitCursorDepth > 0) --WaitCursorDepth;
  MainScreenCursor(WaitCursorDepth > 0 ? CursorHourGlass : CursorDefault);
}

void CursorResetWait() {
  WaitCursorDepth = 0;
  // MainDefaultCursor keeps an hourglass, which is what this must end.
  try {
    MainScreenCursor(CursorDefault);
  } catch (...) {
  }
}

int CursorSetUnlessBusy(int cursor) {
  if (MainScreenCursor(-1) != CursorHourGlass) MainScreenCursor(cursor);
  return cursor;
}

}  // namespace drovel
