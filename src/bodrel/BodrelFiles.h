#pragma once
// The names of a bodrel's companion files and backups.
#include <string>

namespace drovel {

// The name of a bodrel file without folder (empty file: the current bodrel,
// BodrelFileName), proper-cased, every ".bxt" removed and ".bxt" appended
// once; empty when nothing is left.
std::string IOBodrelFileWithExt(const std::string& file);
// The name of the file without folder and without its ".bxt", in the
// file's own case: two bodrels whose names differ only in case are two
// files, and the files named after them (backups, local copy, tag list)
// must be two as well.
std::string IOBodrelBaseName(const std::string& file);
// The file's folder, else the current bodrel's, else the Bodrels folder;
// without the final "/".
std::string IOBodrelFolder(const std::string& file);
// The tag-list cache of a bodrel, in the temporary folder: its base name
// and a hash of its full path; empty without a name or a temporary folder.
std::string IOBodrelTagListFileName(const std::string& file);
// "<backup folder>/<prefix><joiner><base name>.csv": the folder is "Backup
// Directory", else the current bodrel's, else the default backup folder,
// and the temporary folder for the prefix "Local_Copy". The folder is
// created; a failure is reported and gives an empty name.
std::string IOBodrelBackupFileName(const std::string& file, const std::string& prefix, const std::string& joiner);
// Copies the file to "Backup of <base name>" in the backup folder before it
// is rewritten; the copy's name, empty when the file does not exist.
std::string IOBodrelBackupOfFile(const std::string& file);

}  // namespace drovel
