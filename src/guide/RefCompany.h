#pragma once
// Winery matching by company words: the guide's spelling of a winery name
// that differs from it only by a company word (Winery, Estate, Domaine
// ...), by the order or form of such words, or by blanks. Names are in the
// stored form, as the guide's lists hold them.
#include <string>

namespace drovel {

// Proper-cases a winery name; two guide wineries of the USA keep their
// own capitals.
void RefProperCaseWinery(std::string& name);
// The first guide winery made of the name and the company word (or the
// name alone, when exactAllowed); empty when none is known.
std::string RefWineryCompanyTry(const std::string& winery, const std::string& word, bool exactAllowed);
// RefWineryCompanyTry over every company word, the dotted form and the
// pairs of word runs that name the same kind of firm.
std::string RefWineryCompanyScan(const std::string& winery, bool exactAllowed);
// A guide winery close to the name; empty when none.
std::string RefWineryCompanyMatch(const std::string& winery);

}  // namespace drovel
