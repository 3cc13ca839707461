#pragma once
// The settings file: the read and write passes over "Drovel.ini", its key
// table, the default groups and the passwords. The settings themselves are
// globals, one per key, declared by topic so that a file includes only the
// ones it reads: SettingsProgram.h, SettingsWindow.h, SettingsPrinting.h,
// SettingsRacks.h (section "Program"), SettingsBodrel.h and
// SettingsReference.h. Flags are the texts "Y" and "N" (an empty text counts
// as not set); lists are string lists kept as one comma line. Every key's
// section, spelling, form and default stand in the key table of
// IniFile.cpp; a setting holds its default once IniInitRegVariables has run,
// which the start-up does before it reads the file. Lists that the
// field-name catalogue fills (the grid columns, column widths, option slots
// and user-field captions) are declared in FieldNames.h.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/CommonTypes.h"

namespace drovel {

// ---- The settings file

// Set while a pass runs; a nested pass does nothing.
inline bool IniPassRunning = false;

// One key of a pass: the text to keep for the setting (see the .cpp).
std::string IniReadWriteKey(const std::string& section, const std::string& key, const std::string& value);
// A non-empty read path reads every setting from it; otherwise every setting
// is written to the write path.
void IniReadWriteIniFile(const std::string& readPath, const std::string& writePath);

// How a key's value stands in the file. Texts are stored trimmed; the
// Y/N, letter, integer and number texts are texts that the program reads
// in those forms.
enum class TIniForm : uint8_t {
  Fixed,  // the program's own text (name, version), written whatever was read
  Text,
  Path,   // a text; "\" in it reads as "/"
  YesNo,
  Letters,
  IntegerText,
  NumberText,
  Integer,
  Number,  // two decimals with "."
  Colour,  // decimal, 0x00BBGGRR
  List,    // one comma line
  PathList,
  PrintLetters,  // 32 letters Y or N of the print option flags
  CheckedPassword,
  ServerPassword,
};

// One key of the settings file, its value when the file does not hold it
// (before the rules that a pass applies after reading it) as the file
// would hold it.
struct TIniKey {
  std::string Section;
  std::string Key;
  TIniForm Form = TIniForm::Text;
  std::string Default;
};
// Every key of a pass, in its order; keys read twice are listed twice.
std::vector<TIniKey> IniKeys();

// The default groups.
void IniInitRegVariables();
void IniResetDefaults();
void IniProgramDefaults();
void IniValuationDefaults();
void IniPrinterDefaults();
void IniPrinterMarginDefaults();
void IniPrinterCustomDefaults();
void IniBackupDefaults();
void IniSettingsBlockReset();
// The places, font, footer and logo of the report header.
void IniReportHeaderDefaults();

// Keeps alike colour settings apart and makes the highlight shades. Running
// it again changes nothing.
void IniAdjustColors();
// A colour cut to its low 24 bits.
void IniAdjustColorOne(int& color);
void IniSetIfEmpty(std::string& variable, const std::string& defaultText);

// ---- Passwords

// The stored form of passwords that are sent to a server: the text (two
// passwords joined as a comma line) repeated four times and scrambled.
std::string IniPasswordsJoin(const std::string& first, const std::string& second);
std::string IniPasswordToStored(const std::string& first, const std::string& second);
std::string IniPasswordFromStored(const std::string& stored);

// Passwords that are only checked are kept as a salted PBKDF2 hash in
// hexadecimal digits. Case and everything but letters and digits are
// ignored, as the password boxes do; an empty password gives an empty hash.
std::string IniPasswordHash(const std::string& password);
bool IniPasswordIsHash(const std::string& stored);
// True when the entry is the password behind the hash; an empty hash
// matches only an empty entry.
bool IniPasswordMatches(const std::string& hash, const std::string& entered);
// What of a password counts: its letters and digits, upper-cased.
std::string IniPasswordKey(const std::string& password);
// A typed password must hold a letter or a digit: one of signs alone would
// hash to nothing and silently become no password. An empty entry (no
// password) is acceptable.
bool IniPasswordAcceptable(const std::string& typed);
inline const std::string IniPasswordRefusal =
    "A password needs at least one letter or digit; signs alone are not taken.\r\n\r\n"
    "The password was not changed.";

// The text of the settings file with every key whose name holds
// "password", in any section, written empty: the only form in which the
// settings may leave their file (a bodrel's or a backup's "Config"
// section, a crash report).
std::string IniSettingsTextWithoutPasswords();
bool IniIsPasswordKey(const std::string& section, const std::string& key);
// Writes that text to a private file of its own (the temporary folder,
// mode 0600) for a report to attach; its name, empty when it could not be
// written.
std::string IniWritePasswordFreeCopy();

// Builds the first-run sample bodrel when "Create Sample Bodrel" is "Y" and
// finishes the first run after installation.
void IniCreateSampleBodrel();
// The settings once the sample was offered, whatever the answer: no second
// offer, no news page, and grids that fit their columns.
void IniSampleOfferMade();

}  // namespace drovel
