#pragma once
// The page controls as the record commands see them: every control is
// named by its object name on the main form. The pages' forms library fills
// these (PagesUiInstall); without a form they answer as controls that are
// not there (empty texts, nothing checked), so the commands run headless.
#include <QDate>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/CommonTypes.h"

namespace drovel {

// What a control is, as far as the pages care.
enum class TControlKind { None, LookupEdit, Combo, Edit, Memo, DatePicker, Button, Label, Other };

class TConfirmDrovelClass;
// What the take-out confirmation's form gave: OK or Yes, and whether "Do not
// show this reminder again" was ticked.
struct TConfirmDrovelAnswer {
  bool Ok = false;
  bool DontShowAgain = false;
  bool Yes = false;  // the consent was a Yes, not an OK
};

struct TPagesView {
  std::function<TControlKind(const std::string& name)> Kind;
  std::function<std::string(const std::string& name)> Text;
  // A name box's text as typed, without the completion it still proposes.
  std::function<std::string(const std::string& name)> TypedText;
  // A combo box also selects the item equal to the text.
  std::function<void(const std::string& name, const std::string& text)> SetText;
  // The item list of a combo box, the look-up list of a look-up edit.
  std::function<TStrList(const std::string& name)> Items;
  std::function<void(const std::string& name, const TStrList& items)> SetItems;
  std::function<bool(const std::string& name)> Checked;
  std::function<void(const std::string& name, bool checked)> SetChecked;
  std::function<bool(const std::string& name)> Enabled;
  std::function<void(const std::string& name, bool enabled)> SetEnabled;
  std::function<bool(const std::string& name)> Visible;
  std::function<void(const std::string& name, bool visible)> SetVisible;
  std::function<void(const std::string& name, const std::string& hint)> SetHint;
  // A picture drawn opaque, or transparent over its panel.
  std::function<void(const std::string& name, bool opaque)> SetOpaque;
  std::function<bool(const std::string& name)> CanFocus;
  std::function<void(const std::string& name)> SetFocus;
  std::function<QDate(const std::string& name)> Date;
  std::function<void(const std::string& name, const QDate& date)> SetDate;
  // Opens a combo box's list.
  std::function<void(const std::string& name)> DropDown;
  // The shown tab of a tab control (notes pages), and a tab's caption.
  std::function<int(const std::string& name)> TabIndex;
  std::function<void(const std::string& name, int index)> SetTabIndex;
  std::function<void(const std::string& tabSheet, const std::string& caption)> SetTabCaption;
  // Moves a text box's caret to its end.
  std::function<void(const std::string& name)> ScrollToEnd;
  // The take-out confirmation's form: it fills the class's ResultValue,
  // NoteTarget and NoteText. Empty (no screen): the dialog counts as not
  // shown.
  std::function<TConfirmDrovelAnswer(TConfirmDrovelClass& confirm)> ConfirmDrovel;
  // The field selection dialog: the field chosen, empty when cancelled.
  std::function<std::string(const std::string& current, const std::string& choices, const std::string& caption)>
      PickField;
  // The country dialog: on OK a listed name became the user's country.
  // Empty (no screen): cancelled.
  std::function<bool()> ChooseCountry;
  // Underlines the stretches of a rich-text box's text (and only those);
  // the caret's place in a box's text (-1 when none).
  std::function<void(const std::string& name, const std::vector<std::pair<size_t, size_t>>& ranges)> Underline;
  std::function<int(const std::string& name)> CursorPosition;
  // The maturity panel: word (empty: none), background and text colours.
  std::function<void(const std::string& name, const std::string& word, int background, int textColour)> ShowMaturity;
};
inline TPagesView PagesView;

// The view's routines, each answering as a missing control when the view
// is empty.
TControlKind PageKind(const std::string& name);
std::string PageText(const std::string& name);
std::string PageTypedText(const std::string& name);
// Without a view the current field stays.
std::string PagePickField(const std::string& current, const std::string& choices, const std::string& caption);
void PageSetText(const std::string& name, const std::string& text);
TStrList PageItems(const std::string& name);
void PageSetItems(const std::string& name, const TStrList& items);
bool PageChecked(const std::string& name);
void PageSetChecked(const std::string& name, bool checked);
bool PageEnabled(const std::string& name);
void PageSetEnabled(const std::string& name, bool enabled);
bool PageVisible(const std::string& name);
void PageSetVisible(const std::string& name, bool visible);
void PageSetHint(const std::string& name, const std::string& hint);
void PageSetOpaque(const std::string& name, bool opaque);
bool PageChooseCountry();
bool PageCanFocus(const std::string& name);
void PageSetFocus(const std::string& name);
QDate PageDate(const std::string& name);
void PageSetDate(const std::string& name, const QDate& date);
void PageDropDown(const std::string& name);
int PageTabIndex(const std::string& name);
void PageSetTabIndex(const std::string& name, int index);
void PageSetTabCaption(const std::string& tabSheet, const std::string& caption);
void PageScrollToEnd(const std::string& name);

}  // namespace drovel
