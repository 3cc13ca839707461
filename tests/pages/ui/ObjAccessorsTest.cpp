// The control accessors and the drop-down routines over real widgets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "mainwindow/ui/MainControls.h"
#include "pages/ui/ObjAccessors.h"

namespace drovel::test {
namespace {

// Exercises accessors that take a control and a value, hand back what the control held before the
// call, and then apply the value unless it is the one that means read only. That value differs by
// accessor: -1 for a position, 0 for a state, "~" for a caption, "-nul-" for a list. Most checks
// therefore come in pairs, one on the returned old value and one on the widget afterwards, and
// each call depends on the state left by the one before.
TEST(ObjAccessors, ReadOnlyValuesOnlyRead) {
  QLineEdit edit;
  edit.setGeometry(5, 6, 70, 20);
  EXPECT_EQ(ObjLeft(&edit, -1), 5);
  EXPECT_EQ(edit.x(), 5);
  EXPECT_EQ(ObjLeft(&edit, 0), 5);
  EXPECT_EQ(edit.x(), 0);
  EXPECT_EQ(ObjWidth(&edit, 90), 70);
  EXPECT_EQ(edit.width(), 90);
  EXPECT_TRUE(ObjEnabled(&edit, 2));
  EXPECT_FALSE(edit.isEnabled());
  EXPECT_FALSE(ObjEnabled(&edit, 0));
  EXPECT_FALSE(ObjEnabled(&edit, 1));
  EXPECT_TRUE(edit.isEnabled());
  QLabel label("Caption");
  EXPECT_EQ(ObjCaption(&label, "~"), "Caption");
  EXPECT_EQ(label.text(), "Caption");
  EXPECT_EQ(ObjCaption(&label, "New"), "Caption");
  EXPECT_EQ(label.text(), "New");
  EXPECT_EQ(ObjCursor(&label, -21), 0);
  EXPECT_EQ(ObjCursor(&label, -22), -21);
  QToolButton button;
  button.setCheckable(true);
  EXPECT_FALSE(ObjChecked(&button, 1));
  EXPECT_TRUE(button.isChecked());
  EXPECT_TRUE(ObjDown(&button, 2));
  EXPECT_FALSE(button.isChecked());
}

TEST(ObjAccessors, UnsupportedClassesChangeNothing) {
  // The counter runs on across calls, so only its growth is compared.
  const int before = UnsupportedControlCalls;
  QTabWidget tabs;
  QLineEdit edit("text");
  EXPECT_FALSE(ObjChecked(&edit, 1));
  EXPECT_EQ(ObjFontColor(&tabs, 0x0000FF), 1);
  EXPECT_EQ(ObjUpDownPosition(&edit, 5), 0);  // the up-down one too
  EXPECT_EQ(ObjCaption(&edit, "changed"), "");
  EXPECT_EQ(edit.text(), "text");
  EXPECT_EQ(UnsupportedControlCalls - before, 4);
  QSpinBox spin;
  // Without the wide range the spin box would clamp -9999 to its default minimum of 0.
  spin.setRange(-20000, 20000);
  spin.setValue(7);
  // -10000 lies inside the range yet only reads; -9999 is the first value that is set.
  EXPECT_EQ(ObjUpDownPosition(&spin, -10000), 7);
  EXPECT_EQ(spin.value(), 7);
  EXPECT_EQ(ObjUpDownPosition(&spin, -9999), 7);
  EXPECT_EQ(spin.value(), -9999);
}

TEST(ObjAccessors, TildeOnlyReadsAComboBox) {
  QComboBox combo;
  combo.addItems({"Red", "White"});
  combo.setCurrentIndex(1);
  EXPECT_EQ(ObjCaption(&combo, "~"), "White");
  EXPECT_EQ(combo.currentText(), "White");
  // The match ignores case: "red" selects the existing item "Red".
  EXPECT_EQ(ObjCaption(&combo, "red"), "White");
  EXPECT_EQ(combo.currentText(), "Red");
}

TEST(ComboRoutines, ComboBoxAndLookupEditAlike) {
  QComboBox combo;
  TLookupEdit lookup;
  for (QObject* c : {static_cast<QObject*>(&combo), static_cast<QObject*>(&lookup)}) {
    EXPECT_EQ(ComboItemsCsv(c, "a,b,c"), "");
    EXPECT_EQ(ComboItemsCsv(c, "-nul-"), "a,b,c");
    EXPECT_EQ(ComboIndexOf(c, "B"), 1);
    ComboFillFromList(c, {"", "x"}, true);
    EXPECT_EQ(ComboItems(c), (TStrList{"", "x"}));
    ComboItemsCsv(c, "");
    // Either no items or a single blank one counts as cleared, since the two controls may differ
    // here.
    EXPECT_TRUE(ComboItems(c).empty() || ComboItems(c) == TStrList{""});
  }
  QLineEdit other;
  EXPECT_EQ(ComboIndexOf(&other, "x"), -1);
  EXPECT_EQ(ComboText(&combo, "-nul-"), "");
}

TEST(ComboRoutines, CheckBoxesAndListBoxes) {
  QCheckBox box;
  box.setEnabled(false);
  EXPECT_EQ(CheckBoxFromYN(&box, "yes"), "N");
  EXPECT_TRUE(box.isChecked());
  box.setEnabled(true);
  // Returns the "Y" left by "yes"; the next call's "N" shows that "maybe" cleared the box.
  EXPECT_EQ(CheckBoxFromYN(&box, "maybe"), "Y");
  EXPECT_EQ(CheckBoxFromYN(&box, "-"), "N");
  QListWidget list;
  list.addItems({"a", "b", "c"});
  EXPECT_EQ(ListBoxSelection(&list, 10), 0);
  // Index 10 was held to the last of three rows, so reading gives 2.
  EXPECT_EQ(ListBoxSelection(&list, -1), 2);
  QListWidget empty;
  EXPECT_EQ(ListBoxSelection(&empty, 3), 0);
  EXPECT_EQ(ListBoxSelection(&empty, -1), -1);
}

}  // namespace
}  // namespace drovel::test
