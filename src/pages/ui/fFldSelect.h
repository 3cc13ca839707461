#pragma once
// The small modal dialog through which a field is chosen (for an option
// place, a report column, a tag layout...), which also serves as a free
// text prompt and as a notes editor.
#include <QDialog>

#include <functional>
#include <string>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace drovel {

class TDlgFieldSelect : public QDialog {
  Q_OBJECT
 public:
  explicit TDlgFieldSelect(QWidget* parent = nullptr);
  QFrame* Bevel1;
  QComboBox* sFldFields;
  QLineEdit* sFldText;
  QTextEdit* FieldNotesDetails;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* ButtonClear;
  // Shows the dialog modally (or through the test hook); true for OK.
  bool Run();
};

// Tests (and screenshots) answer the dialog here instead of showing it
// modally: the hook sees the filled dialog and gives OK (true) or Cancel.
inline std::function<bool(TDlgFieldSelect& dialog)> FldSelectExecHook;

std::string FldSelectPickFromList(const std::string& current, const std::string& csv, const std::string& caption,
                                  bool cancelVisible);
std::string FldSelectPickFieldOrText(const std::string& current, const std::string& list, const std::string& caption,
                                     bool cancelVisible);
std::string FldSelectPickField(const std::string& current, const std::string& list, const std::string& caption);
std::string FldSelectEditNotes(const std::string& text, const std::string& caption);
void FldSelectClearNotes(TDlgFieldSelect& dialog);

}  // namespace drovel
