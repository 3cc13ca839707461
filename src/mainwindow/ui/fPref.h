#pragma once
// The options dialog ("Options"): twelve pages of controls named as the
// logic's image names them. The form copies the image into its widgets
// and back around every handler, which forwards to its DoPref routine.
#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <string>

class QTabWidget;
class QWidget;
class QLabel;
class QGridLayout;

namespace drovel {

class TPrefDialog : public QDialog {
 public:
  explicit TPrefDialog(QWidget* parent = nullptr);
  // The image into the widgets, and back.
  void Push();
  void Pull();
  QTabWidget* Pages = nullptr;
  std::map<std::string, QWidget*> Controls;
  // Reads a logo scaled to the panel; false when it does not decode.
  bool ShowLogo(const std::string& file);

  void done(int result) override;

 private:
  // A handler: the widgets into the image, the routine, the image back.
  void Forward(const std::function<void()>& routine);
  QWidget* Add(QGridLayout* grid, int row, int column, const std::string& kind, const std::string& name,
               const std::string& caption, const std::function<void()>& handler = {});
  void BuildPages();
  bool pushing_ = false;
};

// Fills PrefView: the dialog made, shown modally and freed.
void PrefInstallView();

}  // namespace drovel
