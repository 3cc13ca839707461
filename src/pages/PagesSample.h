#pragma once
// The first-run sample bodrel: wines drawn from the shipped guides of four
// countries, stocked, tagged and partly taken out again, so that a new user
// sees a filled collection with a history.
#include <cstdint>
#include <string>

namespace drovel {

// The sample's generator: a 32-bit linear congruential generator.
inline uint32_t IniRandomSeed = 0;
// A number in 0 .. range - 1 (0 for a range of 0).
int IniRandom(int range);
// A number in 1 .. n - 1 (1 for n of 1 or less).
int IniRandomFrom1(int n);

inline const std::string SampleBodrelName = "Sample Bodrel";
// The one wine the sample adds by name; the shipped Australian guide holds
// it.
inline const std::string SampleFixedWinery = "Quellfield Estate";
inline const std::string SampleFixedLabel = "Tallow Block Shiraz";
constexpr int SampleFixedVintage = 2006;
constexpr int SampleFixedDaysAgo = 320;
std::string IniSampleBodrelFile();

// The offer and the building (the slot IniBuildSampleBodrel).
void IniBuildSampleBodrel();
// The four helpers; they work on the state IniBuildSampleBodrel owns.
void IniSampleAddCountryWines(const std::string& country, int count);
// False when the country's guide has no eligible wine.
bool IniSamplePickGuideWine(const std::string& country);
void IniSampleAddWine(const std::string& country, const std::string& winery, const std::string& label, int year,
                      int daysAgo);
void IniSampleStockWine(const std::string& country, int daysAgo);

}  // namespace drovel
