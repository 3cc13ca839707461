#pragma once
// Settings: Section "Reference": the user's country and the guide.
// One global per key of "Drovel.ini"; the key table of IniFile.cpp gives
// each its section, spelling, form and default (IniFile.h has the routines).
#include <array>
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

inline std::string UserCountry;                         // "Country": code of the user's country
inline double InflationFactor = 0;                      // "Inflation Factor"
inline double ImproveFactor = 0;                        // "Improve Factor"
inline int IniRunCount = 0;                             // "Run": settings writes so far, up to 30000
inline int MaxWines = 0;                                // "MaxWines"
inline int MaxVintages = 0;                             // "Max Vintages"
// The key under which the shipped "VARIETALNOTES.HXT" is scrambled; the
// guide generator writes it with the default.
constexpr int VarietalNotesKeyDefault = 20190722;

inline int VarietalNotesKey = VarietalNotesKeyDefault;  // "Varietal Notes Key"

}  // namespace drovel
