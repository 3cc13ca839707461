/*
 * Shows a dialog request as a modal Qt message box and turns the clicked button into a result
 * code. ConfirmQtPresenter hands out the presenter; Present builds the box, runs it and maps the
 * click back through a list of button and result pairs. No state is kept between calls.
 */
#include "ConfirmDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "Text1252.h"

namespace drovel {

namespace {

struct ButtonDef {
  TMsgDlgBtn Button;
  const char* Caption;
  int Result;
};

// Present adds buttons and picks the default and escape buttons in this order, so moving a row can
// change all three.
constexpr ButtonDef ButtonDefs[] = {
    {mbYes, "Yes", mrYes},       {mbNo, "No", mrNo},           {mbOK, "OK", mrOk},
    {mbCancel, "Cancel", mrCancel}, {mbAbort, "Abort", mrAbort}, {mbRetry, "Retry", mrRetry},
    {mbIgnore, "Ignore", mrIgnore}, {mbAll, "All", mrAll},     {mbNoToAll, "NoToAll", mrNoToAll},
    {mbYesToAll, "YesToAll", mrYesToAll}, {mbHelp, "Help", mrNone},
};

class TQtPresenter : public TDialogPresenter {
 public:
  TDialogAnswer Present(const TDialogRequest& r) override {
    TDialogAnswer answer;
    // Widgets need a QApplication; without one the answer goes back as constructed.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return answer;
    QMessageBox box;
    box.setWindowTitle(ToQString(r.Caption));
    box.setText(ToQString(r.Text));
    switch (r.Kind) {
      case TMsgDlgType::Warning: box.setIcon(QMessageBox::Warning); break;
      case TMsgDlgType::Error: box.setIcon(QMessageBox::Critical); break;
      case TMsgDlgType::Information: box.setIcon(QMessageBox::Information); break;
      case TMsgDlgType::Confirmation: box.setIcon(QMessageBox::Question); break;
      case TMsgDlgType::Custom: box.setIcon(QMessageBox::NoIcon); break;
    }
    QAbstractButton* escape = nullptr;
    QAbstractButton* def = nullptr;
    std::vector<std::pair<QAbstractButton*, int>> results;
    for (const ButtonDef& b : ButtonDefs) {
      if (!(r.Buttons & Btn(b.Button))) continue;
      QPushButton* button = box.addButton(b.Caption, QMessageBox::ActionRole);
      results.emplace_back(button, b.Result);
      // OK takes the default even from an earlier Yes; Cancel likewise displaces No or OK as
      // escape. Yes, No and Cancel together give Yes as default and Cancel as escape.
      if (b.Button == mbOK || (b.Button == mbYes && !def) || (b.Button == mbRetry && !def)) def = button;
      if (b.Button == mbCancel || (b.Button == mbNo && !escape)) escape = button;
      if (b.Button == mbOK && !escape) escape = button;
    }
    if (def) box.setDefaultButton(qobject_cast<QPushButton*>(def));
    if (escape) box.setEscapeButton(escape);
    QCheckBox* remember = nullptr;
    if (r.ReminderNumber != 0) {
      bool asks = (r.Buttons & (Btn(mbYes) | Btn(mbCancel))) != 0;
      // The box takes ownership of the checkbox, so its state must be read while the box exists.
      remember = new QCheckBox(asks ? "Remember my answer and dont remind me again" : "Do not show this reminder again");
      box.setCheckBox(remember);
    }
    box.exec();
    for (auto& [button, result] : results) {
      if (box.clickedButton() == button) answer.ModalResult = result;
    }
    // With no click on record the escape button's result stands in; without an escape button
    // ModalResult keeps its initial value.
    if (!box.clickedButton() && escape) {
      for (auto& [button, result] : results) {
        if (button == escape) answer.ModalResult = result;
      }
    }
    answer.Remember = remember && remember->isChecked();
    return answer;
  }
};

}  // namespace

std::shared_ptr<TDialogPresenter> ConfirmQtPresenter() { return std::make_shared<TQtPresenter>(); }

}  // namespace drovel
