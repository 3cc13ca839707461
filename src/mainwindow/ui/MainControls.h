#pragma once
// Small controls of the main window: the look-up edit, the spin button pair,
// the date picker with its tick box, the combo box that reports its drop-down
// and close-up, a label that can be clicked, and the speed button whose
// caption may run over several lines.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QCheckBox;
class QDateEdit;

namespace drovel {

// An edit that offers the entries of its look-up list as the user types.
class TLookupEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TLookupEdit(QWidget* parent = nullptr);
  void SetLookupItems(const QStringList& items);
  QStringList LookupItems() const;
};

// The up and down arrows beside a number box.
class TSpinButton : public QWidget {
  Q_OBJECT
 public:
  explicit TSpinButton(QWidget* parent = nullptr);
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }
 signals:
  void UpClick();
  void DownClick();

 private:
  QToolButton* up_;
  QToolButton* down_;
};

// A date with a tick box: unticked, the field holds no date.
class TDatePicker : public QWidget {
  Q_OBJECT
 public:
  explicit TDatePicker(QWidget* parent = nullptr);
  bool Checked() const;
  void SetChecked(bool checked);
  QDate Date() const;
  void SetDate(const QDate& date);
  QCheckBox* CheckBox() const { return check_; }
  QDateEdit* DateEdit() const { return edit_; }
 signals:
  void Changed();
  void Entered();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCheckBox* check_;
  QDateEdit* edit_;
  bool focusInside_ = false;
};

// A combo box that tells when its list drops down and closes up, and
// tells what was typed from the completion it proposes.
class TMainCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit TMainCombo(QWidget* parent = nullptr);
  void showPopup() override;
  void hidePopup() override;
  std::function<void()> OnDropDown;
  std::function<void()> OnCloseUp;
  // The text as typed: a completion still proposed (the selected rest that
  // the last key brought) is not part of it until Tab, Enter, a pick or
  // leaving the box accepts it.
  QString TypedText() const;

 signals:
  void ProposalAccepted();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void KeepShownCase(const QString& shown);
  bool popupOpen_ = false;
  QString proposal_;
};

// A label that reports a click of the left mouse button.
class TClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void Clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A speed button whose caption may hold a wrap character that shows as a
// line break.
class TSpeedButtonMultiline : public QToolButton {
  Q_OBJECT
 public:
  explicit TSpeedButtonMultiline(QWidget* parent = nullptr);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  char WordWrapChar() const { return wordWrapChar_; }
  void SetWordWrapChar(char c);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplyText();
  QString caption_;
  char wordWrapChar_ = 0;
  bool wordWrap_ = false;
};

}  // namespace drovel
