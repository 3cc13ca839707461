#pragma once
// The label pictures beside the Bodrel and Add Wine pages: each page's
// picture state, the once-a-tick display step, the fitting of a picture
// into its panel and the size of the label window. The forms draw them
// through LabelView (ui/Labels.cpp fills it); without a form only the state
// moves.
#include <functional>
#include <string>

namespace drovel {

// Per page (0 Search, 1 Bodrel, 2 Add Wine): the label picture file of the
// page's wine, empty when none; the pages set it when they show a wine.
inline std::string MainPagePictureFile[3];
// Per page number: the picture last shown ("Nolabel" at start;
// LabelNewDisplayed forces the next display) and whether to show it again
// even when unchanged.
constexpr const char* LabelNothingShown = "Nolabel";
constexpr const char* LabelNewDisplayed = "New Label Displayed";
inline std::string MainPageShownPicture[8] = {LabelNothingShown, LabelNothingShown, LabelNothingShown,
                                              LabelNothingShown, LabelNothingShown, LabelNothingShown,
                                              LabelNothingShown, LabelNothingShown};
inline bool MainPageLabelStale[8] = {};
inline bool MainLabelPending = false;

// The default pictures in the images folder: no label on a page, and the
// label window without a file.
constexpr const char* LabelDefaultPicture = "VDroveled.png";
constexpr const char* LabelWindowDefaultPicture = "Droveled.png";

// The room a label panel may take: its place as designed and its size.
struct TLabelGeometry {
  int Top = 0, Width = 0, Height = 0, Left = 0;
};
// The Add Wine label panel as designed, used for both pages; the form sets
// it when it is laid out.
inline TLabelGeometry MainLabelGeometry;

// A panel's place and size.
struct TLabelRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TLabelRect&) const = default;
};

// The panel for a picture of the aspect (width / height) in the area: as
// wide and high as the area, then narrowed or lowered to the picture's
// aspect (rounded); centred in the area's width when asked.
TLabelRect LabelFitPanel(const TLabelRect& area, double aspect, bool centre);

// The file a panel shows: the file unless it is missing, a web page saved
// under a picture's name, or empty (0 bytes: deleted when it lies in the
// images folder, since the program made it there); otherwise the default.
std::string LabelPictureToShow(const std::string& file, const std::string& defaultFile);

// The label window's layout for a picture: the panel's size, where the OK
// button stands, and the window's size.
struct TImageFormLayout {
  int PanelWidth = 0, PanelHeight = 0;
  int OkLeft = 0;
  int FormWidth = 0, FormHeight = 0;
  bool operator==(const TImageFormLayout&) const = default;
};
// The largest size of the picture whose window fits the screen beside the
// OK button, its aspect kept (100 x 100 when its height is 0).
TImageFormLayout ImageFormFit(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight,
                              int okWidth, int panelLeft);

// What the forms do for the label pictures. Panel and picture are the
// controls' object names.
struct TLabelView {
  // Loads the file into the picture at the panel's fitted size and shows
  // the panel; false when the file does not decode.
  std::function<bool(const std::string& panel, const std::string& picture, const std::string& file,
                     const std::string& defaultFile, const TLabelGeometry& geometry, bool centre)>
      FitPicture;
  std::function<void(const std::string& picture, const std::string& hint)> SetHint;
  // The label window, modal, for the file and caption.
  std::function<void(const std::string& file, const std::string& caption)> ShowLabelForm;
};
inline TLabelView LabelView;

// The scheduler's label step: shows a pending label, keeps the page number
// within 0..6, puts the status line up, and notes a changed label for the
// next tick.
void BgndLabelTick();
// Shows the label of page 1 or 2.
void BgndShowLabels();
// Shows a page's label when it changed or is stale.
void BgndShowPageLabel(int page, const std::string& panel, const std::string& picture,
                       const TLabelGeometry& geometry);
void BgndMarkNewLabel();
void BgndSetLabelsStale();
// Opens the label window for the current page's picture, or the About box
// when it has none.
void ImageShowLabelForm(const std::string& caption);

}  // namespace drovel
