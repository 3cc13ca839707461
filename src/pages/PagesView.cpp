/*
 * Passes each page call on to the matching function in the shared PagesView, or gives a fixed
 * answer when that function is not set. Ask serves the calls that return something and Tell those
 * that do not. The test is made at every call, one function at a time, so a partly filled view
 * works too. Without a setter the new value is dropped, not stored for a later read.
 */
#include "pages/PagesView.h"

namespace drovel {

namespace {

// The type of empty fixes the return type, so callers pass a typed value such as std::string() or
// TStrList().
template <typename R, typename F, typename... A>
R Ask(const F& f, R empty, const A&... a) {
  return f ? f(a...) : empty;
}
template <typename F, typename... A>
void Tell(const F& f, const A&... a) {
  if (f) f(a...);
}

}  // namespace

TControlKind PageKind(const std::string& n) { return Ask(PagesView.Kind, TControlKind::None, n); }
std::string PageText(const std::string& n) { return Ask(PagesView.Text, std::string(), n); }
std::string PagePickField(const std::string& current, const std::string& choices, const std::string& caption) {
  return PagesView.PickField ? PagesView.PickField(current, choices, caption) : current;
}
// Falls back on PageText, not on an empty text, so a view without TypedText still gives the box's
// content.
std::string PageTypedText(const std::string& n) {
  return PagesView.TypedText ? PagesView.TypedText(n) : PageText(n);
}
void PageSetText(const std::string& n, const std::string& t) { Tell(PagesView.SetText, n, t); }
TStrList PageItems(const std::string& n) { return Ask(PagesView.Items, TStrList(), n); }
void PageSetItems(const std::string& n, const TStrList& items) { Tell(PagesView.SetItems, n, items); }
bool PageChecked(const std::string& n) { return Ask(PagesView.Checked, false, n); }
void PageSetChecked(const std::string& n, bool c) { Tell(PagesView.SetChecked, n, c); }
bool PageEnabled(const std::string& n) { return Ask(PagesView.Enabled, false, n); }
void PageSetEnabled(const std::string& n, bool e) { Tell(PagesView.SetEnabled, n, e); }
bool PageVisible(const std::string& n) { return Ask(PagesView.Visible, false, n); }
void PageSetVisible(const std::string& n, bool v) { Tell(PagesView.SetVisible, n, v); }
void PageSetHint(const std::string& n, const std::string& h) { Tell(PagesView.SetHint, n, h); }
void PageSetOpaque(const std::string& n, bool opaque) { Tell(PagesView.SetOpaque, n, opaque); }
// A missing dialog counts as cancelled; the test on the left keeps an empty std::function from
// being called, which would throw.
bool PageChooseCountry() { return PagesView.ChooseCountry && PagesView.ChooseCountry(); }
bool PageCanFocus(const std::string& n) { return Ask(PagesView.CanFocus, false, n); }
void PageSetFocus(const std::string& n) { Tell(PagesView.SetFocus, n); }
QDate PageDate(const std::string& n) { return Ask(PagesView.Date, QDate(), n); }
void PageSetDate(const std::string& n, const QDate& d) { Tell(PagesView.SetDate, n, d); }
void PageDropDown(const std::string& n) { Tell(PagesView.DropDown, n); }
// Answers -1 without a view, since 0 could be taken for the first tab.
int PageTabIndex(const std::string& n) { return Ask(PagesView.TabIndex, -1, n); }
void PageSetTabIndex(const std::string& n, int i) { Tell(PagesView.SetTabIndex, n, i); }
void PageSetTabCaption(const std::string& s, const std::string& c) { Tell(PagesView.SetTabCaption, s, c); }
void PageScrollToEnd(const std::string& n) { Tell(PagesView.ScrollToEnd, n); }

}  // namespace drovel
