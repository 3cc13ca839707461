#pragma once
// The choice of the country whose guide the user works with.
#include <QDialog>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace drovel {

class TLoadCountryDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TLoadCountryDlg(QWidget* parent = nullptr);
  QFrame* Bevel1;
  QLabel* Label1;
  QComboBox* sInitCountry;
  QLabel *Label2, *Label3, *Label4;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};

// Shows the country names; on OK a listed name becomes the user's country
// (loading its guide is the caller's step). True for OK, whatever was
// typed; false for Cancel.
bool DoInitCountryDialog();

// Tests and screenshots answer the filled form here instead of showing it.
inline std::function<void(TLoadCountryDlg& form)> LoadCountryExecHook;

}  // namespace drovel
