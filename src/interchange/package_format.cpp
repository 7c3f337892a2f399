/*
 * Converts single values into the text an exchange package carries and keeps no state between
 * calls. renderDataValue sends a record value through escapeValue and then, by type code, through
 * dataDate, out bare as a number, or into quotes. dataDate and documentationDate both cut the
 * left-trimmed value to a window of fixed width, let commonDateForm take blank, uncertain and "år
 * " dates first, and then read day, month and year by position. monthOf and longStamp index the
 * same month list, so a change in its spacing affects dates read and stamps written.
 */
#include "interchange/package_format.h"

#include <cstdio>
#include <optional>

#include "core/case_conversion.h"
#include "core/form_definition.h"
#include "core/number_text.h"
#include "core/text.h"

namespace vurn {
namespace {

constexpr std::size_t kDateWindow = 20;       // only the first 20 characters of a date are looked at
constexpr std::string_view kBlankDate = "\" \"";
constexpr std::string_view kYearWord = "\xE5r ";  // "år "

// Pads but does not shorten: 5 becomes "05", while 123 stays "123".
std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string fourDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

// The month of a blank-framed abbreviation (" okt " -> 10), matched in lower case.
std::optional<int> monthOf(std::string_view framed) {
    if (framed.size() != 5) return std::nullopt;
    const std::string wanted = lowcase(std::string(framed));
    // Neighbouring names share a blank, so names start 4 apart while 5 characters are compared: "
    // okt " is found at 36, and 36 / 4 + 1 = 10.
    for (std::size_t at = 0; at + 5 <= kMonthList.size(); at += 4) {
        if (kMonthList.substr(at, 5) == wanted) return static_cast<int>(at / 4) + 1;
    }
    return std::nullopt;
}

bool isUncertain(std::string_view window) {
    return window.find("??") != std::string_view::npos || window.find("!!") != std::string_view::npos;
}

// The forms both kinds of date share: blank, uncertain, "år " and a year.
std::optional<DateForm> commonDateForm(const std::string& window) {
    if (isBlank(window)) return DateForm{true, std::string(kBlankDate)};
    if (isUncertain(window)) return DateForm{true, std::string(trimRight(window))};
    if (startsWith(window, kYearWord)) {
        // Month and day become zeros: "år 1801" gives "18010000".
        return DateForm{true, fixedWidth(trimLeft(window.substr(kYearWord.size())), 4) + "0000"};
    }
    return std::nullopt;
}

// Day 0 is allowed because it stands for a date without a day; a day that could not be read fails.
bool isDay(const std::optional<std::int32_t>& day) { return day && *day >= 0 && *day <= 31; }

}  // namespace

std::string compactStamp(const ExportTime& t) {
    return fourDigits(t.year) + twoDigits(t.month) + twoDigits(t.day) + " " + twoDigits(t.hour) + ":" +
           twoDigits(t.minute);
}

std::string longStamp(const ExportTime& t) {
    // A month outside 1..12 falls back to January, which keeps the index into the month list in
    // range.
    const int month = t.month >= 1 && t.month <= 12 ? t.month : 1;
    std::string day = decimal(t.day);
    if (day.size() < 2) day.insert(0, 1, ' ');
    // The + 1 steps over the blank before the name: month 10 starts at 9 * 4 + 1 = 37, "okt".
    return day + " " + std::string(kMonthList.substr(static_cast<std::size_t>(month - 1) * 4 + 1, 3)) + " " +
           fourDigits(t.year) + " " + twoDigits(t.hour) + ":" + twoDigits(t.minute);
}

DateForm dataDate(std::string_view value, int currentYear) {
    const std::string window = fixedWidth(trimLeft(value), kDateWindow);
    if (std::optional<DateForm> common = commonDateForm(window)) return *common;
    // Built from the whole value, not the window, so a rejected text longer than 20 characters is
    // written back uncut.
    const DateForm rejected{false, std::string(trimRight(value))};
    const std::size_t blank = window.find(' ');
    if (blank == std::string::npos) return rejected;
    // A number in the first two characters decides the layout. "3 okt 1801" has its month framed
    // by the blanks at 1 and 5 and its year at 6.
    std::optional<std::int32_t> day = readInteger(window.substr(0, 2));
    std::optional<int> month;
    std::size_t yearAt = 0;
    if (day) {
        if (blank + 5 > kDateWindow) return rejected;
        month = monthOf(window.substr(blank, 5));
        yearAt = blank + 5;
    } else {
        day = 0;
        // Without a day the missing leading blank is added so that monthOf can match: "okt 1801"
        // is looked up as " okt ", takes its year from 4 and gives "18011000".
        month = monthOf(" " + window.substr(0, 4));
        yearAt = blank + 1;
    }
    // Must come before the year is read, since it ensures that four characters are left in the
    // window. A bare "1801" ends here: 18 is read as the day, but no month follows.
    if (yearAt + 4 > kDateWindow || !month || !isDay(day)) return rejected;
    const std::optional<std::int32_t> year = readInteger(window.substr(yearAt, 4));
    if (!year || *year <= 0 || *year > currentYear) return rejected;
    return DateForm{true, fourDigits(*year) + twoDigits(*month) + twoDigits(*day)};
}

DateForm documentationDate(std::string_view value) {
    const std::string window = fixedWidth(trimLeft(value), kDateWindow);
    if (std::optional<DateForm> common = commonDateForm(window)) return *common;
    const DateForm rejected{false, std::string(trimRight(value))};
    // Tells the layouts apart by where the first character that is neither digit nor blank stands:
    // at 0 in "okt 1801", at 2 in "3 okt 1801", nowhere in "1801".
    const std::size_t firstOther = window.find_first_not_of(" 0123456789");
    if (firstOther == std::string::npos || firstOther <= 1) {
        // Month first, or a year alone: "okt 1801" -> 18011000, "1801" -> 18010000.
        const std::size_t digit = window.find_first_of("123456789");
        if (digit == std::string::npos || digit + 4 > kDateWindow) return rejected;
        // Only the first five characters are matched, so a month written out is unknown: "oktober
        // 1801" is looked up as " okto" and gives "18010000".
        const std::string framed = (" " + window.substr(0, digit)).substr(0, 5);
        return DateForm{true, window.substr(digit, 4) + twoDigits(monthOf(framed).value_or(0)) + "00"};
    }
    const std::optional<std::int32_t> day = readInteger(window.substr(0, 2));
    const std::size_t blank = window.find(' ');
    // The month frame takes five characters from the blank and the year four more, hence blank +
    // 9.
    if (!isDay(day) || blank == std::string::npos || blank + 9 > kDateWindow) return rejected;
    return DateForm{true, window.substr(blank + 5, 4) + twoDigits(monthOf(window.substr(blank, 5)).value_or(0)) +
                              twoDigits(*day)};
}

std::string escapeText(std::string_view text, bool doubleQuotes, std::size_t limit) {
    std::string out;
    char before = '\0';
    for (char c : text) {
        std::string_view unit;
        const char single[1] = {c};
        const bool lineFeedOfPair = c == '\n' && before == '\r';
        // Set before the switch, because the skipped line feed leaves the loop body early and must
        // still count as the previous character.
        before = c;
        switch (c) {
            case '\\': unit = "\\\\"; break;
            case '\r': unit = "\\n"; break;
            case '\n':
                // CR LF is one line break; a bare LF, as values typed before line breaks were
                // stored as CR LF hold it, is a line break of its own.
                if (lineFeedOfPair) continue;
                unit = "\\n";
                break;
            case '"': unit = doubleQuotes ? std::string_view("\"\"") : std::string_view("\""); break;
            default: unit = std::string_view(single, 1); break;
        }
        // A unit goes in whole or ends the text: with 1999 characters out and a limit of 2000, a
        // doubled backslash is left off and nothing after it is taken.
        if (out.size() + unit.size() > limit) break;
        out += unit;
    }
    return out;
}

std::string escapeValue(std::string_view value) { return escapeText(trim(value), true, kValueSize); }

RenderedValue renderDataValue(std::string_view value, std::string_view typeCode, std::string_view keyword,
                              std::string_view imageRoot, int currentYear) {
    std::string text(trimRight(value));
    // A leading double quote marks text whose inner blanks are kept: the mark is dropped and "a
    // b" keeps both blanks. Without it, runs of blanks shrink to one.
    if (startsWith(text, "\"")) {
        text.erase(0, 1);
    } else {
        std::string single;
        for (char c : text) {
            if (c == ' ' && !single.empty() && single.back() == ' ') continue;
            single += c;
        }
        text = single;
    }
    // The root is written as "." and the separator after it is kept, so that the reference
    // reads as a relative path that a reader puts under its own root again:
    //   root "D:\scan\data\", "D:\scan\data\b1\a.jpg"  ->  ".\b1\a.jpg"
    std::string root(trim(imageRoot));
    if (!root.empty() && (root.back() == '\\' || root.back() == '/')) root.pop_back();
    // Compared without regard to case, and before the escaping below, which doubles backslashes
    // and would keep the root from matching.
    if (startsWith(keyword, "AOopslag") && !root.empty() && caps(text.substr(0, root.size())) == caps(root)) {
        text = "." + text.substr(root.size());
    }
    text = escapeValue(text);
    if (fixedWidth(typeCode, 8) == "Dato    ") {
        const DateForm date = dataDate(text, currentYear);
        // Goes out without added quotes; a blank date already brings its own from kBlankDate.
        if (date.converted) return {date.text, false};
        // Written as it stands; a ";" in it would shift every later column, so it is quoted then.
        if (date.text.find(';') != std::string::npos) return {"\"" + date.text + "\"", true};
        return {date.text, true};
    }
    // An empty number becomes one blank, so the column is not left empty.
    if (fixedWidth(typeCode, 8) == "Tal     ") return {text.empty() ? std::string(" ") : text, false};
    // Digits and blanks alone, such as "12 34", get no extra blank; "12-3" and "-5" do.
    const bool looksNumeric = (!text.empty() && text[0] >= '0' && text[0] <= '9' &&
                               text.find_first_not_of("0123456789 ") != std::string::npos) ||
                              startsWith(text, "-");
    return {"\"" + std::string(looksNumeric ? " " : "") + text + "\"", false};
}

std::string partListName(std::string_view groupTitle) {
    const std::string title(trim(groupTitle));
    const std::size_t paren = title.find('(');
    // A title with neither "(" nor a blank is kept whole, since find then gives npos. Trimming
    // first keeps a leading blank from yielding an empty name.
    return std::string(trimRight(title.substr(0, paren != std::string::npos ? paren : title.find(' '))));
}

}  // namespace vurn
