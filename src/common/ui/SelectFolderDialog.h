#pragma once
// The platform's folder-selection dialog, which may make a new folder.
#include <string>

namespace drovel {

// The chosen folder (without a final "/"), or empty on cancel.
std::string SelectFolderDialogShow(const std::string& startFolder);

}  // namespace drovel
