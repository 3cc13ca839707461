#pragma once
// Fires a control of the main form as the user would: an item is
// triggered, a button clicked, a label clicked. A disabled control is
// enabled first: the routine behind it is what the tests look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>

#include "mainwindow/ui/MainControls.h"
#include "mainwindow/ui/fMAIN.h"

namespace drovel::test {

inline void FireControl(TMainForm& form, const char* control) {
  QObject* o = form.Control(control);
  ASSERT_NE(o, nullptr) << control;
  if (auto* a = qobject_cast<QAction*>(o)) {
    a->setEnabled(true);
    a->trigger();
  } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
    b->setEnabled(true);
    b->click();
  } else if (auto* l = qobject_cast<TClickLabel*>(o)) {
    emit l->Clicked();
  } else {
    FAIL() << control << " cannot be fired";
  }
}

}  // namespace drovel::test
