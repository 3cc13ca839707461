#pragma once
// The dialog family's presenter on the desktop.
#include <memory>

#include "DoConfirm.h"

namespace drovel {

std::shared_ptr<TDialogPresenter> ConfirmQtPresenter();

}  // namespace drovel
