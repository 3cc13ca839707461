#pragma once
// The take-out confirmation: the date the bottle went, and a note that may
// be added to one of the two wine notes.
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace drovel {

class TDatePicker;
class TConfirmDrovelClass;
struct TConfirmDrovelAnswer;

class TConfirmDrovelForm : public QDialog {
  Q_OBJECT
 public:
  explicit TConfirmDrovelForm(QWidget* parent = nullptr);
  QLabel* Image1;
  QLabel* sDlgMessage;
  QLabel* sDlgFieldname;
  QLineEdit* sDlgFieldValue;
  TDatePicker* DateSelectPicker;
  QComboBox* ComboBoxAppendNote;
  QTextEdit* sDlgAppendDrovelText;
  QCheckBox* CheckBoxDontShowAgain;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;
  void accept() override;
};

void DoConfirmDrovelDateChange(TConfirmDrovelForm& form);
void DoConfirmDrovelDateEnter(TConfirmDrovelForm& form);
void DoConfirmDrovelNoteTargetChange(TConfirmDrovelForm& form);
// Shows the form for the confirmation's parameters and takes its results.
TConfirmDrovelAnswer ConfirmDrovelShow(TConfirmDrovelClass& confirm);

// Tests (and screenshots) answer the form here instead of showing it: the
// hook sees the filled form and calls accept() or reject() on it (a refused
// accept leaves the form open, result() then stays 0).
inline std::function<void(TConfirmDrovelForm& form)> ConfirmDrovelExecHook;

}  // namespace drovel
