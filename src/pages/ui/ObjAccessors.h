#pragma once
// Accessors of control properties over any control object: each returns
// the old value and sets the new one unless it is the accessor's read-only
// value. A control of a class the accessor does not handle changes nothing
// and answers the neutral value (after DummyUnsupportedControl). Also the
// routines that treat combo boxes and look-up edits alike, and the yes/no
// check boxes.
#include <string>

#include "common/CommonTypes.h"

class QObject;

namespace drovel {

// Called for every control an accessor does not handle; tests count it.
void DummyUnsupportedControl();
inline int UnsupportedControlCalls = 0;

// Modes of the boolean accessors: 0 reads, 1 sets true, 2 sets false.
bool ObjChecked(QObject* obj, int mode);
bool ObjDown(QObject* obj, int mode);
bool ObjEnabled(QObject* obj, int mode);
// A negative value only reads.
int ObjLeft(QObject* obj, int value);
int ObjTop(QObject* obj, int value);
int ObjWidth(QObject* obj, int value);
int ObjHeight(QObject* obj, int value);
// A value below -9999 only reads.
int ObjUpDownPosition(QObject* obj, int value);
// An empty name only reads.
std::string ObjFontName(QObject* obj, const std::string& name);
// Colours as 0xBBGGRR; 1 only reads.
int ObjFontColor(QObject* obj, int colour);
// "~" only reads.
std::string ObjCaption(QObject* obj, const std::string& caption);
bool ObjAutoSize(QObject* obj, int mode);
// Cursor numbers as the program uses them; -22 only reads.
int ObjCursor(QObject* obj, int cursor);

// "-nul-" as the new value only reads.
std::string ComboItemsCsv(QObject* control, const std::string& csv);
std::string ComboText(QObject* control, const std::string& text);
void ComboFillFromList(QObject* control, const TStrList& list, bool blankFirst);
void ComboInsertItem(QObject* control, int index, const std::string& text);
void ComboAddItem(QObject* control, const std::string& text);
void ComboDeleteItem(QObject* control, int index);
int ComboIndexOf(QObject* control, const std::string& text);
int ComboItemIndex(QObject* control, int index);
void ComboAddIfMissing(QObject* control, const std::string& text);
TStrList ComboItems(QObject* control);
void ComboSetItems(QObject* control, const TStrList& items);
void CheckBoxSetChecked(QObject* box, bool state);
bool CheckBoxGetChecked(QObject* box);
void RadioButtonSetChecked(QObject* button, bool state);
bool RadioButtonGetChecked(QObject* button);
// "Y"/"YES" checks, "N"/"NO"/"-" unchecks, anything else leaves it; the
// answer is "Y" when the box is checked and enabled.
std::string CheckBoxFromYN(QObject* box, const std::string& text);
int ListBoxSelection(QObject* list, int index);

}  // namespace drovel
