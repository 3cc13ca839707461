#pragma once
// The program's contacts with the system: data folders, screen, user name,
// the throttled message pump, the nested busy cursor, opening addresses,
// mail, file copies and the font list.
#include <functional>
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
// Private (0700): the wine pages the program fills from templates.
inline std::string PagesFolder;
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
// A folder of the program's own (Temp, Config, pages): made with mode 0700,
// and an existing one of this user narrowed to it.
void UtilForcePrivateFolder(const std::string& path);

// The file names given on the command line, as the program holds them; a
// name that 1252 cannot hold is refused with a message and left out.
std::vector<std::string> UtilCommandLineFiles(int argc, const char* const* argv);

// Turns every backslash into "/": paths from old files use the other
// separator.
void UtilPathSlashes(std::string& path);
// A folder of the system by kind number, ending with "/"; kind 25 (media) is
// the program's own sounds folder.
std::string UtilShellFolder(int kind);
// The folder-selection dialog; the chosen folder, or empty on cancel.
std::string UtilSelectFolder(const std::string& startFolder);
// Stands for the folder-selection dialog when set (tests).
inline std::function<std::string(const std::string& startFolder)> UtilSelectFolderDialog;

int UtilScreenHeight();
int UtilScreenWidth();
int UtilScreenPixelsPerInch();
void UtilTaskbarRect(int& top, int& left, int& width, int& height);
std::string SysWindowsVersionText();
std::string UtilUserName();
// This machine's name; "Unknown" when it cannot be read.
std::string UtilHostName();
void UtilPriorityLow();
void UtilPriorityNormal();
// Freed memory stays with the process for the next bodrel or guide that is
// read, instead of going back to the system and faulting in again.
void UtilKeepFreedMemory();

bool UtilAppTerminating();
// Asks the application to end; UtilAppTerminating is true from then on.
void UtilAppTerminate();
// A procedure run when the application is asked to end, and again when its
// loop is about to quit.
void UtilAddTerminateProc(std::function<void()> proc);
void UtilProcessMessages(bool force);
void UtilPumpMessages();
// For tests: calls that really pumped since the start.
int UtilPumpCount();

// Opens a web address (http, https, "www..." as http), a mail link, or a
// file of the program's help and template folders; refuses anything else
// with a message.
void UtilOpenUrl(const std::string& address);
// Starts an e-mail in the user's mail program; 0 on success.
int UtilSendMail(const std::string& subject, const std::string& body, const std::string& attachment,
                 const std::string& senderName, const std::string& senderAddress, const std::string& recipientName,
                 const std::string& recipientAddress);
void UtilSendMailTo(const std::string& recipientAddress, const std::string& subject, const std::string& body,
                    const std::string& attachment);
// Sends to the address found in a text ("mailto:" or "email:" in front allowed).
void UtilSendEmailTo(const std::string& text, const std::string& subject, const std::string& body,
                     const std::string& attachment);
// The desktop's mail program, for the mail trace.
std::string UtilDefaultMailClient();
// Copies a file to the destination, which is made fresh (what was there
// goes, a link is never written through) with no wider a mode than the
// source's; exactMode (when not -1) is the mode it gets, narrowed to the
// source's. With syncToDisk the copy is on disk when this returns. False,
// with IOLastResult set, on failure.
bool UtilFileCopy(const std::string& source, const std::string& destination, bool syncToDisk = false,
                  int exactMode = -1);

void UtilFontList(std::vector<std::string>& list);

void CursorBeginWait();
void CursorEndWait();
void CursorResetWait();
int CursorSetUnlessBusy(int cursor);

}  // namespace drovel
