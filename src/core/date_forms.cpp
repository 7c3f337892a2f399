#include "core/date_forms.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/case_conversion.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/text.h"

namespace vurn {

bool holdsUncertaintyMarker(std::string_view text) {
    return text.find("??") != std::string_view::npos || text.find("!!") != std::string_view::npos;
}

namespace {

// Both readers look at the first 20 characters of their input.
constexpr std::size_t kDateWidth = 20;

constexpr std::array<std::string_view, 12> kAbbreviations = {
    " jan ", " feb ", " mar ", " apr ", " maj ", " jun ", " jul ", " aug ", " sep ", " okt ", " nov ", " dec "};

// Month words besides the abbreviations: foreign spellings met in the sources, "aar" (a year
// without a month) and "???" (an unreadable month).
struct MonthWord {
    std::string_view letters;
    int month;
};
constexpr std::array<MonthWord, 9> kOtherMonthWords = {{
    {"may", 5}, {"oct", 10}, {"dez", 12}, {"fev", 2}, {"avr", 4}, {"iun", 6}, {"iul", 7}, {"aar", 0}, {"???", -1}}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A lower-case letter of cp1252 (a-z and the Latin-1 letters à..þ).
bool isLowerLetter(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7);
}

std::string rightAligned(int n, std::size_t width) {
    std::string digits = decimal(n);
    if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
    return digits;
}

// A year every written form can hold in its four digits: 1000..9999, and not after
// currentYear once that is known.
bool isWritableYear(int year, int currentYear) {
    const int latest = currentYear > 0 ? std::min(currentYear, 9999) : 9999;
    return year > 999 && year <= latest;
}

// The month a month word names: its first two characters read as a number, else its first
// three letters looked up among the abbreviations and then among the other month words; 0 when
// nothing matches. "5" -> 5, "maj" -> 5, "marts" -> 3, "dez" -> 12, "xyz" -> 0, "???" -> -1.
int monthOfWord(std::string_view word) {
    if (const auto number = readInteger(word.substr(0, 2))) return *number;
    const std::string letters = fixedWidth(word, 3);
    for (std::size_t k = 0; k < kAbbreviations.size(); ++k) {
        if (kAbbreviations[k].substr(1, 3) == letters) return static_cast<int>(k) + 1;
    }
    for (const MonthWord& other : kOtherMonthWords) {
        if (other.letters == letters) return other.month;
    }
    return 0;
}

struct DateReading {
    int day = 0;
    int month = 0;
    int year = 0;
    bool readable = true;  // every read succeeded
};

// Where the day of a typed date ends (1-based): the first character that is neither a blank
// nor a digit, when one stands within the first nine; else the first blank; 0 when there is
// no blank at all.
std::size_t dayEnd(std::string_view w) {
    for (std::size_t i = 0; i < 9 && i < w.size(); ++i) {
        if (w[i] != ' ' && !isDigit(w[i])) return i + 1;
    }
    const std::size_t blank = w.find(' ');
    return blank == std::string_view::npos ? 0 : blank + 1;
}

// Eight characters in a row with no blank: DDMMYYYY, or DDMM (with leading zeros) in the
// reference year.
DateReading readEightDigits(std::string_view w, int referenceYear) {
    DateReading date;
    const auto v = readInteger(w.substr(0, 8));
    if (v && *v >= 0 && *v <= 9999) {
        date.day = *v / 100;
        date.month = *v % 100;
        date.year = referenceYear;
    } else if (v && *v >= 1000000 && *v <= 99999999) {
        date.day = *v / 1000000;
        date.month = *v / 10000 % 100;
        date.year = *v % 10000;
    } else {
        date.readable = false;
    }
    return date;
}

// The day at the front of w, and what follows it, left-adjusted. A text that begins with a
// letter has no day ("maj 1789", "år 1789"). Nothing when the front cannot be read as a day.
std::optional<std::string_view> readDay(std::string_view w, std::size_t end, int& day) {
    if (end == 2) {
        day = readInteger(w.substr(0, 1)).value_or(0);
        return trimLeft(w.substr(1));
    }
    const auto two = readInteger(w.substr(0, 2));
    if (!two) {
        if (end != 1 || !isLowerLetter(w[0])) return std::nullopt;
        day = 0;
        return w;
    }
    if (*two > 31 && end >= 3) {
        day = *readInteger(w.substr(0, 1));
        return trimLeft(w.substr(1));
    }
    day = *two;
    return trimLeft(w.substr(2));
}

// The month word at the front of rest (up to the first digit, or to the first blank when no
// digit follows or one stands in the first two places), its first five characters; rest then holds what
// follows it, left-adjusted.
std::string takeMonthWord(std::string_view& rest) {
    std::size_t stop = rest.find_first_of("0123456789");
    if (stop == std::string_view::npos || stop < 2) stop = std::min(rest.find(' '), rest.size());
    const std::string word(rest.substr(0, std::min<std::size_t>(stop, 5)));
    rest = trimLeft(rest.substr(stop));
    return word;
}

// The judgement of a reading: the written date, or the form without a day, the year alone,
// or the input with the warning that says what is wrong.
ShownDate judgeDate(const DateReading& date, const std::string& input, int currentYear) {
    const bool yearOk = isWritableYear(date.year, currentYear);
    const bool monthOk = date.month >= 1 && date.month <= 12;
    if (date.readable && monthOk && isPossibleDay(date.day, date.month) && yearOk) {
        return {rightAligned(date.day, 2) + std::string(monthAbbreviation(date.month)) + decimal(date.year), ""};
    }
    if (holdsUncertaintyMarker(input)) return {input, "Komment\xE9r problemet"};
    const std::string illegal = "Illegal dato: " + input;
    if (!date.readable) return {input, illegal};
    if (date.month > 12) return {input, "Der findes ingen m\xE5ned nr." + decimal(date.month)};
    if (monthOk && date.day == 0 && yearOk) {
        return {std::string(monthAbbreviation(date.month)) + decimal(date.year), ""};
    }
    if (date.month == 0 && yearOk) return {"\xE5r " + decimal(date.year), ""};
    if (date.year >= 1 && date.year <= 999) return {input, "\xC5rstallet skal skrives helt ud (med 4 cifre)"};
    if (currentYear > 0 && date.year > currentYear) return {input, "\xC5rstallet ligger i fremtiden !"};
    return {input, illegal};
}

}  // namespace

std::string_view monthAbbreviation(int month) {
    return month >= 1 && month <= 12 ? kAbbreviations[static_cast<std::size_t>(month - 1)] : std::string_view();
}

bool isPossibleDay(int day, int month) {
    if (day < 1) return false;
    if (month == 2) return day <= 29;
    if (month == 4 || month == 6 || month == 9 || month == 11) return day <= 30;
    return day <= 31;
}

std::string DIGITMASK(std::string_view text) { return DIGITMASK(text, text.size()); }

std::string DIGITMASK(std::string_view text, std::size_t width) {
    std::string mask(width, ' ');
    for (std::size_t i = 0; i < std::min(text.size(), width); ++i) {
        if (isDigit(text[i])) mask[i] = 'd';
    }
    return mask;
}

ShownDate showDate(std::string_view in, int referenceYear, int currentYear) {
    const std::string input(trimRight(in.substr(0, kDateWidth)));
    std::string w = lowcase(fixedWidth(input, kDateWidth));
    std::replace(w.begin(), w.end(), '/', ' ');
    std::replace(w.begin(), w.end(), '.', ' ');
    if (w[0] == '-') {
        w.assign(kDateWidth, ' ');  // "-": the reference year alone
    } else {
        std::replace(w.begin(), w.end(), '-', ' ');
    }

    DateReading date;
    const std::size_t end = dayEnd(w);
    if (end > 8) {
        date = readEightDigits(w, referenceYear);
    } else if (end == 0) {
        date.readable = false;
    } else if (auto rest = readDay(w, end, date.day)) {
        const std::string monthWord = takeMonthWord(*rest);
        if (isBlank(*rest)) {
            date.year = referenceYear;
        } else if (const auto year = readInteger(rest->substr(0, 5))) {
            date.year = *year;
        } else {
            return {"", "Skriv datoen som f.eks. 10 maj 1789"};
        }
        date.month = monthOfWord(monthWord);
    } else {
        date.readable = false;
    }
    return judgeDate(date, input, currentYear);
}

std::string SHOWDATE(std::string_view in, int referenceYear, int currentYear) {
    ShownDate shown = showDate(in, referenceYear, currentYear);
    if (!shown.warning.empty()) WARN(shown.warning);
    return shown.text;
}

ImportedDate IMPORT_DATE(std::string_view in) {
    const std::string input(trimRight(in.substr(0, kDateWidth)));
    const std::string w = lowcase(fixedWidth(input, kDateWidth));
    const std::string mask = DIGITMASK(w);
    std::string digits = w;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (mask[i] != 'd') digits[i] = ' ';
    }

