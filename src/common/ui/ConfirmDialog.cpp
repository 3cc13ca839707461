/*
 * Turns a dialog request into a modal Qt form and its outcome into an answer. The presenter has
 * ConfirmBuildDialog measure the text and place the controls, runs the form, then reads TypedText
 * and RememberTicked from it. Those two fields carry the state: the edit's change handler keeps
 * the first current, and done() sets the second, so each way of closing has to pass through
 * done(). TOKBottomDlg is separate, a fixed frame with two buttons.
 */
#include "common/ui/ConfirmDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "common/Clock.h"
#include "common/LineCodec.h"
#include "common/Text1252.h"
#include "common/Utils.h"

namespace drovel {

namespace {

// As the system's MulDiv: multiplied first, then divided and rounded.
int MulDiv(int number, int numerator, int denominator) {
  // The product is formed in 64 bits so that it cannot overflow an int. Adding half the
  // denominator rounds to the nearest: MulDiv(50, 7, 4) is 352 / 4 = 88, where plain division of
  // 350 would give 87.
  long long p = static_cast<long long>(number) * numerator;
  return static_cast<int>((p + denominator / 2) / denominator);
}

QString ShownText(const std::string& text) {
  QString s = ToQString(StrDecodeLine(text));
  // The pair goes first: replacing single returns before it would turn each "\r\n" into two line
  // breaks.
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

QStyle::StandardPixmap IconOf(TMsgDlgType kind) {
  switch (kind) {
    case TMsgDlgType::Warning: return QStyle::SP_MessageBoxWarning;
    case TMsgDlgType::Error: return QStyle::SP_MessageBoxCritical;
    case TMsgDlgType::Information: return QStyle::SP_MessageBoxInformation;
    case TMsgDlgType::Confirmation: return QStyle::SP_MessageBoxQuestion;
    case TMsgDlgType::Custom: break;
  }
  // Custom has no icon; ConfirmBuildDialog hides the image for it and does not ask here.
  return QStyle::SP_CustomBase;
}

// Used with the C locale for both writing and reading, so month names are English whatever the
// user's language, as in "05 Mar 2024", and a written date can be read back.
constexpr char EnglishDateFormat[] = "dd MMM yyyy";

}  // namespace

TOKBottomDlg1::TOKBottomDlg1(QWidget* parent) : QDialog(parent) {
  setObjectName("OKBottomDlg1");
  setWindowTitle("Dialog");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setTextFormat(Qt::PlainText);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1->setMargin(0);

  CheckBox1 = new QCheckBox(this);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->hide();

  sEditBox = new QLineEdit(this);
  sEditBox->setObjectName("sEditBox");
  sEditBox->setEchoMode(QLineEdit::Password);
  sEditBox->hide();
  connect(sEditBox, &QLineEdit::textChanged, this, [this] { sEditBoxChange(); });

  LabelFieldname = new QLabel(this);
  LabelFieldname->setObjectName("LabelFieldname");
  LabelFieldname->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LabelFieldname->hide();

  DateSelectPicker = new QDateEdit(this);
  DateSelectPicker->setObjectName("DateSelectPicker");
  DateSelectPicker->setCalendarPopup(true);
  DateSelectPicker->hide();
  // The picker has no signal for gaining focus, so eventFilter watches for it.
  DateSelectPicker->installEventFilter(this);
  connect(DateSelectPicker, &QDateEdit::dateChanged, this, [this] { DateSelectPickerChange(); });
}

void TOKBottomDlg1::sEditBoxChange() { TypedText = FromQString(sEditBox->text()); }

// isHidden() asks whether the box itself was hidden, not whether the form is on the screen, so a
// box that this request does not use counts as unticked.
void TOKBottomDlg1::FormCloseQuery() { RememberTicked = CheckBox1 && !CheckBox1->isHidden() && CheckBox1->isChecked(); }

void TOKBottomDlg1::DateSelectPickerChange() {
  // Setting the text fires sEditBoxChange, which brings TypedText up to date as well.
  sEditBox->setText(QLocale::c().toString(DateSelectPicker->date(), EnglishDateFormat));
}

void TOKBottomDlg1::DateSelectPickerEnter() {
  // The picker starts from the date in the edit, or from today when the text is empty or no date
  // in this format. If that changes the picker's date, DateSelectPickerChange writes it back to
  // the edit.
  QDate date = QLocale::c().toDate(sEditBox->text().trimmed(), EnglishDateFormat);
  DateSelectPicker->setDate(date.isValid() ? date : DateToday());
}

void TOKBottomDlg1::done(int result) {
  // The tick is stored before the base class ends the dialog, so it is ready when exec() returns.
  FormCloseQuery();
  QDialog::done(result);
}

void TOKBottomDlg1::reject() {
  // Escape presses the cancel button; without one it does nothing.
  if (CancelButton) CancelButton->click();
}

// The base handler would go through reject(), which does nothing without a cancel button. Closing
// the window therefore ends the dialog directly, with mrCancel even where Escape would press No.
void TOKBottomDlg1::closeEvent(QCloseEvent* event) {
  event->accept();
  done(mrCancel);
}

bool TOKBottomDlg1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DateSelectPicker && event->type() == QEvent::FocusIn) DateSelectPickerEnter();
  return QDialog::eventFilter(watched, event);
}

