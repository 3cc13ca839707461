#pragma once
// The crash-safe copy that every replacement of a bodrel file or one of its
// companions goes through: the content is first copied beside the target as
// "Prewrite <name>" and flushed to disk, and only then given the target's
// name, so that a crash leaves the old file or a complete new copy that the
// next open recovers.
#include <string>

namespace drovel {

// The target's name when the copy is in place, else empty (IOLastResult
// set). A target without a folder goes to the default backup folder (a
// ".csv" name) or the Bodrels folder. The copy keeps the mode of the file it
// replaces, never wider than the source's. With showMessages a missing
// source and a failed copy (with its cause) are reported.
std::string IOBodrelCopyfile(const std::string& source, const std::string& target, bool showMessages);

}  // namespace drovel
