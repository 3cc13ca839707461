#pragma once
// The field places of the two wine pages, the state the record commands
// keep between calls, and the configuration of the twelve option places of
// each page from the fields the user chose for them.
#include <array>
#include <string>

#include "common/DrovelTypes.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/Labels.h"
#include "pages/TFieldClass.h"

namespace drovel {

// The name places of both pages and the twelve option places of each.
inline TField FieldAddWineWinery, FieldAddWineLabel, FieldAddWineVariety, FieldAddWineRegion;
inline std::array<TField, 12> FieldAddWineOption;
inline TField FieldBodrelWinery, FieldBodrelLabel, FieldBodrelVariety, FieldBodrelRegion;
inline std::array<TField, 12> FieldBodrelOption;

// Binds the 32 places to the form's controls; MainFieldsFree unbinds them.
void MainFieldsCreate();
void MainFieldsFree();

// Option index: 0..11 the Bodrel page's places, 20..31 the Add Wine
// page's; any other index has none.
TField* MainOptionSlot(int option);
TField* MainBodrelOptionSlot(int n);
TField* MainAddWineOptionSlot(int n);
// The caption label's name; empty for an index without a place.
std::string MainOptionLabel(int option);
std::string MainBodrelOptionLabel(int n);
std::string MainAddWineOptionLabel(int n);
// The field chosen for an option index ("" when none).
std::string MainOptionFieldName(int option);

// Page state.
inline TBodrel MainBodrelStoredRecord = BlankBodrel;
// The stored record the Bodrel page was last filled from, as read, and its
// number: a change is written back only over that same wine.
inline TBodrel MainBodrelReadCopy = BlankBodrel;
inline int MainBodrelReadNo = 0;
inline std::string MainBodrelShownTag;
inline TBodrel LastPickedWine = BlankBodrel;
// Per page (0 Search, 1 Bodrel, 2 Add Wine); the picture files are the
// labels' (mainwindow/Labels.h).
inline std::string MainPageCountry[3];
// The guide notes kept with the Add Wine record.
inline std::string MainAddWineGuideNotes;
// The Add Wine grid's current row (the guide's rows, MainAddWineGuideRows,
// come first).
inline int MainAddWineGridRow = 0;
// The barcode typed into the Add Wine barcode box.
inline std::string MainTypedBarcode;
// Set while a grid row is being shown.
inline bool MainDisplayingFromRow = false;

// The choice list a field offers on the option places: "Date_Field" for a
// date, a comma list for a fixed choice, " ," otherwise.
std::string MainFieldChoiceList(int field);
// EAN-8, UPC-A, EAN-13 and GTIN-14 check digits; an empty code is valid,
// anything but digits is not.
bool MainBarcodeValid(const std::string& code);
std::string MainBarcodeNormalise(const std::string& code);
// The field's caption with "Row-Column" as "R-C" and "Column-Row" as "C-R".
std::string MainOptionCaption(int field);
// The field's text for the bottle of the Bodrel page's current tag.
std::string MainOptionFieldValue(TBodrel& record, int field);

void MainRefreshOptionFields();
void MainRefreshOptionField(TBodrel& record, int option);
// The caption labels' click: the field of an option place chosen.
void PagesChooseOptionField(int option);

// The fields offered for an option place.
extern const char* const SelectableFieldIDs[29];

}  // namespace drovel
