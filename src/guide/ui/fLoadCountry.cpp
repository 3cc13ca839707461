/*
 * Builds a small fixed-size dialog with an editable country list and turns the accepted text into
 * a country code. The names fill the box when the dialog is opened, and the answer is matched
 * against the same table, whose places agree with those of the code table. The result goes to
 * UserCountry.
 */
#include "guide/ui/fLoadCountry.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/Countries.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/SettingsReference.h"
#include "common/Text1252.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

// Limits both what can be typed and what is compared afterwards.
constexpr int CountryNameLimit = 47;

QLabel* Text(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setGeometry(x, y, w, 20);
  return l;
}

}  // namespace

// Each widget gets the dialog as its parent, so Qt deletes it with the dialog and the pointers
// need no cleanup.
TLoadCountryDlg::TLoadCountryDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("LoadCountryDlg");
  setWindowTitle(ToQString(ProgramTitle));
  setFixedSize(313, 214);
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::Box);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(8, 8, 297, 158);
  Label1 = Text(this, "Label1", "Select the wine Country of Origin", 20, 20, 270);
  sInitCountry = new QComboBox(this);
  sInitCountry->setObjectName("sInitCountry");
  sInitCountry->setEditable(true);
  sInitCountry->setMaxVisibleItems(25);
  // The line edit exists only once the box is editable, so this must follow setEditable.
  sInitCountry->lineEdit()->setMaxLength(CountryNameLimit);
  sInitCountry->setToolTip("Country");
  // Pressing Enter must not add typed text to the list of countries.
  sInitCountry->setInsertPolicy(QComboBox::NoInsert);
  sInitCountry->setGeometry(20, 44, 272, 26);
  Label2 = Text(this, "Label2", "Note:", 20, 88, 270);
  Label3 = Text(this, "Label3", "You can change the selected country", 20, 110, 270);
  Label4 = Text(this, "Label4", "at any time on the \"Add Wine\" page", 20, 132, 270);
  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  OKBtn->setGeometry(70, 176, 80, 28);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  CancelBtn = new QPushButton("Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setGeometry(162, 176, 80, 28);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool DoInitCountryDialog() {
  TLoadCountryDlg form(QApplication::activeWindow());
  for (const std::string& name : CountryNames) form.sInitCountry->addItem(ToQString(name));
  int result = QDialog::Rejected;
  if (LoadCountryExecHook) {
    LoadCountryExecHook(form);
    // The hook has to call accept on the form; otherwise the result stays Rejected, as for Cancel.
    result = form.result();
  } else {
    result = form.exec();
  }
  if (result != QDialog::Accepted) return false;
  const std::string typed = FromQString(form.sInitCountry->currentText()).substr(0, CountryNameLimit);
  // The first name that agrees wins, and both sizes bound the loop because the index serves both
  // tables. Text that matches no name leaves UserCountry as it was.
  for (size_t i = 0; i < CountryNames.size() && i < CountryCodes.size(); ++i)
    if (StrSameText(CountryNames[i], typed)) {
      UserCountry = CountryCodes[i];
      LogTrace("Country chosen: " + UserCountry);
      break;
    }
  return true;
}

}  // namespace drovel
