/*
 * Works out the number a package is imported under, judges whether a program edition may take it,
 * and translates its list of register parts. The functions keep no state: each answers from its
 * arguments, and only CHECKIMPORT also fills a vector of the caller's. derivedImportNumber hands a
 * number that does not end in a digit to steppedImportNumber. editionCheck reads a census year
 * with the same helper as censusYearsOf, so the offered years and the package's year can be
 * compared directly.
 */
#include "interchange/package_import_rules.h"

#include <algorithm>

#include "core/text.h"

namespace vurn {
namespace {

// Fixed ASCII ranges, unlike std::isalnum, do not depend on the locale, and a Latin-1 letter such
// as \xE6 fails them.
bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The next letter or digit after c in the order 0-9, A-Z, a-z; '\0' after "z".
char nextNumberCharacter(char c) {
    // In ASCII other signs stand between the three ranges, so their ends are bridged by hand;
    // inside a range the next code is the next character.
    if (c == '9') return 'A';
    if (c == 'Z') return 'a';
    if (c == 'z') return '\0';
    return static_cast<char>(c + 1);
}

// The year a text gives from its first digit on (a number ends at a blank or a comma); 0: none.
int yearFromFirstDigit(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && !isDigit(text[at])) ++at;
    int year = 0;
    // Any character that is no digit ends the number: "CEN-1845-Personer" gives 1845. Six digits
    // at most are read, so year stays below 1000000 and cannot overflow.
    for (int digits = 0; at < text.size() && isDigit(text[at]) && digits < 6; ++at, ++digits) {
        year = year * 10 + (text[at] - '0');
    }
    return year;
}

constexpr std::string_view kCensus = "T\xE6lling";
constexpr std::string_view kCensusLong = "Folket\xE6lling";
constexpr std::string_view kRegister = "Kirkebog";
constexpr std::string_view kRegisterPartsBefore = "Dele";

}  // namespace

std::string safeTranscriptionNumber(std::string_view number) {
    const std::string_view trimmed = trim(number);
    if (trimmed.empty() || trimmed.size() > kTranscriptionNumberSize) return "";
    for (char c : trimmed) {
        if (!isAsciiAlnum(c)) return "";
    }
    return std::string(trimmed);
}

std::string derivedImportNumber(std::string_view number) {
    const std::string own(trim(number));
    if (own.empty() || !isDigit(own.back())) return steppedImportNumber(own);
    return own.size() < kTranscriptionNumberSize ? own + "a" : own;
}

std::string steppedImportNumber(std::string_view number) {
    std::string next(trim(number));
    // Each pass either returns or drops one character, so the loop ends and the result is never
    // longer than the number: "12z" loses its "z" and becomes "13", while "zz" is used up and
    // gives "".
    while (!next.empty()) {
        const char stepped = nextNumberCharacter(next.back());
        if (stepped != '\0') {
            next.back() = stepped;
            return next;
        }
        next.pop_back();
    }
    return "";
}

std::string NOSPACE(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ') out += c;
    }
    return out;
}

std::string userInitials(std::string_view name) {
    std::string initials;
    bool inWord = false;
    for (char c : name) {
        // Only a blank ends a word, so "Anne-Marie Berg" gives "AB"; letters keep their case here.
        if (c == ' ') {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            if (initials.size() < 3) initials += c;
        }
    }
    return initials;
}

int periodYear(std::string_view period) {
    const std::string_view first = trimLeft(period).substr(0, 4);
    // Fewer than four characters are no year, and "Ukendt" fails at its first letter; both give 0,
    // which editionCheck treats as a year before 1892.
    if (first.size() < 4) return 0;
    int year = 0;
    for (char c : first) {
        if (!isDigit(c)) return 0;
        year = year * 10 + (c - '0');
    }
    return year;
}

