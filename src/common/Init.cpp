/*
 * Brings the program up, shuts it down, and turns uncaught exceptions into a logged report.
 * IniStartup first takes a lock file, then resets the global lists and hands over to
 * IniInitialiseVariables, which sets folders, starts the run log, moves an old settings file if
 * needed and reads the settings. The order matters, because each step leaves globals that later
 * steps use. IniFinalize gives the lock back last. Exceptions from the message loop and from
 * handlers end in one report function, which yields exit code 1.
 */
#include "common/Init.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

#include "common/Clock.h"
#include "common/Countries.h"
#include "common/Dates.h"
#include "common/Desktop.h"
#include "common/DoConfirm.h"
#include "common/DrovelTypes.h"
#include "common/FieldNames.h"
#include "common/GuideSlots.h"
#include "common/IniFile.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Neighbours.h"
#include "common/SafeCopy.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsPrinting.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/Slots.h"
#include "common/Startup.h"
#include "common/StorageSlots.h"
#include "common/Text1252.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

// Held from the first successful acquire until IniFinalize; a null pointer means this process does
// not own the lock.
std::unique_ptr<QLockFile> InstanceLock;

QString RuntimeFolder() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir;
}

}  // namespace

std::string IniVersionName() { return "Vovizud 2019"; }

bool IniAcquireSingleInstance() {
  // A repeated call returns true at once, since a second QLockFile on the same path would fail
  // against the process's own lock.
  if (InstanceLock) return true;
  auto lock = std::make_unique<QLockFile>(RuntimeFolder() + "/" + ToQString(IniInstanceLockName) + ".lock");
  // Zero turns off expiry by age, so a program left open for days keeps its lock. One left by a
  // process that no longer runs can still be taken over.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return false;
  InstanceLock = std::move(lock);
  return true;
}

bool IniSingleInstance() {
  if (IniAcquireSingleInstance()) return true;
  std::string text = ProgramTitle + " is already running.";
  if (IniShowAlreadyRunning) {
    IniShowAlreadyRunning(text);
  } else if (Desktop.PlainMessage) {
    Desktop.PlainMessage(ProgramTitle, text);
  }
  return false;
}

void IniSetDates() {
  QDate today = DateToday();
  ThisYear = today.year();
  DecimalYear = DateDecimalYear(today);
  int yearByte = ThisYear - 2000;
  // Clamped to -126..126 before the cast so that a signed char can hold it: 2019 gives 19, 2130
  // gives 126.
  ThisYearByte = static_cast<signed char>(yearByte < -126 ? -126 : yearByte > 126 ? 126 : yearByte);
  TodayText = StrFromDate(today);
}

void IniInitialiseVariables() {
  WebUpdatePageAddress = StrReplacedExact(WebUpdatePageAddress, "[year]", "2019");

  // Screens of 256 colours move colours in bigger steps.
  IniPaletteScreen = DesktopScreen().Depth == 8;
  IniColorStep = IniPaletteScreen ? 0x7F0000 : 0x010101;

  BodrelAccessPassword.clear();
  BodrelColor = 0;
  AlternateBodrelColor = 0;
  ReferenceColor = 0;
  ExchangeRate = 1.0;
  MainLockReset(ConfirmDialogLock);

  IniSetDates();
  UtilSetProgramPaths();
  UtilResetDataFolders();

  // Deleted before the first trace below, so that the log starts with this run's banner.
  FileDeleteIfExists(LogFolder + "Drovel.log");

  LogTrace("");
  LogTrace("========================================");
  LogTrace("=========== Program Started ============");
  LogTrace("========================================");
  LogTrace("");
  LogTrace("Date      = " + TodayText);
  LogTrace("Run folder= " + ProgramFolder);
  LogTrace("Program   = " + ProgramExeName);
  LogTrace("Build     = " + ProgramBuild);

  IniFileName = ConfigFolder + IniSettingsFileName;
  IniFileExists = FileExists(IniFileName);
  LogTrace("Init: " + IniFileName + (IniFileExists ? " Exists" : " does not exist"));

  // Older versions kept the settings in the Ref folder.
  std::string oldIni = RefFolder + IniSettingsFileName;
  if (!IniFileExists && FileExists(oldIni)) {
    LogTrace("Init: Copy " + oldIni + " to " + IniFileName);
    // The old file is deleted only on a non-empty result from the copy; otherwise it stays where
    // it is.
    if (!IOBodrelCopyfile(oldIni, IniFileName, false).empty()) {
      FileDeleteIfExists(oldIni);
      LogTrace("Init: " + oldIni + " deleted ");
    }
    IniFileExists = FileExists(IniFileName);
  }

  LogTrace("Init: IniInitRegVariables");
  IniInitRegVariables();
  LogTrace("Bodrel Record Size=" + std::to_string(BodrelRecordSize));

  LogTrace(">Init: Read INI");
  IniReadWriteIniFile(IniFileName, "");
  LogTrace("<Init: Read INI");

  const std::string searchSites = IniRefSharedPath("DrovelSearchWww.csv");
  if (FileExists(searchSites)) {
    StrListLoadSingle(searchSites, SearchSiteList);
    LogTrace("Init: Loaded " + searchSites);
  }

  // Either difference is enough: a stored build "201906100" against "201907220" counts as new even
  // under the same version name.
  IniNewVersion = StrTrim(IniStoredVersion) != IniVersionName() || StrTrim(IniStoredBuild) != ProgramBuild;

  IniReadReseller();
  LogTrace("Init: Reseller Read");

  // A first run does not count as a new version, so the flag is taken back. The defaults are set
  // before the write; "USA" is set after it and is what RefInitData receives below.
  if (CreateSampleBodrel == "Y") {
    IniNewVersion = false;
    IniProgramDefaults();
    BodrelFileName.clear();
    LogTraceFlush(">Init: 1st run after installation");
    FirstRun = true;
    IniWriteIniFile();
    UserCountry = "USA";
  }

  LogTraceFlush("Init: " + UserCountry);
  CallUp(GuideSlots.RefInitData, UserCountry);
  IniInitFieldNames();
  IniFileExists = FileExists(IniFileName);
  // The price service knows the account by its e-mail without the at sign.
  KVLUserId = StrReplacedExact(KVLAccountEmail, "@", "_");
  LogTraceFlush();

  // The settings travel only as a private copy without any password.
  CrashReportAttachments = LogFileName() + ";" + IniWritePasswordFreeCopy() + ";" + BodrelFileName;

  // The shopping list the user left at the last run.
  CallUp(StorageSlots.IOBodrelClipboardLoad);

  ScreenPixelsPerMm = UtilScreenPixelsPerInch() / 25.4;
  LogTraceFlush("<Init: IniInitialiseVariables");
}

