#pragma once
// The program's contacts with the system: data folders, screen, user name,
// the throttled message pump and the nested busy cursor.
#include <string>
#include <vector>

namespace drovel {

// Folders end with "/" once set (DefaultBodrelFolder does not).
inline std::string ProgramFolder;
inline std::string ProgramExeName;
inline bool CustomInstallFolder = true;
inline std::string DataRootFolder;
inline std::string ConfigFolder;
inline std::string BodrelsFolder;
inline std::string HelpFolder;
inline std::string ImagesFolder;
inline std::string LogFolder;
inline std::string RefFolder;
inline std::string ResourcesFolder;
inline std::string ServerFolder;
inline std::string TemplatesFolder;
inline std::string TempFolder;
inline std::string ProcessedFolder;
inline std::string WineriesFolder;
inline std::string DefaultBodrelFolder;
inline std::string DefaultBackupFolder;

// Set by tests (or an embedding program) to stand for the program's folder.
inline std::string UtilProgramFolderOverride;

// Nesting count of busy periods.
inline int WaitCursorDepth = 0;

void UtilSetProgramPaths();
void UtilSetDataFolders();
void UtilResetDataFolders();
std::string UtilDocumentsFolder();
void UtilForceFolder(const std::string& path);

int UtilScreenHeight();
int UtilScreenWidth();
int UtilScreenPixelsPerInch();
void UtilTaskbarRect(int& top, int& left, int& width, int& height);
std::string SysWindowsVersionText();
std::string UtilUserName();
void UtilPriorityLow();
void UtilPriorityNormal();

bool UtilAppTerminating();
// Asks the application to end; UtilAppTerminating is true from then on.
void UtilAppTerminate();
void UtilProcessMessages(bool force);
void UtilPumpMessages();
// For tests: calls that really pumped since the start.
int UtilPumpCount();

void UtilFontList(std::vector<std::string>& list);

void CursorBeginWait();
void CursorEndWait();
void CursorResetWait();
int CursorSetUnlessBusy(int cursor);

}  // namespace drovel
