#pragma once
// Whether one wine record passes a filter: the filter's own fields (names,
// type, vintage, stock, value ranges, dates, rack texts), then its
// condition lines ("field,test,value,join"), or, for a filter whose first
// line is "FoodMatch", the varieties that suit a food. Rules, the record
// search, reports and the next and previous match commands decide through
// it.
//
// Texts are compared in the form the record holds them (the list-file
// encoding); condition lines compare upper-cased texts.
#include <QDate>

#include <optional>
#include <string>

#include "common/DrovelTypes.h"

namespace drovel {

// A date as the filters read it: the stored form "15 Dec 2014" at once,
// anything else as StrToDateMultiLang reads it.
QDate FilterDateOf(const std::string& text);

// A number as the filters read it: a plain amount ("12", "-3.50") at once,
// anything else as StrToFloatLenient reads it.
double FilterNumberOf(const std::string& text);

// The fields compared as dates, and those compared as numbers even when a
// text reads as 0.
bool FieldIsDateID(int id);
bool FieldIsNumericID(int id);
// "Tag" (23) and the bottle's rack name, column and row (216..218).
bool FieldIsPerBottleID(int id);

// Upper-case varieties that the food of a food-match filter suits, sorted,
// each once; built by the first food-match test and kept until cleared, so
// a new food must clear it first. The condition lists share it.
inline std::optional<TStrList> FoodMatchVarieties;
void IOBodrelClearFoodMatchCache();

// perBottle allows per-bottle tests even when the filter asks for its
// selected bottle only; clearFoodCache clears FoodMatchVarieties first;
// skipFixed lets the condition lines alone decide. The record is a copy:
// what a per-bottle test selects never reaches the caller.
bool IOBodrelRecordMatchesFilter(const std::string& file, TBodrel record, const TWineFilter& filter, bool perBottle,
                                 bool clearFoodCache, bool skipFixed);
// The same on the caller's record: a bottle that a per-bottle test matched
// becomes its selected bottle, so that the lines after it (and the caller)
// read that bottle.
bool IOBodrelRecordMatchesFilterInPlace(const std::string& file, TBodrel& record, const TWineFilter& filter,
                                        bool perBottle, bool clearFoodCache, bool skipFixed);

// One test by name or one-letter code ("C", "D", "B", "N", "=", "#", "]",
// "[", ">", "<"); the field text comes upper-cased. A value that begins
// with a digit, under a test without "=", ">" or "<", compares numbers.
bool IOBodrelTestCondition(const std::string& test, const std::string& value, const std::string& fieldText);

// The food-match filter: the record's variety is one that the food suits.
bool IOBodrelFoodMatch(const std::string& file, const TBodrel& record, const TWineFilter& filter);
// Food, style and whether alternatives count, as the lines of a food-match
// filter give them (item 1 the key, item 3 the value).
struct TFoodChoice {
  std::string Food, Style;
  bool Alternates = false;
};
TFoodChoice FoodChoiceOfLines(const TStrList& lines);
// Builds FoodMatchVarieties for the choice when it is missing.
const TStrList& FoodMatchVarietiesFor(const TFoodChoice& choice);
// The variety is on the list, or (with alternatives) holds an entry.
bool FoodVarietyMatches(const std::string& upperVariety, const TFoodChoice& choice);

// The per-bottle test of the record search: the record's selected bottle
// against the filter's rack and tag texts, or the condition lines.
bool IOBodrelBottleMatchesFilter(TBodrel record, const TWineFilter& filter);

// The varieties the food tables suggest for a food and style, first
// choices and alternatives, as comma texts (one style's varieties too).
std::string RuleFoodBestVarietals(const std::string& food, const std::string& style);
std::string RuleFoodAlternateVarietals(const std::string& food, const std::string& style);

}  // namespace drovel
