#pragma once
// Stored texts are single-byte Windows-1252, held in std::string exactly as
// the files hold them. These two helpers are the only crossing to QString.
#include <QString>
#include <string>

namespace drovel {

QString ToQString(const std::string& bytes);
// Characters outside Windows-1252 become "?", never a multi-byte sequence.
std::string FromQString(const QString& text);

}  // namespace drovel
