#pragma once
// The small rules of the package import: the number a package may be imported under, the next
// number tried when that one is taken, the initials of a user, the edition check and the
// translation of register part names. Nothing here touches a file or a window.
//
//   safeTranscriptionNumber("K1845")         == "K1845"
//   safeTranscriptionNumber("..\\x")         == ""         (a number names files: refused)
//   derivedImportNumber("1234")              == "1234a"
//   derivedImportNumber("1234x")             == "1234y"
//   steppedImportNumber("1234a")             == "1234b"
//   userInitials("Anne Marie Hansen Berg")   == "AMH"
//   NOSPACE("12 34 56 78")                   == "12345678"
#include <string>
#include <string_view>
#include <vector>

namespace vurn {

// The longest transcription number.
constexpr std::size_t kTranscriptionNumberSize = 8;

// A transcription number taken from a package, trimmed, when it can name a file: one to eight
// ASCII letters and digits. Anything else (a separator, "..", a blank inside, a Danish letter that
// a file system may spell otherwise) gives "".
std::string safeTranscriptionNumber(std::string_view number);

// The first number tried after the package's own number was refused: "a" appended to a number
// ending in a digit; an eight-character number ending in a digit is given back as it is (it is
// asked about once more before it is stepped); any other number is stepped.
std::string derivedImportNumber(std::string_view number);
// The last character stepped to the next letter or digit (0-9, A-Z, a-z: "x" -> "y", "9" -> "A");
// past "z" the character before it is stepped and the "z" dropped. "" when nothing is left.
std::string steppedImportNumber(std::string_view number);

// The characters of text without its blanks.
std::string NOSPACE(std::string_view text);

// The first letter of each of the first three words of a name, upper-cased by the caller's
// rule: "Anne Marie Hansen Berg" -> "AMH".
std::string userInitials(std::string_view name);

// The outcome of the edition and source check of a package.
struct EditionVerdict {
    bool accepted = true;
    std::string message;  // the refusal, or the warning shown while the import goes on
};

// label2: the documentation's second label ("Tælling" or "Folketælling", "Kirkebog..."); value2 its value (the
// census or register name); period: the "Periode" value ("Ukendt" when the package has none);
// censusYearsOffered: the years of the censuses the program's own form offers, which it always
// takes back. A census it does not offer goes to the census edition of its year, a register by
// its period to VURN_regA (before 1892) or VURN_regB; VURN_reg takes every register.
EditionVerdict editionCheck(std::string_view programName, std::string_view label2, std::string_view value2,
                            std::string_view period, const std::vector<int>& censusYearsOffered);

// The years of the censuses a form offers, from its data groups' titles:
// {"CEN-1801", "CEN-1845", "CEN-1845-Personer", "Dåb"} -> {1801, 1845, 1845}.
std::vector<int> censusYearsOf(const std::vector<std::string>& groupTitles);

// The year a period begins with ("1850-1891" -> 1850), 0 when its first four characters are no year.
int periodYear(std::string_view period);

// One part named by a package's part list, as the import reads it.
struct ImportedPartName {
    std::string token;     // the part's name as the groups' titles are matched
    std::string fileCode;  // the data file's code for a translated register name ("" : the part id)
};

// CHECKIMPORT: the part list cut into tokens (up to and including a ")", else up to a blank),
// the register names of the later editions translated: "Dåb(efter 1891)" -> "Fødsel" (code "de"),
// "Faddere(efter 1891)" -> "Faddere" ("fd"), "Begravelse(efter 1891)" -> "Begravelse" ("be").
// translated tells whether any name was translated; list is the new part list.
struct CheckedParts {
    std::string list;
    bool translated = false;
};
CheckedParts CHECKIMPORT(std::string_view parts, std::vector<ImportedPartName>& names);

}  // namespace vurn
