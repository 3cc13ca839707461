/*
 * Stands in for the window of the wine pages, so that page code can run and be checked without
 * controls on a screen. Page code calls the hooks of the global PagesView, and these read and
 * write a map of fake controls keyed by name; a test types by changing a control's text and then
 * calls the page function that reads it. The records come from the storage fixture beneath,
 * reached through Open, Stored and Records. The page records, edit states and view are globals, so
 * set-up resets them and tear-down unhooks the view before the fixture goes.
 */
#pragma once
// The wine pages without a window: page controls kept in a map, an open
// bodrel in memory with the record search and the tag routines installed,
// and a scripted take-out confirmation.
#include <map>

#include "../bodrel/StorageFixture.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/RecordHelpers.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/RacksSlots.h"
#include "common/SettingsRacks.h"
#include "mainwindow/DoMain.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesFields.h"
#include "pages/PagesInstall.h"
#include "pages/PagesView.h"
#include "pages/RecordCommands.h"
#include "racks/DoTag.h"
#include "racks/RacksInstall.h"
#include "reports/ReportsInstall.h"
#include "rules/DoRule.h"

namespace drovel::test {

struct TFakeControl {
  std::string Text, Hint;
  TStrList Items;
  // Enabled and visible from the start, so a test that finds a control hidden or disabled knows
  // that the page code did it.
  bool Checked = false, Enabled = true, Visible = true;
  QDate Date;
};

class PagesTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    ReportsInstallSlots();
    IniDefaultOptionSlotFields();
    RatingOrMerit = "Merit";
    CreateSampleBodrel = "N";
    TagEnable = "D";
    PagesView = TPagesView();
    // The kind is told from the name alone. "OptionEdit" is tested before "Option", which it
    // contains: sBodrelOptionEdit3 is a lookup edit, sBodrelOption3 a combo, and
    // sBodrelOption3Label falls through to a plain edit.
    PagesView.Kind = [](const std::string& n) {
      if (n.find("OptionEdit") != std::string::npos) return TControlKind::LookupEdit;
      if (n.find("Option") != std::string::npos && n.find("Label") == std::string::npos) return TControlKind::Combo;
      return TControlKind::Edit;
    };
    PagesView.Text = [this](const std::string& n) { return C(n).Text; };
    PagesView.SetText = [this](const std::string& n, const std::string& t) { C(n).Text = t; };
    PagesView.Items = [this](const std::string& n) { return C(n).Items; };
    PagesView.SetItems = [this](const std::string& n, const TStrList& i) {
      C(n).Items = i;
      // Counts writes even when the items are the same, so a test can tell a skipped write from a
      // repeated one.
      ++ItemWrites[n];
    };
    PagesView.Checked = [this](const std::string& n) { return C(n).Checked; };
    PagesView.SetChecked = [this](const std::string& n, bool c) { C(n).Checked = c; };
    PagesView.Enabled = [this](const std::string& n) { return C(n).Enabled; };
    PagesView.SetEnabled = [this](const std::string& n, bool e) { C(n).Enabled = e; };
    PagesView.Visible = [this](const std::string& n) { return C(n).Visible; };
    PagesView.SetVisible = [this](const std::string& n, bool v) { C(n).Visible = v; };
    PagesView.SetHint = [this](const std::string& n, const std::string& h) { C(n).Hint = h; };
    PagesView.CanFocus = [](const std::string&) { return true; };
    PagesView.SetFocus = [this](const std::string& n) { Focused = n; };
    PagesView.Date = [this](const std::string& n) { return C(n).Date; };
    PagesView.SetDate = [this](const std::string& n, const QDate& d) { C(n).Date = d; };
    // Answers the take-out question from the Confirm fields. An empty ConfirmDate accepts the
    // value offered; the second answer is false, so the reminder stays on. The messages are kept,
    // so a test can tell whether it was asked.
    PagesView.ConfirmDrovel = [this](TConfirmDrovelClass& c) {
      Confirmations.push_back(c.Message);
      c.ResultValue = ConfirmDate.empty() ? c.FieldValue : ConfirmDate;
      c.NoteTarget = ConfirmNoteTarget;
      c.NoteText = ConfirmNote;
      return TConfirmDrovelAnswer{ConfirmOk, false};
    };
    // The last note and its target outlive a take-out to be offered again, so they are emptied
    // between tests.
    ConfirmDrovelLastNote.clear();
    ConfirmDrovelLastTarget.clear();
    MainBodrelRecord = MainAddWineRecord = BlankBodrel;
    MainBodrelEditState = MainAddWineEditState = 0;
    MainBodrelRecordNo = 0;
    MainPageNumber = 2;
  }
  void TearDown() override {
    // The hooks capture this fixture, so they are dropped first; a call made later would reach a
    // map that no longer exists.
    PagesView = TPagesView();
    PagesView.ConfirmDrovel = nullptr;
    MainFieldsFree();
    BodrelTagList.clear();
    StorageTest::TearDown();
  }

  // A name is created on first use and its case counts, so a misspelt one gives a new empty
  // control instead of an error.
  TFakeControl& C(const std::string& name) { return Controls[name]; }
  std::string& T(const std::string& name) { return Controls[name].Text; }

  // The open bodrel named "Cellar.bxt" holding the records.
  void Open(const std::vector<TBodrel>& records) {
    OpenState(TestRoot() + "/Cellar.bxt", records);
    OpenBodrelFile = TestRoot() + "/Cellar.bxt";
  }
  // Reads record n, counted from 1, of the open bodrel, which the empty file name stands for. This
  // shows what was stored, not what the page holds.
  static TBodrel Stored(int n) {
    TBodrel r = BlankBodrel;
    IOBodrelReadRecord(std::string(), r, n);
    return r;
  }
  static int Records() {
    TBodrel work;
    return IOBodrelRecordCount(std::string(), work);
  }
  // The wines of a bodrel file, the open bodrel saved first; the bodrel
  // back is open again afterwards.
  static std::vector<TBodrel> RecordsOfFile(const std::string& file, const std::string& back) {
    EXPECT_TRUE(IOBodrelSave(true));
    TBodrel work;
    std::vector<TBodrel> records;
    if (IOBodrelEnsureOpen(file, work, false)) {
      const int count = IOBodrelRecordCount(file, work);
      for (int n = 1; n <= count; ++n) {
        TBodrel r = BlankBodrel;
        IOBodrelReadRecord(file, r, n);
        records.push_back(r);
      }
      EXPECT_TRUE(IOBodrelSave(true));
    }
    EXPECT_TRUE(IOBodrelEnsureOpen(back, work, false));
    return records;
  }
  // Shows record n on the Bodrel page as a pick does.
  void ShowBodrel(int n, const std::string& tag = std::string()) {
    MainBodrelRecordNo = n;
    MainBodrelShowRecordNo(n);
    if (!tag.empty()) {
      // The tag goes into both the box and the record, so the command finds it whether or not it
      // reads the page first.
      T("sBodrelTag") = tag;
      MainBodrelRecord.Data.SelectedTag = tag;
    }
    // State 1 means a record is shown and unchanged, 2 that it was edited, 0 that none is picked.
    // It is set last, so filling the page cannot leave another state behind.
    MainBodrelEditState = 1;
  }

  std::map<std::string, TFakeControl> Controls;
  std::map<std::string, int> ItemWrites;
  std::string Focused;
  std::vector<std::string> Confirmations;
  bool ConfirmOk = true;
  std::string ConfirmDate, ConfirmNoteTarget, ConfirmNote;
};

}  // namespace drovel::test
