#pragma once
// Small text helpers of the guide's name matching: names are compared and
// rewritten in the stored form (entities for bytes outside 32..127).
#include <initializer_list>
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

// Runs of blanks made single, until none is left.
std::string RefSingleBlanks(std::string text);
// The stored form of a name that may already be in it: bytes below 32 and
// from 128 up become entities, everything else (backslashes and entities
// included) stays, so that a stored name passes unchanged.
std::string RefStored(const std::string& text);
// True when the text holds any of the parts, ignoring case.
bool RefHoldsAny(const std::string& text, std::initializer_list<const char*> parts);
// The first line of the list equal to the text ignoring case; -1 when none.
int RefLineOf(const TStrList& list, const std::string& text);

}  // namespace drovel
