#pragma once
// Program start: the single running instance, the date globals, the shared
// lists, the data folders, the settings read and the run-log banner.
#include <functional>
#include <string>

namespace drovel {

inline const std::string ProgramTitle = "The Droveled Bodrel";
inline const std::string ProgramBuild = "201907220";
inline const std::string IniSettingsFileName = "Drovel.ini";
inline const std::string IniInstanceLockName = "Droveled_Bodrel";

inline std::string IniFileName;
inline bool IniFileExists = false;
inline bool FirstRun = false;

inline int ThisYear = 0;
inline double DecimalYear = 0;
inline signed char ThisYearByte = 0;
inline std::string TodayText;
inline int IniBuildYear = 0;

inline std::string IniStoredVersion;
inline std::string IniStoredBuild;
inline bool IniNewVersion = false;

inline bool IniPaletteScreen = false;
inline int IniColorStep = 0x010101;

inline bool WebdingsAvailable = false;
inline char RackSymbolLight = 'o';
inline char RackSymbolBold = 'O';
inline double ScreenPixelsPerMm = 96 / 25.4;

// Files a crash report carries, joined by ";".
inline std::string CrashReportAttachments;

std::string IniVersionName();

// Takes the single-instance lock in the user's runtime folder; false when
// another instance holds it.
bool IniAcquireSingleInstance();
// Refuses to run beside another instance: shows "<title> is already
// running." and returns false.
bool IniSingleInstance();
// Shows the already-running notice; tests replace it.
inline void (*IniShowAlreadyRunning)(const std::string& text) = nullptr;

void IniSetDates();
// The whole start-up sequence up to the main form; false when the program
// must end at once (another instance runs).
bool IniStartup();
void IniInitialiseVariables();
void IniWriteIniFile();
void IniFinalize();

// Runs the program's message loop. An exception that escapes it is written
// to the run log and reported, and the loop counts as failed: the result is
// then 1, never the loop's own 0.
int IniRunMessageLoop(const std::function<int()>& loop);
// An exception that escaped a handler while a long operation pumped the
// window's messages: written to the run log with what was running, and
// ended as one escaping the message loop (the report, exit code 1).
void IniEndOnEscapedException(const std::string& running, const std::string& what);
// The text of the exception being handled (inside a catch block).
std::string IniCurrentExceptionText();

}  // namespace drovel
