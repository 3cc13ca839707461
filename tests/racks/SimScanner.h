#pragma once
// A keyboard-wedge barcode scanner as the window sees one: each character
// of the code and then Enter arrive as key events a millisecond apart, to
// whatever field has them, also while the previous scan is still worked.
#include <QTest>
#include <QWidget>

#include <string>

namespace drovel::test {

inline void SimScannerType(QWidget* field, const std::string& code) {
  for (const char c : code) QTest::keyClick(field, c, Qt::NoModifier, 1);
  QTest::keyClick(field, Qt::Key_Return, Qt::NoModifier, 1);
}

}  // namespace drovel::test
