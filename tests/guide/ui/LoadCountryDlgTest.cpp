// The country choice: a listed name becomes the user's country on OK.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/Countries.h"
#include "common/SettingsReference.h"
#include "common/Text1252.h"
#include "guide/ui/fLoadCountry.h"

namespace drovel::test {
namespace {

// Drives the country dialog through LoadCountryExecHook: each case types a text, clicks a button
// and checks the result and the user's country code. CountryNames and CountryCodes run in
// parallel, so a listed name stands for the code at the same position, whatever the case it is
// typed in.
class LoadCountry : public ::testing::Test {
 protected:
  void SetUp() override {
    CountryNames = {"Australia", "France", "New Zealand", "United States"};
    CountryCodes = {"AUS", "FRA", "NZL", "USA"};
    UserCountry = "USA";
  }
  void TearDown() override {
    // The hook captures the test's locals by reference, so it must not outlive the test.
    LoadCountryExecHook = nullptr;
    CountryNames.clear();
    CountryCodes.clear();
  }
};

TEST_F(LoadCountry, OkTakesAListedNameAndKeepsTheCountryForAnyOther) {
  struct Case {
    const char* Typed;
    bool Ok;
    const char* Country;
  } cases[] = {
      {"New Zealand", true, "NZL"},
      {"Atlantis", true, "USA"},
      {"", true, "USA"},
      {"france", true, "FRA"},
      {"France", false, "USA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    // Without this reset the NZL of the first case would still stand when Atlantis expects USA.
    UserCountry = "USA";
    LoadCountryExecHook = [&](TLoadCountryDlg& form) {
      ASSERT_EQ(form.sInitCountry->count(), 4);
      EXPECT_EQ(form.sInitCountry->itemText(0), "Australia");
      EXPECT_EQ(form.sInitCountry->lineEdit()->maxLength(), 47);
      form.sInitCountry->setEditText(ToQString(c.Typed));
      (c.Ok ? form.OKBtn : form.CancelBtn)->click();
    };
    EXPECT_EQ(DoInitCountryDialog(), c.Ok);
    EXPECT_EQ(UserCountry, c.Country);
  }
}

}  // namespace
}  // namespace drovel::test
