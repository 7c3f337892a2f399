#pragma once
// The value forms of the exchange package: the export time stamps, the two date forms and the
// rendering of one record value. Everything is cp1252 bytes; nothing here touches a file.
//
//   compactStamp({2026, 12, 31, 9, 5})           == "20261231 09:05"
//   longStamp({2026, 12, 31, 9, 5})              == "31 dec 2026 09:05"
//   dataDate("3 okt 1801", 2026).text            == "18011003"
//   documentationDate("1801").text               == "18010000"   (rejected as a data date)
//   escapeValue("a\\b\r\n\"c\"")                 == "a\\\\b\\n\"\"c\"\""
//   renderDataValue("1a", "        ", "", "", 2026).text == "\" 1a\""   (a blank keeps the spreadsheet off it)
#include <string>
#include <string_view>

namespace vurn {

// A part's name in the documentation's part list: its group title up to the first "(", or up
// to the first blank when the title has no "(": "Dåb (efter 1814)" -> "Dåb", "CEN-1845 Land" ->
// "CEN-1845".
std::string partListName(std::string_view groupTitle);

// The local time an export starts at, as the stamps need it.
struct ExportTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;
    int hour = 0;
    int minute = 0;
};

// "YYYYMMDD HH:MM" (14 characters).
std::string compactStamp(const ExportTime& time);
// The day right-aligned in two, the Danish month, the year and the time: " 3 okt 2026 14:05".
std::string longStamp(const ExportTime& time);

// A converted date, or the reason it could not be converted.
struct DateForm {
    bool converted = true;  // false: text holds the value to write unchanged, and it counts as an error
    std::string text;       // the eight digits, the uncertain date as it stands, or '" "' for a blank date
};

// The date of a record value (type "Dato    "). A date after currentYear is refused.
DateForm dataDate(std::string_view value, int currentYear);
// The date of a documentation value: a year alone is taken, and an unknown month becomes 00.
DateForm documentationDate(std::string_view value);

// The escaping of a record value over its text without leading and trailing blanks (the import
// trims every value it reads, so a blank kept here would make the next export differ):
// "\" doubled, a line break (CR LF, or a lone CR or LF) as "\n", a double quote doubled. The result holds at most 2000 characters and is never cut inside an
// escape pair, so that a reader never takes the next field's first character into an escape.
std::string escapeValue(std::string_view value);
// The same character rules over the whole text (nothing trimmed, nothing cut), with or without
// the doubling of double quotes: the documentation line and its quoted values.
std::string escapeText(std::string_view text, bool doubleQuotes, std::size_t limit = std::string::npos);

// A record value as the data file carries it, by the field's type code and keyword (the cross
// references are rendered by their caller, which knows the linked record). imageRoot is the
// image root folder (trimmed; blank when there is none).
struct RenderedValue {
    std::string text;
    bool dateRejected = false;  // a date that could not be converted: written as it stands
};
RenderedValue renderDataValue(std::string_view value, std::string_view typeCode, std::string_view keyword,
                              std::string_view imageRoot, int currentYear);

// The Danish month abbreviations framed by blanks, as dates are written and matched.
inline constexpr std::string_view kMonthList = " jan feb mar apr maj jun jul aug sep okt nov dec ";

}  // namespace vurn
