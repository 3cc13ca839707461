#pragma once
// The glyphs of the main window's buttons, drawn here.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace drovel {

// The glyph of that name ("New", "Open", "Barcode"...); an empty picture for
// a name it does not know.
QIcon MainGlyph(const QString& name, int size = 24);
// The program's picture on the Search page when the images folder has none.
QPixmap MainProgramPicture(int size);

}  // namespace drovel
