// The dialog form as the desktop shows it: laid out from the request, with
// its default and cancel buttons, reminder box and input edit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "common/ui/ConfirmDialog.h"
#include "common/Init.h"
#include "common/Main.h"
#include "common/SettingsProgram.h"
#include "common/Slots.h"

namespace drovel {
namespace {

// Builds the form without showing it, and the caller owns the result. The edit text is always
// filled in, so a form without an edit shows that the flags decide, not the text.
std::unique_ptr<TOKBottomDlg1> Build(TMsgDlgButtons buttons, int reminder = 0, bool edit = false,
                                     bool password = false, TMsgDlgType kind = TMsgDlgType::Confirmation) {
  TDialogRequest r;
  // The line ends are CR LF on purpose; the test of the icons checks that the label receives plain
  // LF.
  r.Text = "Displayed Wine has not yet been saved!\r\n\r\nDo you want to save these changes before you exit?";
  r.Buttons = buttons;
  r.ReminderNumber = reminder;
  r.Edit = edit;
  r.Password = password;
  r.EditText = "Rack 1";
  r.Kind = kind;
  r.Caption = ProgramTitle;
  return std::unique_ptr<TOKBottomDlg1>(ConfirmBuildDialog(r));
}

// Reads the captions in the order of the form's own list, which the first test then ties to the
// positions on screen.
QStringList Captions(const TOKBottomDlg1& dlg) {
  QStringList captions;
  for (QPushButton* b : dlg.Buttons) captions << b->text();
  return captions;
}

// The event goes straight to the dialog and is handled before sendEvent returns. It needs neither
// focus nor a running event loop, so the result can be read on the next line.
void PressEscape(TOKBottomDlg1& dlg) {
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&dlg, &key);
}

TEST(ConfirmDialogForm, ButtonsKeepTheirOrderAndRolesAndResults) {
  // The buttons are a set of flags, so the order in which they are joined carries no meaning:
  // Cancel with OK still shows OK first. A lone OK serves as default and cancel button at once,
  // while Abort, Retry and Ignore have no cancel button, written here as an empty name.
  struct Case {
    TMsgDlgButtons Buttons;
    QStringList Captions;
    QString Default;
    QString Cancel;
  } cases[] = {
      {Btn(mbOK), {"OK"}, "OK", "OK"},
      {Btn(mbCancel) | Btn(mbOK), {"OK", "Cancel"}, "OK", "Cancel"},
      {Btn(mbNo) | Btn(mbYes), {"Yes", "No"}, "Yes", "No"},
      {Btn(mbYes) | Btn(mbNo) | Btn(mbCancel), {"Yes", "No", "Cancel"}, "Yes", "Cancel"},
      {Btn(mbAbort) | Btn(mbRetry) | Btn(mbIgnore), {"Abort", "Retry", "Ignore"}, "Retry", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Captions.join(",").toStdString());
    auto dlg = Build(c.Buttons);
    EXPECT_EQ(Captions(*dlg), c.Captions);
    // The next lines use the pointer, so a form without a default button has to end the test here.
    ASSERT_NE(dlg->DefaultButton, nullptr);
    EXPECT_EQ(dlg->DefaultButton->text(), c.Default);
    EXPECT_TRUE(dlg->DefaultButton->isDefault());
    EXPECT_EQ(dlg->CancelButton ? dlg->CancelButton->text() : QString(), c.Cancel);
    // Left to right, one row, centred.
    for (size_t i = 1; i < dlg->Buttons.size(); ++i) {
      EXPECT_GT(dlg->Buttons[i]->x(), dlg->Buttons[i - 1]->x());
      EXPECT_EQ(dlg->Buttons[i]->y(), dlg->Buttons[0]->y());
    }
    // The space left of the first button must match the space right of the last. One pixel is
    // allowed because an odd remainder cannot be halved: 101 pixels split into 50 and 51.
    int left = dlg->Buttons.front()->x();
    int right = dlg->width() - (dlg->Buttons.back()->x() + dlg->Buttons.back()->width());
    EXPECT_LE(std::abs(left - right), 1);
  }
}

TEST(ConfirmDialogForm, EscapePressesTheCancelButtonAndTheCloseButtonCancels) {
  auto yesNo = Build(Btn(mbYes) | Btn(mbNo));
  // Without a Cancel button, No takes that role, so Escape gives mrNo and not mrCancel.
  PressEscape(*yesNo);
  EXPECT_EQ(yesNo->result(), mrNo);

  auto yesNoCancel = Build(Btn(mbYes) | Btn(mbNo) | Btn(mbCancel));
  // The form is shown first because QDialog rejects on a close event only while it is visible.
  yesNoCancel->show();
  yesNoCancel->close();
  EXPECT_EQ(yesNoCancel->result(), mrCancel);

  auto ok = Build(Btn(mbOK) | Btn(mbCancel));
  ok->Buttons[0]->click();
  EXPECT_EQ(ok->result(), mrOk);
}

TEST(ConfirmDialogForm, TheReminderBoxShowsOnlyForANumberedReminder) {
  // The forms here are not on screen, so isVisible() would be false for every child. isVisibleTo()
  // tells whether the box would appear once its form is shown.
  auto plain = Build(Btn(mbOK));
  EXPECT_FALSE(plain->CheckBox1->isVisibleTo(plain.get()));

  auto question = Build(Btn(mbYes) | Btn(mbNo), 3);
  EXPECT_TRUE(question->CheckBox1->isVisibleTo(question.get()));
  // The wording differs between the two forms: the question with Yes and No offers to remember an
  // answer, the message with OK alone offers not to come back.
  EXPECT_EQ(question->CheckBox1->text(), "Remember my answer and dont remind me again");
  // The box must be at least as wide as Qt asks for, or its text would be cut off.
  EXPECT_GE(question->CheckBox1->width(), question->CheckBox1->sizeHint().width());
  // The box may touch the label but not overlap it. With a label at 10 that is 40 high, a box at
  // 50 passes and one at 49 fails. The line below applies the same rule to the box and the
  // buttons.
  EXPECT_GT(question->CheckBox1->y(), question->Label1->y() + question->Label1->height() - 1);
  EXPECT_LT(question->CheckBox1->y() + question->CheckBox1->height(), question->Buttons[0]->y() + 1);

  auto message = Build(Btn(mbOK), 19);
  EXPECT_EQ(message->CheckBox1->text(), "Do not show this reminder again");
  message->CheckBox1->setChecked(true);
  // RememberTicked is read only after a button has ended the dialog. The plain form is ended in
  // the same way to show that an unticked box gives false.
  message->Buttons[0]->click();
  EXPECT_TRUE(message->RememberTicked);
  plain->Buttons[0]->click();
  EXPECT_FALSE(plain->RememberTicked);
}

TEST(ConfirmDialogForm, TheInputEditKeepsWhatIsTypedAndMasksPasswords) {
  auto input = Build(Btn(mbOK), 0, true);
  ASSERT_TRUE(input->sEditBox->isVisibleTo(input.get()));
  EXPECT_EQ(input->sEditBox->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(input->sEditBox->text(), "Rack 1");
  // TypedText holds the preset text from the start, before anything is typed or the form is
  // closed.
  EXPECT_EQ(input->TypedText, "Rack 1");
  input->sEditBox->setText("Cellar B");
  // Closing the window instead of pressing a button must still carry the new text over into
  // TypedText.
  input->show();
  input->close();
  EXPECT_EQ(input->TypedText, "Cellar B");
  EXPECT_GT(input->sEditBox->y(), input->Label1->y() + input->Label1->height() - 1);
  EXPECT_LT(input->sEditBox->y() + input->sEditBox->height(), input->Buttons[0]->y());

  // The password flag alone brings up the edit, although the edit flag is false.
  auto password = Build(Btn(mbOK), 0, false, true);
  EXPECT_TRUE(password->sEditBox->isVisibleTo(password.get()));
  EXPECT_EQ(password->sEditBox->echoMode(), QLineEdit::Password);
}

TEST(ConfirmDialogForm, IconsFollowTheKindAndTheTextSitsBesideThem) {
  auto error = Build(Btn(mbOK), 0, false, false, TMsgDlgType::Error);
  EXPECT_TRUE(error->Image1->isVisibleTo(error.get()));
  EXPECT_FALSE(error->Image1->pixmap().isNull());
  // The text starts to the right of the icon with a gap, as touching it would not satisfy this
  // comparison.
  EXPECT_GT(error->Label1->x(), error->Image1->x() + error->Image1->width());
  EXPECT_EQ(error->windowTitle().toStdString(), ProgramTitle);
  EXPECT_EQ(error->Label1->text(),
            "Displayed Wine has not yet been saved!\n\nDo you want to save these changes before you exit?");

  // A custom dialog has no icon, and its text moves left into the free space. The error form is
  // kept alive to compare the two positions.
  auto custom = Build(Btn(mbOK), 0, false, false, TMsgDlgType::Custom);
  EXPECT_FALSE(custom->Image1->isVisibleTo(custom.get()));
  EXPECT_LT(custom->Label1->x(), error->Label1->x());
}

// Escape pressed on each dialog the Qt presenter shows, as a user leaves a
// question; the texts of the questions left.
struct TEscapeEachDialog {
  QStringList Texts;
  // Installing the Qt presenter hands back the one in use until now, which the destructor puts
  // back. Without that, later tests would open real dialogs and wait for a user.
  std::shared_ptr<TDialogPresenter> Scripted = ConfirmSetPresenter(ConfirmQtPresenter());
  QTimer Timer;
  TEscapeEachDialog() {
    // A modal dialog blocks the code that opened it but runs an event loop of its own, and the
    // timer fires inside that loop. This is how Escape reaches a dialog while the test waits for
    // its answer.
    QObject::connect(&Timer, &QTimer::timeout, [this] {
      auto* dlg = qobject_cast<TOKBottomDlg1*>(QApplication::activeModalWidget());
      // With no such dialog active, or one not yet on screen, this tick does nothing and a later
      // one tries again.
      if (!dlg || !dlg->isVisible()) return;
      Texts << dlg->Label1->text();
      PressEscape(*dlg);
      // A dialog that Escape does not close must not hold the test.
      if (dlg->isVisible()) dlg->done(mrAbort);
    });
    Timer.start(20);
  }
  ~TEscapeEachDialog() { ConfirmSetPresenter(Scripted); }
};

TEST(ConfirmDialogForm, EscapeOnTheUnsavedWineQuestionsKeepsTheEdit) {
  // The hook below reads this variable by reference, so each round can change the winery on the
  // page without setting the hook again.
  std::string winery = "Marlo Hill";
  int saved = 0, copiesKept = 0;
  MainPageRecords.BodrelWinery = [&] { return winery; };
  MainPageRecords.BodrelShownWinery = [] { return std::string("Marlo Hill"); };
  MainPageRecords.BodrelKeepShownCopy = [&] { ++copiesKept; };
  MainHooks.OnSaveCurrentRecord = [&] { ++saved; };
  // The string has 101 characters, so positions 0 to 100 are valid, and all start with the
  // upper-case letter that lets the question appear.
  PromptStates = std::string(101, 'Y');
  // The second question comes only after a Yes to the first: a rename with
  // the reminder's answer remembered as Yes.
  struct Case {
    const char* name;
    // An upper-case "Y" has the first question asked; a lower-case "y" answers it with Yes unseen.
    // The second row needs the latter, and a name other than the shown "Marlo Hill", to reach the
    // rename question.
    char reminder;
    std::string winery;
    QString asked;
  } cases[] = {
      {"the unsaved wine", 'Y', "Marlo Hill", "Displayed Wine has not yet been saved!"},
      {"the winery rename", 'y', "Marlo Hill Estate", "Do you really want to change the WINERY name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PromptStates[2] = c.reminder;
    winery = c.winery;
    MainBodrelEditState = 2;
    // Made anew in each round, so its list holds only this round's questions and the former
    // presenter is back before the next one.
    TEscapeEachDialog escape;
    // False tells the caller not to go on to the other wine.
    EXPECT_FALSE(MainConfirmSaveBodrelChanges("Display another wine"));
    // Exactly one question may appear: leaving it must not lead to a second. The check also
    // protects the access to the first text below.
    ASSERT_EQ(escape.Texts.size(), 1);
    EXPECT_TRUE(escape.Texts[0].startsWith(c.asked)) << escape.Texts[0].toStdString();
    EXPECT_EQ(MainBodrelEditState, 2) << "the edit stays on the page";
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(copiesKept, 0);
  }
  // The hooks refer to local variables of this test, so they must not be called once it has
  // returned.
  SlotsReset();
}

TEST(ConfirmDialogForm, ThePlainFormHasItsFixedLayout) {
  TOKBottomDlg dlg;
  EXPECT_EQ(dlg.size(), QSize(313, 214));
  // The pair is centred: OK ends at 154, Cancel begins five pixels later and ends at 234, which
  // leaves 79 pixels on the right as on the left of 313.
  EXPECT_EQ(dlg.OKBtn->geometry(), QRect(79, 180, 75, 25));
  EXPECT_EQ(dlg.CancelBtn->geometry(), QRect(159, 180, 75, 25));
  EXPECT_TRUE(dlg.OKBtn->isDefault());
  dlg.CancelBtn->click();
  EXPECT_EQ(dlg.result(), mrCancel);
}

}  // namespace
}  // namespace drovel
