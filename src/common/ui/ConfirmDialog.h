#pragma once
// The dialog forms behind the dialog family: the message form laid out at
// run time for each request, and the plain OK/Cancel form that other
// dialogs build on.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "common/DoConfirm.h"

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace drovel {

class TOKBottomDlg1 : public QDialog {
  Q_OBJECT

 public:
  explicit TOKBottomDlg1(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;          // the message
  QLabel* Image1 = nullptr;          // the icon
  QCheckBox* CheckBox1 = nullptr;    // the reminder box
  QLineEdit* sEditBox = nullptr;     // the input edit
  QLabel* LabelFieldname = nullptr;  // caption beside the edit, hidden
  QDateEdit* DateSelectPicker = nullptr;
  std::vector<QPushButton*> Buttons;  // in the fixed button order
  QPushButton* DefaultButton = nullptr;
  QPushButton* CancelButton = nullptr;

  // The edit's text as last typed (its initial text until then).
  std::string TypedText;
  // Whether the reminder box was ticked when the dialog closed.
  bool RememberTicked = false;

  void sEditBoxChange();
  void FormCloseQuery();
  void DateSelectPickerChange();
  void DateSelectPickerEnter();

  void done(int result) override;

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The request laid out on a new form, not yet shown; the caller owns it.
TOKBottomDlg1* ConfirmBuildDialog(const TDialogRequest& request, QWidget* parent = nullptr);

// A fixed OK/Cancel form with a bevelled panel, for dialogs that add their
// own controls.
class TOKBottomDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TOKBottomDlg(QWidget* parent = nullptr);

  QFrame* Bevel1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

// The dialog family's presenter on the desktop.
std::shared_ptr<TDialogPresenter> ConfirmQtPresenter();

}  // namespace drovel
