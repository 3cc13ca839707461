#include "common/ui/SelectFolderDialog.h"

#include <QApplication>
#include <QFileDialog>

#include "common/Text1252.h"

namespace drovel {

std::string SelectFolderDialogShow(const std::string& startFolder) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::string();
  QString folder = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Select a folder"),
                                                     ToQString(startFolder), QFileDialog::ShowDirsOnly);
  return FromQString(folder);
}

}  // namespace drovel
