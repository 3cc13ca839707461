#pragma once
// File names cross to the file system here and only here. The program holds
// a path as Windows-1252 text like every other text; on disk a name is in
// the system's encoding (UTF-8), as every other program of the desktop
// writes it. Every open, stat, rename, delete, lock and folder listing takes
// its name from PathToSystem, and every name read from the system (a file
// dialog, the command line, a folder listing) comes back through
// PathFromSystem.
#include <QString>

#include <string>

namespace drovel {

// The path as the system names it, for Qt's file classes...
QString PathToSystem(const std::string& path);
// ...and as the bytes the system calls take.
std::string PathToSystemBytes(const std::string& path);

// A name from the system as the program holds it; false, with path empty,
// when a character of it has no place in Windows-1252 (such a file could
// never be named again).
bool PathFromSystem(const QString& name, std::string& path);
bool PathFromSystemBytes(const std::string& bytes, std::string& path);
// As PathFromSystem, for a name the user chose: one that cannot be held is
// refused with a message that says why, and gives an empty path.
std::string PathFromSystemOrRefuse(const QString& name);
// The message of that refusal.
std::string PathRefusalText(const QString& name);

// The path with links and "." and ".." resolved: of the file itself when
// it exists, else of its folder (when that exists) with the name appended.
std::string PathCanonical(const std::string& path);
// Two names of one file ("is this the same file" never compares texts).
bool PathSameFile(const std::string& a, const std::string& b);

// Earlier builds wrote names with non-ASCII letters as raw 1252 bytes: a
// file that exists only under that spelling is renamed to its proper name.
// True when the file now exists under its proper name.
bool PathAdoptRawName(const std::string& path);

}  // namespace drovel
