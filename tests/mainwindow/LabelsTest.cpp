// Label pictures: fitting a picture into its panel, the label window's size,
// which file a panel shows, and the once-a-tick display step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Main.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "mainwindow/DoAbout.h"
#include "mainwindow/Labels.h"
#include "TestSupport.h"

namespace drovel {
namespace {

// Aspect is width divided by height, and the panel is the largest one of that aspect inside the
// area. The top edge stays where it is. Centring moves the left edge by half the spare width plus
// one: 10 + (200 - 100) / 2 + 1 = 61, and with no spare width 10 + 0 + 1 = 11.
TEST(LabelFit, PanelTakesThePicturesAspectWithinTheArea) {
  struct TCase {
    const char* Name;
    TLabelRect Area;
    double Aspect;
    bool Centre;
    TLabelRect Panel;
  };
  const TCase cases[] = {
      {"twice as wide as high in a square", {10, 5, 200, 200}, 2.0, false, {10, 5, 200, 100}},
      {"twice as high as wide in a square", {10, 5, 200, 200}, 0.5, false, {10, 5, 100, 200}},
      {"same aspect fills the area", {0, 0, 120, 160}, 0.75, false, {0, 0, 120, 160}},
      {"narrowed and centred", {10, 0, 200, 100}, 1.0, true, {61, 0, 100, 100}},
      {"lowered, centring leaves the left", {10, 0, 100, 200}, 1.0, true, {11, 0, 100, 100}},
      {"rounded", {0, 0, 100, 100}, 3.0, false, {0, 0, 100, 33}},
      // A picture without a height counts as square.
      {"no aspect", {0, 0, 80, 40}, 0.0, false, {0, 0, 40, 40}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TLabelRect panel = LabelFitPanel(c.Area, c.Aspect, c.Centre);
    EXPECT_EQ(panel.Left, c.Panel.Left);
    EXPECT_EQ(panel.Top, c.Panel.Top);
    EXPECT_EQ(panel.Width, c.Panel.Width);
    EXPECT_EQ(panel.Height, c.Panel.Height);
  }
}

// The window needs 16 + 75 + 8 = 99 pixels beside the panel and 48 below it. On a screen of 1024
// by 768 this leaves 925 by 720: a picture of 4000 by 1000 becomes 925 by 231, and one of 1000 by
// 4000 becomes 180 by 720. Where both sides are too large the tighter one decides: on 1920 by 1080
// the height 1032 gives a width of 1032 * 1.5 = 1548.
TEST(LabelFit, TheLabelWindowFitsTheScreenWithTheAspectKept) {
  struct TCase {
    const char* Name;
    int PicW, PicH, ScreenW, ScreenH;
    int PanelW, PanelH;
  };
  // OK button 75 wide, panel 8 from the left.
  const TCase cases[] = {
      {"small picture as it is", 300, 400, 1024, 768, 300, 400},
      {"wider than the screen", 4000, 1000, 1024, 768, 925, 231},
      {"higher than the screen", 1000, 4000, 1024, 768, 180, 720},
      {"larger both ways", 6000, 4000, 1920, 1080, 1548, 1032},
      {"no height", 500, 0, 1024, 768, 100, 100},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TImageFormLayout l = ImageFormFit(c.PicW, c.PicH, c.ScreenW, c.ScreenH, 75, 8);
    EXPECT_EQ(l.PanelWidth, c.PanelW);
    EXPECT_EQ(l.PanelHeight, c.PanelH);
    // These checks hold for each case, so the OK button stays right of the panel and the window
    // stays on the screen.
    EXPECT_LE(l.FormWidth, c.ScreenW);
    EXPECT_LE(l.FormHeight, c.ScreenH);
    EXPECT_EQ(l.OkLeft, 16 + l.PanelWidth);
    EXPECT_EQ(l.FormWidth, l.OkLeft + 75 + 8);
    EXPECT_EQ(l.FormHeight, l.PanelHeight + 48);
  }
}

class LabelFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // ImagesFolder has to be set before the default picture's path is built from it.
    UtilSetDataFolders();
    Default = ImagesFolder + LabelDefaultPicture;
    test::WriteFile(Default, "png");
  }
  std::string Default;
};

// What the file holds decides, not its extension: page.jpg starts as an HTML page and gives the
// default. The default also stands in for an empty name and for a file that does not exist.
TEST_F(LabelFiles, MissingEmptyAndWebPageFilesShowTheDefault) {
  const std::string picture = ImagesFolder + "wine.jpg";
  test::WriteFile(picture, "\xFF\xD8\xFF jpeg bytes");
  EXPECT_EQ(LabelPictureToShow(picture, Default), picture);
  EXPECT_EQ(LabelPictureToShow("", Default), Default);
  EXPECT_EQ(LabelPictureToShow(ImagesFolder + "gone.jpg", Default), Default);
  const std::string page = ImagesFolder + "page.jpg";
  test::WriteFile(page, "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0\">\n<html>");
  EXPECT_EQ(LabelPictureToShow(page, Default), Default);
  EXPECT_TRUE(test::FileExists(page)) << "a web page saved as a picture is not deleted";
}

// Both empty files give the default picture. The folder only decides whether the empty file is
// also removed from the disk.
TEST_F(LabelFiles, AnEmptyFileIsDeletedOnlyInsideTheImagesFolder) {
  const std::string inside = ImagesFolder + "empty.jpg";
  const std::string outside = test::TestRoot() + "/elsewhere/empty.jpg";
  test::WriteFile(inside, "");
  test::WriteFile(outside, "");
  EXPECT_EQ(LabelPictureToShow(inside, Default), Default);
  EXPECT_EQ(LabelPictureToShow(outside, Default), Default);
  EXPECT_FALSE(test::FileExists(inside));
  EXPECT_TRUE(test::FileExists(outside)) << "a file of the user's elsewhere counts as missing, never deleted";
}

// The display step, with a view that notes what it was asked to show.
class LabelTick : public LabelFiles {
 protected:
  void SetUp() override {
    // The base runs first because it sets ImagesFolder and Default, which the tests here build on.
    LabelFiles::SetUp();
    // With each page marked as showing nothing, not stale and without a file, a test starts from a
    // known difference and not from what the last test displayed.
    for (std::string& shown : MainPageShownPicture) shown = LabelNothingShown;
    for (bool& stale : MainPageLabelStale) stale = false;
    for (std::string& file : MainPagePictureFile) file.clear();
    MainLabelPending = false;
    MainLabelGeometry = {10, 96, 120, 400};
    // Only the panel and the file are noted. Returning true tells the display step that the
    // picture was shown.
    LabelView.FitPicture = [this](const std::string& panel, const std::string&, const std::string& file,
                                  const std::string&, const TLabelGeometry&, bool) {
      Shown.push_back(panel + " " + file);
      return true;
    };
  }
  // The view's function holds a pointer to this fixture, so it must not outlive the test.
  void TearDown() override { LabelView = TLabelView{}; }
  std::vector<std::string> Shown;
};

// The first tick only sees that the file differs from the one shown and sets the pending mark, and
// the second does the showing. Marking the labels stale makes an unchanged file show again, and
// setting the pending mark by hand saves the noting tick.
TEST_F(LabelTick, AChangedPictureShowsOnTheNextTickAndOnlyOnce) {
  const std::string picture = ImagesFolder + "wine.jpg";
  test::WriteFile(picture, "jpeg");
  MainPageNumber = 1;
  MainPagePictureFile[1] = picture;
  BgndLabelTick();
  EXPECT_TRUE(Shown.empty()) << "noted for the next tick";
  EXPECT_TRUE(MainLabelPending);
  BgndLabelTick();
  EXPECT_EQ(Shown, std::vector<std::string>{"PanelBodrelLabel " + picture});
  BgndLabelTick();
  BgndLabelTick();
  EXPECT_EQ(Shown.size(), 1u) << "unchanged: not shown again";
  BgndSetLabelsStale();
  MainLabelPending = true;
  BgndLabelTick();
  EXPECT_EQ(Shown.size(), 2u) << "stale: shown again";
}

// The pending mark is set beforehand, so one tick is enough. The page forgets the missing file's
// name, so its entry is empty afterwards.
TEST_F(LabelTick, ARemovedPictureShowsTheDefaultAndLeavesThePage) {
  MainPageNumber = 2;
  MainPagePictureFile[2] = ImagesFolder + "removed.jpg";
  MainLabelPending = true;
  BgndLabelTick();
  EXPECT_EQ(Shown, std::vector<std::string>{"PanelAddWIneLabel " + Default});
  EXPECT_EQ(MainPagePictureFile[2], "");
}

// The page number is used to pick a page's label state, so a value outside the range is put back
// to 0 by the tick itself.
TEST_F(LabelTick, PageNumberOutOfRangeBecomesTheSearchPage) {
  for (int page : {-1, 7, 99}) {
    MainPageNumber = page;
    BgndLabelTick();
    EXPECT_EQ(MainPageNumber, 0);
  }
}

// The current page's picture name decides: with one set, the label window gets that file, and with
// the name cleared the same call leads to the about box.
TEST_F(LabelTick, TheLabelWindowOpensForAPictureAndTheAboutBoxWithout) {
  std::vector<std::string> opened, reached;
  LabelView.ShowLabelForm = [&opened](const std::string& file, const std::string&) { opened.push_back(file); };
  AboutView.ShowModal = [&reached] {
    reached.push_back("AboutShowBox");
    return 0;
  };
  MainPageNumber = 1;
  MainPagePictureFile[1] = ImagesFolder + "wine.jpg";
  ImageShowLabelForm("");
  MainPagePictureFile[1].clear();
  ImageShowLabelForm("");
  // The function refers to a vector local to this test and is removed before that vector goes.
  // TearDown does the same for the label view.
  AboutView.ShowModal = nullptr;
  EXPECT_EQ(opened, std::vector<std::string>{ImagesFolder + "wine.jpg"});
  EXPECT_EQ(reached, std::vector<std::string>{"AboutShowBox"});
}

}  // namespace
}  // namespace drovel
