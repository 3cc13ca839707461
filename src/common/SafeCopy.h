#pragma once
// The crash-safe copy that every replacement of a bodrel file or one of its
// companions goes through: the content is first copied beside the target as
// "Prewrite <name>" and flushed to disk, and only then given the target's
// name, so that a crash leaves the old file or a complete new copy that the
// next open recovers.
#include <string>

namespace drovel {

// The target's name when the copy is in place, else empty. A target without
// a folder goes to the default backup folder (a ".csv" name) or the Bodrels
// folder. With showMessages a missing source is reported.
std::string IOBodrelCopyfile(const std::string& source, const std::string& target, bool showMessages);

// ---- A bodrel's companion files and backups

// The name of a bodrel file without folder (empty file: the current bodrel,
// BodrelFileName), proper-cased, every ".bxt" removed and ".bxt" appended
// once; empty when nothing is left.
std::string IOBodrelFileWithExt(const std::string& file);
// The same without the extension.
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
