#pragma once
// Minimal forms of text routines that the text layer provides in full; this
// file goes once that layer is in place.
#include <string>

namespace drovel {

// The list-file escapes undone: "&#<digits>" becomes the byte (the number
// modulo 256), a following ";" is dropped, and "\\" becomes "\".
std::string StrDecodeLine(const std::string& text);

// The text without the part from the first start text through the end of
// the first end text after it (case-sensitive); unchanged when either is
// missing.
std::string StrCutSection(const std::string& text, const std::string& startText, const std::string& endText);

}  // namespace drovel
