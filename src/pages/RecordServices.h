#pragma once
// Services of the main window on its page records: a record changed in the
// tags and racks dialog written back, a dropped picture linked to a wine or
// taken as its label, and the summary report's definition.
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// Holds a pending display back while a search the command needs runs: the
// record search yields to a pending display, and would find nothing.
class TDisplayHeldBack {
 public:
  TDisplayHeldBack();
  ~TDisplayHeldBack();
  TDisplayHeldBack(const TDisplayHeldBack&) = delete;
  TDisplayHeldBack& operator=(const TDisplayHeldBack&) = delete;

 private:
  bool pending_;
};

// Writes back record n of the bodrel (empty: the open one) as the tags and
// racks dialog changed it. When record n now holds another wine, the
// record of the same wine is written instead; MainLastRackRecord names the
// record written. Fires "Droveled", "Added" or "Modified" as the bottle
// count fell, rose or stayed. False when no record holds the wine.
bool MainSaveChangedRecord(const std::string& file, TBodrel& record, int n);

// Stores record n's linked label picture (empty: none) with the history
// kept, fires the rule event and marks the Bodrel page unchanged; false,
// storing nothing, when record n no longer holds the page's wine.
bool PagesStoreLabelLink(int n, const std::string& picture, const std::string& event);
// A dropped picture linked to the wine of the Bodrel page.
void MainLinkLabelImage(const std::string& picture);
// A dropped JPEG picture copied into the images folder as the label of the
// Add Wine page's wine.
void MainDropLabelImage(const std::string& picture);
// The picture file really is a picture of its extension's kind.
bool PagesPictureReadable(const std::string& picture);
// True when the file name ends in a picture extension the label takes.
bool PagesIsPictureName(const std::string& file);

void MainBodrelSummaryTemplate(std::string& definition);

}  // namespace drovel