void IniWriteIniFile() {
  LogTrace(">Init: Write INI");
  IniReadWriteIniFile("", IniFileName);
  LogTrace("<Init: Write INI");
}

bool IniStartup() {
  // Must come first: a second instance leaves here before it can delete the running one's log or
  // touch its settings.
  if (!IniSingleInstance()) return false;
  StartupShowSplash();
  IniSetDates();
  IniFileName = IniSettingsFileName;
  // Characters 2 and 3 of the build string: "201907220" gives 19. std::stoi throws when no number
  // stands there, so the build must keep its leading four-digit year.
  IniBuildYear = std::stoi(ProgramBuild.substr(2, 2));
  FirstRun = false;

  for (TStrList* list : {&SearchSiteList, &CustomSearchFieldNames, &RecentBodrels, &CountryNames, &CountryCodes,
                         &CountryRates, &RuleLines, &ReportTemplateLines, &SortByList, &ReSortList}) {
    list->clear();
  }
  UtilFontList(FontNameList);
  WebdingsAvailable = std::find(FontNameList.begin(), FontNameList.end(), "Webdings") != FontNameList.end();
  RackSymbolLight = WebdingsAvailable ? '=' : 'o';
  RackSymbolBold = WebdingsAvailable ? 'n' : 'O';

  IniInitialiseVariables();
  FileDeleteIfExists(LogFolder + "DrovelWebError.Log");
  return true;
}

void IniFinalize() {
  for (TStrList* list : {&SearchSiteList, &CustomSearchFieldNames, &RecentBodrels, &FontNameList, &CountryNames,
                         &CountryCodes, &CountryRates, &RuleLines, &ReportTemplateLines, &SortByList, &ReSortList}) {
    list->clear();
  }
  // The last log lines go out before the lock is released; a new instance could otherwise start
  // and delete the log meanwhile.
  LogTraceFinalFlush();
  InstanceLock.reset();
}

namespace {

// Logs and flushes before the dialog, because the dialog sends the user to the log and may stay
// open for long.
int ReportEscapedException(const std::string& what) {
  LogTrace("Unhandled exception: " + what);
  LogTraceFlush("Unhandled exception: the program ends");
  ConfirmError("The program met an error it could not handle and must close:\r\n\r\n" + what +
               "\r\n\r\nThe run log " + LogFileName() + " holds the details.");
  LogTraceFinalFlush();
  return 1;
}

}  // namespace

std::string IniCurrentExceptionText() {
  try {
    // Rethrows the exception in flight to sort it by type; with none in flight this ends the
    // process through std::terminate.
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown exception";
  }
}

void IniEndOnEscapedException(const std::string& running, const std::string& what) {
  LogTrace("Exception while " + (running.empty() ? std::string("the window's messages were served") : running) +
           ": " + what);
  const int code = ReportEscapedException(what);
  UtilAppTerminate();
  // This only asks the event loop to end with that code; control still returns to the caller.
  if (QCoreApplication::instance()) QCoreApplication::exit(code);
}

int IniRunMessageLoop(const std::function<int()>& loop) {
  try {
    return loop();
  } catch (const std::exception& e) {
    return ReportEscapedException(e.what());
  } catch (...) {
    return ReportEscapedException("an unknown exception");
  }
}

}  // namespace drovel
