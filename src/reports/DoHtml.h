#pragma once
// Wine pages filled from templates: tokens "[-" + field name + "-]" stand
// for a wine's field values, "[-" + name + " Text-]" for the field's
// caption.
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// A value can bring tokens into the page, which are filled too; each name
// is filled at most this many times, and nothing more is filled once the
// page is this long, so that a value holding its own token, or values
// naming each other, still end.
constexpr int HtmlFillRoundsPerToken = 4;
constexpr size_t HtmlFillSizeLimit = 16u << 20;

// The template text filled with the wine; bodrel is the wine's bodrel file
// (empty: the open one).
std::string DoHtmlFillTemplate(const std::string& bodrel, const TBodrel& record, const std::string& text);
// What a plain token of the field becomes: the value HTML-escaped, its
// line breaks as "<br>" (the winery details and winemaker notes filled in
// from the bodrel and the guide when the record has none).
std::string DoHtmlFieldValue(const std::string& bodrel, const TBodrel& record, int id);
// The text with every "[-" + name + "-]" replaced by the value, ignoring
// case.
std::string DoHtmlReplaceToken(const std::string& text, const std::string& name, const std::string& value);
// The template settings left empty become their default files in the
// templates folder.
void DoHtmlDefaultPaths();

// Shows the wine of the current page (Bodrel or Add Wine) as a page filled
// from the wine template, written into the private pages folder and opened
// in the browser.
void DoHtmlViewSelectedWine();
// The filled page's file for a template: its name with ".html", in the
// private pages folder.
std::string DoHtmlPageFile(const std::string& templateFile);
// A template longer than this is refused as no template.
constexpr int HtmlTemplateSizeLimit = 8 << 20;

// The default templates' file names.
constexpr const char* HtmlWineTemplateFile = "Sample Wine Template.html";
constexpr const char* HtmlWinelistHeaderFile = "Sample Winelist Header.txt";
constexpr const char* HtmlWinelistBodyFile = "Sample Winelist Body.txt";
constexpr const char* HtmlWinelistFooterFile = "Sample Winelist Footer.txt";

}  // namespace drovel