TOKBottomDlg1* ConfirmBuildDialog(const TDialogRequest& request, QWidget* parent) {
  auto* dlg = new TOKBottomDlg1(parent);
  dlg->setWindowTitle(ToQString(request.Caption));

  // Sizes follow the font in dialog units: a quarter of the average letter width across, an eighth
  // of the letter height down. With letters 7 wide the side margin is 20 * 7 / 4 = 35 pixels.
  QFontMetrics fm(dlg->font());
  const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const int w = fm.horizontalAdvance(letters) / 52;
  const int h = fm.height();

  const int horzMargin = MulDiv(20, w, 4);
  const int vertMargin = MulDiv(8, h, 8);
  const int horzSpacing = MulDiv(30, w, 4);
  const int vertSpacing = MulDiv(10, h, 8);
  const int buttonWidth = MulDiv(50, w, 4);
  const int buttonHeight = MulDiv(14, h, 8);
  const int buttonSpacing = MulDiv(4, w, 4);
  const int iconSize = 32;

  QString text = ShownText(request.Text);
  // Long text wraps at half the screen's width; the lower bound keeps the width positive if the
  // screen width comes back as 0.
  QRect textRect = fm.boundingRect(QRect(0, 0, std::max(1, UtilScreenWidth() / 2), 0),
                                   Qt::AlignLeft | Qt::TextWordWrap | Qt::TextExpandTabs, text);
  int tw = textRect.width();
  int th = textRect.height();

  const bool hasIcon = request.Kind != TMsgDlgType::Custom;
  // iw and ih measure icon and text together, tw and th the text column alone. The column's left
  // edge is iw + horzMargin - tw throughout, so whatever widens tw must widen iw equally or the
  // column would slide over the icon.
  int iw = tw;
  int ih = th;
  if (request.ReminderNumber != 0) {
    bool asks = (request.Buttons & (Btn(mbYes) | Btn(mbCancel))) != 0;
    dlg->CheckBox1->setText(asks ? "Remember my answer and dont remind me again" : "Do not show this reminder again");
  }
  // The reminder box keeps some air above the buttons whatever the font.
  const int reminderHeight = std::max(25, dlg->CheckBox1->sizeHint().height() + vertSpacing / 2);
  if (request.ReminderNumber != 0) ih += reminderHeight;
  if (hasIcon) {
    iw += horzSpacing + iconSize;
    ih = std::max(ih, iconSize);
  }

  int extraHeight = 0;
  const bool hasEdit = request.Edit || request.Password;
  if (hasEdit) {
    int editWidth = std::max(tw, MulDiv(120, w, 4));
    iw += editWidth - tw;
    tw = editWidth;
    int editHeight = dlg->sEditBox->sizeHint().height();
    dlg->sEditBox->setGeometry(iw + horzMargin - tw, vertMargin + th + vertSpacing, tw, editHeight);
    dlg->sEditBox->setEchoMode(request.Password ? QLineEdit::Password : QLineEdit::Normal);
    dlg->sEditBox->setText(ToQString(request.EditText));
    dlg->sEditBox->show();
    dlg->LabelFieldname->setText(ToQString(request.EditCaption));
    extraHeight = editHeight + vertSpacing;
    // th grows so that the reminder box lands below the edit. ih does not, since extraHeight
    // already adds this space to the form's height.
    th += editHeight + vertSpacing;
  }
  // Needed besides setText, which does not run without an edit and signals nothing when the text
  // stays the same.
  dlg->TypedText = request.EditText;

  if (request.ReminderNumber != 0) {
    const int designWidth = 80 + 97;
    // A column narrower than its indent plus 177 is widened by 177. Without an icon and with a
    // margin of 35, a column of 200 becomes 377 (212 > 200), while one of 300 stays.
    if (iw - tw + horzMargin + designWidth > tw) {
      iw += designWidth;
      tw += designWidth;
    }
    // The whole caption stays readable whatever the font.
    QSize hint = dlg->CheckBox1->sizeHint();
    if (hint.width() > tw) {
      iw += hint.width() - tw;
      tw = hint.width();
    }
    dlg->CheckBox1->setGeometry(iw + horzMargin - tw, vertMargin + th + vertSpacing, tw,
                                std::max(20, hint.height()));
    dlg->CheckBox1->show();
  }

  std::vector<TMsgDlgBtn> shown;
  for (int b = MsgDlgBtnFirst; b <= MsgDlgBtnLast; ++b) {
    if (request.Buttons & Btn(TMsgDlgBtn(b))) shown.push_back(TMsgDlgBtn(b));
  }
  const int count = int(shown.size());
  // Three buttons of 88 with gaps of 7 take 3 * 88 + 2 * 7 = 278. No buttons give 0 instead of a
  // negative gap.
  const int rowWidth = count > 0 ? count * buttonWidth + (count - 1) * buttonSpacing : 0;
  const int clientWidth = std::max(iw, rowWidth) + 2 * horzMargin;
  const int clientHeight = ih + extraHeight + buttonHeight + vertSpacing + 2 * vertMargin;
  dlg->setFixedSize(clientWidth, clientHeight);

  if (hasIcon) {
    QIcon icon = dlg->style()->standardIcon(IconOf(request.Kind), nullptr, dlg);
    dlg->Image1->setPixmap(icon.pixmap(iconSize, iconSize));
    dlg->Image1->setGeometry(horzMargin, vertMargin, iconSize, iconSize);
  } else {
    dlg->Image1->hide();
  }
  dlg->Label1->setText(text);
  // The measured text height is used because th may by now include the edit. The extra pixel of
  // width keeps the last word from wrapping.
  dlg->Label1->setGeometry(iw + horzMargin - tw, vertMargin, textRect.width() + 1, textRect.height());

  auto has = [&](TMsgDlgBtn b) { return (request.Buttons & Btn(b)) != 0; };
  // Enter takes OK, then Yes, then Retry; Escape takes Cancel, then No, then OK, so a lone OK
  // serves both. If the button chosen is not in the request, the pointer stays null and that key
  // has no button.
  TMsgDlgBtn defaultButton = has(mbOK) ? mbOK : has(mbYes) ? mbYes : mbRetry;
  TMsgDlgBtn cancelButton = has(mbCancel) ? mbCancel : has(mbNo) ? mbNo : mbOK;
  int x = (clientWidth - rowWidth) / 2;
  const int top = extraHeight + ih + vertMargin + vertSpacing;
  for (TMsgDlgBtn b : shown) {
    auto* button = new QPushButton(MsgDlgBtnCaption(b), dlg);
    button->setObjectName(MsgDlgBtnCaption(b));
    button->setGeometry(x, top, buttonWidth, buttonHeight);
    int result = MsgDlgBtnResult(b);
    // A button whose result is mrNone is left unconnected, so clicking it does not end the dialog.
    if (result != mrNone) QObject::connect(button, &QPushButton::clicked, dlg, [dlg, result] { dlg->done(result); });
    if (b == defaultButton) {
      button->setDefault(true);
      dlg->DefaultButton = button;
    }
    if (b == cancelButton) dlg->CancelButton = button;
    dlg->Buttons.push_back(button);
    x += buttonWidth + buttonSpacing;
  }

  if (hasEdit) {
    dlg->sEditBox->setFocus();
    dlg->sEditBox->selectAll();
  } else if (dlg->DefaultButton) {
    dlg->DefaultButton->setFocus();
  }

  dlg->move((UtilScreenWidth() - clientWidth) / 2, (UtilScreenHeight() - clientHeight) / 2);
  return dlg;
}

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("OKBottomDlg");
  setWindowTitle("Dialog");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedSize(313, 214);
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Bevel1->setGeometry(8, 8, 297, 161);
  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setGeometry(79, 180, 75, 25);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton("Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setGeometry(159, 180, 75, 25);
  connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // Centred for the size set above; a derived form that changes its size has to move itself again.
  move((UtilScreenWidth() - width()) / 2, (UtilScreenHeight() - height()) / 2);
}

namespace {

class TQtPresenter : public TDialogPresenter {
 public:
  TDialogAnswer Present(const TDialogRequest& request) override {
    TDialogAnswer answer;
    // Set first, so that a request that cannot be shown still returns its own text.
    answer.EditText = request.EditText;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
      answer.ModalResult = ConfirmUnshownAnswer(request.Buttons);  // no screen to show it on
      return answer;
    }
    // The form is freed here even though it may have a parent; it must outlive exec(), as the
    // answer is read from its fields.
    std::unique_ptr<TOKBottomDlg1> dlg(ConfirmBuildDialog(request, QApplication::activeWindow()));
    answer.ModalResult = dlg->exec();
    answer.Remember = dlg->RememberTicked;
    answer.EditText = dlg->TypedText;
    return answer;
  }
};

}  // namespace

std::shared_ptr<TDialogPresenter> ConfirmQtPresenter() { return std::make_shared<TQtPresenter>(); }

}  // namespace drovel
