#pragma once
// Barcode scanning: the scanning form's logic, the queue of tag take-outs
// that the main window's tick works off, the batch files another program
// drops into the server folder, and the tag search across bodrels. The form
// (racks/ui/fScan.h) fills ScanView; without it the logic keeps its log and
// progress itself and reads every form field as empty.
#include <QDate>

#include <functional>
#include <string>

#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"

namespace drovel {

// ---- Module state

inline bool ScanTagMode = false;
inline bool ScanAddMode = false;
inline std::string ScanModeText;
inline std::string ScanCode;
inline std::string ScanVintage;
inline std::string ScanPrice;
inline bool ScanTestOnly = false;
// The "Show Tags and Racks" box while a scan runs; true whenever none runs.
inline bool ScanTagsRacksAllowed = true;
inline bool ScanFormOpen = false;
inline TBodrel ScanLookupRecord = BlankBodrel;
inline std::string ScanStartBodrel;
inline std::string ScanLastPreview;
inline std::string ScanHelpText;
inline int ScanNewBarcodes = 0;
// Whether the help text still shows in the log (the first scan removes it).
inline bool ScanHelpShowing = false;

// The queue of tag take-outs: lines stay until every one is processed.
inline TStrList ScanQueue;
inline int ScanQueueDone = 0;

struct TScanProgress {
  int Min = 0, Max = 1, Position = 0;
  bool Visible = false;
};
inline TScanProgress ScanProgress;

// The scan log, its top line first.
inline TStrList ScanLog;

// What the logic needs of the scanning form; empty members do nothing and
// read as empty.
struct TScanView {
  std::function<std::string(const std::string&)> Text;
  std::function<void(const std::string&, const std::string&)> SetText;
  std::function<bool(const std::string&)> Checked;
  std::function<void(const std::string&, bool)> SetChecked;
  std::function<bool(const std::string&)> Enabled;
  std::function<void(const std::string&, bool)> SetEnabled;
  std::function<void(const std::string&, bool)> SetVisible;
  std::function<void(const std::string&, const std::string&)> SetHint;
  std::function<void(const std::string&, const TStrList&)> SetItems;
  std::function<void(const std::string&)> SetFocus;
  std::function<void(const std::string&)> SetCaption;
  // The log and the progress bar as the state above holds them.
  std::function<void()> LogChanged;
  std::function<void()> ProgressChanged;
  std::function<void(bool)> SetLogWhite;
  std::function<void()> Close;
  // The form's place: asked with both settings 0, told when it closes.
  std::function<void(int top, int left)> Place;
  std::function<void(int& top, int& left)> Position;
  // Shows the form modally; returns when it is closed.
  std::function<void()> ShowModal;
};
inline TScanView ScanView;

// The form's fields as the logic reads them.
std::string ScanField(const std::string& name);
void ScanSetField(const std::string& name, const std::string& text);
bool ScanBox(const std::string& name);

// ---- The log

void ScanLogInsertTop(const std::string& line);
void ScanLogRemoveTop();
std::string ScanLogTop();
// The removal sound and "*** text ***" at the top (after a blank line
// unless an error line already leads).
void DoScanLogError(const std::string& text);

// ---- The queue and the batch files

// The queue line of a record: "Action=" first, then "Bodrel=" when given,
// then the record's non-empty fields, each item CSV-quoted when it needs it.
std::string DoScanQueueLine(const std::string& bodrel, const TBodrel& record, const std::string& action);
void DoScanQueueField(std::string& line, const TBodrel& record, int id);
void DoScanEnqueue(const std::string& bodrel, const TBodrel& record, const std::string& action);
void DoScanResetProgress();
void DoScanProcessQueue();
// The record and the action (trimmed) of a queue line.
void DoScanParseQueueLine(const std::string& line, TBodrel& record, std::string& action);
void DoScanDrovelQueuedTag(const std::string& bodrel, const TBodrel& record, bool tagDialog);
// One pass over the batch files of the server folder.
void DoScanProcessServerFiles();
// The record number whose bottle carrying the code as tag was taken out;
// 0 when no bottle carries it, -1 when one does but its stock stayed.
int DoScanDrovelServerCode(const std::string& code, bool tagDialog);
// The first record of the open bodrel whose SKU is the code with stock
// above 0 loses one bottle; false when none did.
bool DoScanDrovelBySku(const std::string& code);

// ---- The tag search across bodrels

// The four entries of "Multi Bodrels" (empty items kept).
TStrList ScanMultiEntries();
bool ScanMultiEnabled();
// Whether the bodrel (empty: the open one) lists the tag, leading zeros
// ignored. Another bodrel counts only when a search may read it without a
// question: its access password given in this run. A missing cache is built
// from the file's read-only copy; with onlyCached a missing cache counts as
// listing the tag.
bool DoScanTagInBodrel(const std::string& file, const std::string& tag, bool onlyCached = false);
// Makes the entry the open bodrel for a take-out; false (the open bodrel
// kept or opened again) when it cannot be opened or may not be changed.
bool ScanOpenOtherBodrel(const std::string& file);
// Opens the bodrel again that was open before the scan.
void ScanRestoreBodrel(const std::string& file);
void DoScanMultiDeleteTagCaches();
// The multi-bodrel dialog's values, read and stored.
struct TScanMultiValues {
  bool Enabled = false;
  TStrList Files = TStrList(4);
};
TScanMultiValues DoScanMultiRead();
void DoScanMultiStore(const TScanMultiValues& values);
// The file chosen for one field, or the field's text when none was.
std::string DoScanMultiBrowse(const std::string& current);
// Shows the dialog (slot of the forms).
inline std::function<void()> DoScanMultiShowDialog;

// ---- The form

inline const std::string ScanTagHelp =
    "Scan the Barcode on the tag to drovel the specific bottle in your bodrel\nwith that tag.\n\nHint:\nTo look up a "
    "wine by its tag without droveling it, scan the wine tag\nbarcode in the tag field on the main bodrel page";
inline const std::string ScanAddHelp =
    "Scan the Barcode on the bottle to add a wine to your bodrel.\n\nHints:\n* Enter the vintage, number of bottles, "
    "purchase price and country, then\n  click on the barcode field before scanning the barcode on the bottle.\n* If "
    "a matching barcode is not found in the database, place the \n  bottle to one side then add the wine manually on "
    "the Add Wine \n  screen after you have completed scanning the rest of your bottles.";

void DoScanDrovelWines();
void DoScanAddWines();
void DoScanDrovelByTag();
void DoScanOpen(bool tagMode, bool addMode);
// Makes, shows modally and frees the form (filled by the forms); the form
// calls DoScanPrepareForm before it shows and DoScanStorePosition after.
inline std::function<void(bool tagMode, bool addMode)> ScanShowForm;
void DoScanPrepareForm(bool tagMode, bool addMode);
void DoScanStorePosition();
void DoScanSetMode(bool tagMode, bool addMode);
void DoScanFormActivate();
void DoScanFormClose();
// A key of the code field: '\r' or '\n' works the scan, 27 (Esc) closes.
void DoScanEnterKey(int key);
void DoScanCodeChanged();
void DoScanButtonAddOrDrovel();
void DoScanUndo();
void DoScanModeDrovelByTag();
void DoScanModeDrovelByBarcode();
void DoScanModeAdd();
void DoScanClearAll();
void DoScanClearFields();
// The wine's names and type in the form's description group.
void DoScanShowWine(const TBodrel& wine);
void DoScanVintageChanged();
void DoScanVintageSpin(int step);
void DoScanBottlesSpin(int step);
void DoScanCountryChanged();
void DoScanWineryExit();
void DoScanTestOnlyClick();
// The date field := the picked date.
void DoScanDatePicked(const QDate& date);
void DoScanMultiBodrelsClick();
void DoScanHelp();
void DoScanTick();
void DoScanPromptsDuringAction(bool on);
void DoScanLookupBarcode();
void DoScanFindInBodrel();
// Puts the pick lists' items into the form's lists.
void DoScanFillPickLists();

}  // namespace drovel
