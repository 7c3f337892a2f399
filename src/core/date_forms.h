#pragma once
// The program's one written form of a date, and the two readers that produce it from the many
// ways the sources write dates.
//
//   "10 maj 1789"   day (two characters, right-aligned), month abbreviation framed by blanks,
//   " 5 maj 1789"   four-digit year; the entry fields show it left-adjusted ("5 maj 1789")
//   " maj 1789"     a date without a day
//   "år 1789"       a year alone
//
// SHOWDATE reads typed text and warns about what it cannot accept; IMPORT_DATE reads imported
// text silently, telling the layout by its digit mask. Both read the program's own forms back
// unchanged, so a date can pass through them any number of times.
#include <string>
#include <string_view>

namespace vurn {

// "??" or "!!" anywhere marks an uncertain reading, which the date, code, sex and period rules
// accept exactly as typed.
bool holdsUncertaintyMarker(std::string_view text);

// A day of the calendar, as the system clock gives it.
struct CalendarDate {
    int year = 0;   // four digits
    int month = 0;  // 1..12
    int day = 0;    // 1..31
};

// The month abbreviation with its framing blanks (" maj " for 5); month 1..12.
std::string_view monthAbbreviation(int month);

// True when day is a possible day of month (1..31; at most 30 in April, June, September and
// November; at most 29 in February, whatever the year).
bool isPossibleDay(int day, int month);

// DIGITMASK: a text of the same length with "d" at every digit and a blank elsewhere.
//   DIGITMASK("1789-05-10") == "dddd dd dd"
std::string DIGITMASK(std::string_view text);
// The mask in a width the caller chooses: characters of the text beyond it are ignored, and
// the mask is blank beyond the text. The import looks for a year as "dddd" in a 40-wide mask:
//   DIGITMASK("1801", 8) == "dddd    "      DIGITMASK("12345", 3) == "ddd"
std::string DIGITMASK(std::string_view text, std::size_t width);

// What SHOWDATE makes of a typed date.
struct ShownDate {
    std::string text;     // the written date, the input unchanged, or blank (unreadable year)
    std::string warning;  // the warning to show; empty when the date was read silently
};

// Reads the first 20 characters of in. referenceYear stands in for a missing year;
// currentYear is CurrentYear, the latest year a date may have (0 before start-up has set it:
// then only the four digits are required).
//
// Accepted: separators "/", ".", "-" and blanks ("10.5.1789", "10/05/1789", "10-5-1789"),
// a month as a number, an abbreviation, a longer Danish word or a foreign word ("10 dez 1789"),
// eight digits in a row (DDMMYYYY, or DDMM with the reference year), a lone "-" (the
// reference year alone), the forms without a day ("0 maj 1789", "maj 1789") and with an
// unknown month word ("10 xyz 1789" gives "år 1789").
// Warned, input kept: "Kommentér problemet" (the input holds "??" or "!!"), "Der findes
// ingen måned nr." + month, "Årstallet skal skrives helt ud (med 4 cifre)", "Årstallet ligger
// i fremtiden !", "Illegal dato: " + input (impossible days such as 31 feb, unreadable forms).
// Warned, blank result: "Skriv datoen som f.eks. 10 maj 1789" (the year cannot be read).
ShownDate showDate(std::string_view in, int referenceYear, int currentYear);

// SHOWDATE: showDate with its warning shown through WARN; returns the text.
std::string SHOWDATE(std::string_view in, int referenceYear, int currentYear);

// What IMPORT_DATE makes of an imported date.
struct ImportedDate {
    std::string text;   // the written date; the month and year ("maj 1789") when only the day
                        // is missing; otherwise the input unchanged (blank for a blank input)
    bool valid = false; // a whole date was read (or the input was blank)
    int year = 0;       // the year read, 0 when none was
};

// IMPORT_DATE: reads the first 20 characters of an imported value by its digit mask:
// "dddddddd" (YYYYMMDD), "dddd ..." (year, month, day: "1789-05-10"), or " dddd " somewhere
// (day, month word, year: "10 maj 1789"; or day, month, year: "10.05.1789"). There is no check
// against the current year, and no message.
ImportedDate IMPORT_DATE(std::string_view in);

}  // namespace vurn