EditionVerdict editionCheck(std::string_view programName, std::string_view label2, std::string_view value2,
                            std::string_view period, const std::vector<int>& censusYearsOffered) {
    const std::string program(trim(programName));
    const std::string label(trim(label2));
    const std::string value(trim(value2));
    const std::string periodText(trim(period));
    // The shipped census definition names its second documentation column "Folketælling".
    const bool census = label == kCensus || label == kCensusLong;
    // Register packages of earlier versions named their second column after the parts ("Dele").
    const bool churchRegister = startsWith(label, kRegister) || label == kRegisterPartsBefore;
    const int censusYear = yearFromFirstDigit(value);
    const int registerYear = periodYear(period);
    auto refuse = [](std::string message) { return EditionVerdict{false, std::move(message)}; };
    const std::string censusTo = "Folket\xE6llingen " + value + " skal importes af programmet ";
    if (startsWith(program, "VURN_reg")) {
        if (census) return refuse(censusTo + (censusYear < 1900 ? "VURN_cenA" : "VURN_cenB"));
        if (!churchRegister) return refuse("Forkert kildetype: " + label);
        // The register edition without a boundary year of its own: the others send it the
        // registers before 1892, and it takes every register its own users make.
        if (program == "VURN_reg") return {};
        if (program == "VURN_regA") {
            if (registerYear < 1892) return {};
            return refuse("Kirkebogen for " + periodText + " skal importes af programmet VURN_regB");
        }
        if (program == "VURN_regB") {
            if (registerYear >= 1892) return {};
            return refuse("Kirkebogen for " + periodText + " skal importes af programmet VURN_reg");
        }
        return refuse("Import - ukendt Kirkebogs programtype " + program);
    }
    if (startsWith(program, "VURN_cen")) {
        if (churchRegister) {
            // The register's own period chooses between the two register programs.
            return refuse("Kirkebogen " + value + " skal importes af programmet " +
                          (registerYear >= 1892 ? "VURN_regB" : "VURN_reg"));
        }
        if (!census) return refuse("Forkert kildetype: " + label);
        // A census the edition's own form offers is one its users make: it always comes home.
        if (std::find(censusYearsOffered.begin(), censusYearsOffered.end(), censusYear) != censusYearsOffered.end()) return {};
        // A year the form does not offer is judged by the boundary. 1900 itself passes in both
        // editions, while VURN_cenA sends 1901 on to VURN_cenB.
        if (program == "VURN_cenA") {
            if (censusYear <= 1900) return {};
            return refuse(censusTo + "VURN_cenB");
        }
        if (program == "VURN_cenB") {
            if (censusYear >= 1900) return {};
            return refuse(censusTo + "VURN_cenA");
        }
        return refuse("Import - ukendt Kirkebogs programtype " + program);
    }
    // A program of neither family is accepted with a warning, so a caller must go by accepted and
    // not by whether message is empty.
    return EditionVerdict{true, "Importcheck ny programtype " + program};
}

std::vector<int> censusYearsOf(const std::vector<std::string>& groupTitles) {
    std::vector<int> years;
    for (const std::string& title : groupTitles) {
        if (startsWith(trimLeft(title), "CEN")) years.push_back(yearFromFirstDigit(title));
    }
    return years;
}

CheckedParts CHECKIMPORT(std::string_view parts, std::vector<ImportedPartName>& names) {
    struct Translation {
        std::string_view from;
        std::string_view to;
        std::string_view code;
    };
    // The literals are split after \xE5 and \xF8 because the b or d that follows is a hex digit
    // and would be read as part of the escape.
    static constexpr Translation kTranslations[] = {
        {"D\xE5" "b(efter 1891)", "F\xF8" "dsel", "de"},
        {"Faddere(efter 1891)", "Faddere", "fd"},
        // The burial part has a data file of its own; it never shares the godparents' file.
        {"Begravelse(efter 1891)", "Begravelse", "be"},
    };
    CheckedParts checked;
    names.clear();
    std::string_view rest = trim(parts);
    while (!rest.empty()) {
        // The closing parenthesis is sought before a blank because the register names hold a blank
        // themselves: cut at the blank, "Faddere(efter 1891)" would become "Faddere(efter" and
        // match no translation.
        const std::size_t paren = rest.find(')');
        const std::size_t end = paren != std::string_view::npos ? paren + 1 : std::min(rest.find(' '), rest.size());
        // The stored name is cut to 30 bytes, but rest moves on by the whole of end, so the cut
        // tail does not turn up as a further part.
        ImportedPartName name{std::string(rest.substr(0, std::min<std::size_t>(end, 30))), ""};
        rest = trimLeft(rest.substr(end));
        for (const Translation& t : kTranslations) {
            if (name.token != t.from) continue;
            name.token = std::string(t.to);
            name.fileCode = std::string(t.code);
            checked.translated = true;
        }
        if (!checked.list.empty()) checked.list += ' ';
        checked.list += name.token;
        names.push_back(name);
    }
    // Only the joined text is limited to 200 bytes; names keeps every part.
    checked.list = checked.list.substr(0, 200);
    return checked;
}

}  // namespace vurn