    DateReading date;
    // Numbers read in free form, in the order given; a missing one fails the reading and
    // leaves the rest 0.
    const auto readInOrder = [&](std::initializer_list<int*> targets) {
        const std::vector<std::int32_t> numbers = readIntegerList(digits);
        std::size_t i = 0;
        for (int* target : targets) {
            if (i < numbers.size()) *target = numbers[i++];
        }
        date.readable = numbers.size() >= targets.size();
    };
    if (startsWith(mask, "dddddddd ")) {
        date.year = *readInteger(std::string_view(digits).substr(0, 4));
        date.month = *readInteger(std::string_view(digits).substr(4, 2));
        date.day = *readInteger(std::string_view(digits).substr(6, 2));
    } else if (startsWith(mask, "dddd ")) {
        readInOrder({&date.year, &date.month, &date.day});
    } else if (mask.find(" dddd ") != std::string::npos) {
        for (int k = 1; k <= 12 && date.month == 0; ++k) {
            if (w.find(monthAbbreviation(k)) != std::string::npos) date.month = k;
        }
        if (date.month != 0) {
            readInOrder({&date.day, &date.year});
        } else {
            readInOrder({&date.day, &date.month, &date.year});
        }
    } else if (isBlank(input)) {
        return {"", true, 0};
    } else {
        return {input, false, 0};  // no date layout: kept as it came (words such as "ukendt" too)
    }

    const bool monthOk = date.month >= 1 && date.month <= 12;
    const bool yearOk = isWritableYear(date.year, 0);
    if (date.readable && monthOk && yearOk && isPossibleDay(date.day, date.month)) {
        return {rightAligned(date.day, 2) + std::string(monthAbbreviation(date.month)) + decimal(date.year), true,
                date.year};
    }
    if (date.day == 0 && monthOk && yearOk) {
        return {std::string(monthAbbreviation(date.month).substr(1, 3)) + rightAligned(date.year, 5), false,
                date.year};
    }
    return {input, false, date.year};
}

}  // namespace vurn
