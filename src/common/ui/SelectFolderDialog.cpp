/*
 * Converts the start folder for the platform's dialog and the choice back again; without a
 * QApplication no dialog can open, and the answer is empty, as on cancel.
 */
#include "common/ui/SelectFolderDialog.h"

#include <QApplication>
#include <QFileDialog>

#include "common/SystemPath.h"

namespace drovel {

std::string SelectFolderDialogShow(const std::string& startFolder) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::string();
  QString folder = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Select a folder"),
                                                     PathToSystem(startFolder), QFileDialog::ShowDirsOnly);
  return folder.isEmpty() ? std::string() : PathFromSystemOrRefuse(folder);
}

}  // namespace drovel
