// The written date form: SHOWDATE for typed dates, IMPORT_DATE for imported ones, DIGITMASK.
#include <gtest/gtest.h>

#include "core/date_forms.h"
#include "support/scripted_prompter.h"

namespace vurn {
namespace {

// Pins the written date form with tables that pair an input with its expected outcome. Typed dates
// go through showDate, which returns text and warning as data; SHOWDATE is tested apart, since it
// puts the warning in a box. Imported dates go through IMPORT_DATE, which reports a validity flag
// and a year instead of a message. The last test joins the two readers by feeding their output
// back in. The current year is passed in by the tests, so no outcome depends on the clock. Danish
// letters are written as single-byte escapes, such as \xE5 for å.
constexpr int kCurrentYear = 2025;

struct TypedDate {
    const char* in;
    // Supplies the year when the text names none; 0 means there is none to supply, so "10 maj"
    // becomes "10 maj 1801" with 1801 but is refused with 0.
    int referenceYear;
    // An accepted day takes two columns, hence the leading blank in " 5 maj 1789". A refused text
    // comes back as typed, except "10 maj 17a9", which comes back empty.
    const char* text;
    // Empty when the date is accepted.
    const char* warning;
};

// Eight digits are read day first: "10051789" is 10, 05, 1789. An unknown month word drops the day
// as well and leaves the year alone, but a short year is still refused first, as "10 xyz 89"
// shows.
TEST(ShowDate, EveryTypedFormAndItsOutcome) {
    const TypedDate cases[] = {
        // six spellings of one date
        {"10.5.1789", 0, "10 maj 1789", ""},
        {"10/05/1789", 0, "10 maj 1789", ""},
        {"10-5-1789", 0, "10 maj 1789", ""},
        {"10 MAJ 1789", 0, "10 maj 1789", ""},
        {"10 maj. 1789", 0, "10 maj 1789", ""},
        {"10051789", 0, "10 maj 1789", ""},
        // the day in one digit, or written against the month
        {"5 maj 1789", 0, " 5 maj 1789", ""},
        {"5/5/1789", 0, " 5 maj 1789", ""},
        {"5maj1789", 0, " 5 maj 1789", ""},
        {"10maj1789", 0, "10 maj 1789", ""},
        // month words: Danish words, foreign words, "aar" and words nobody knows
        {"10 marts 1789", 0, "10 mar 1789", ""},
        {"1 april 1789", 0, " 1 apr 1789", ""},
        {"10 dez 1789", 0, "10 dec 1789", ""},
        {"10 may 1789", 0, "10 maj 1789", ""},
        {"10 oct 1789", 0, "10 okt 1789", ""},
        {"3 fev 1789", 0, " 3 feb 1789", ""},
        {"3 avr 1789", 0, " 3 apr 1789", ""},
        {"3 iun 1789", 0, " 3 jun 1789", ""},
        {"3 iul 1789", 0, " 3 jul 1789", ""},
        {"10 aar 1789", 0, "\xE5r 1789", ""},
        {"10 xyz 1789", 0, "\xE5r 1789", ""},
        // a missing year is the reference year; "-" is the reference year alone
        {"10 maj", 1801, "10 maj 1801", ""},
        {"10 5", 1801, "10 maj 1801", ""},
        {"1005", 1801, "10 maj 1801", ""},
        {"00001005", 1801, "10 maj 1801", ""},
        {"-", 1801, "\xE5r 1801", ""},
        {"-", 0, "-", "Illegal dato: -"},
        {"10 maj", 0, "10 maj", "Illegal dato: 10 maj"},
        // without a day; the program's own forms read back unchanged
        {"0 maj 1789", 0, " maj 1789", ""},
        {"maj 1789", 0, " maj 1789", ""},
        {"maj", 1801, " maj 1801", ""},
        {"\xE5r 1789", 0, "\xE5r 1789", ""},
        {"\xC5R 1789", 0, "\xE5r 1789", ""},
        // impossible days, in every form (February has at most 29 days in any year)
        {"31 feb 1789", 0, "31 feb 1789", "Illegal dato: 31 feb 1789"},
        {"31021789", 0, "31021789", "Illegal dato: 31021789"},
        {"30 feb 1789", 0, "30 feb 1789", "Illegal dato: 30 feb 1789"},
        {"29 feb 1789", 0, "29 feb 1789", ""},
        {"31 apr 1789", 0, "31 apr 1789", "Illegal dato: 31 apr 1789"},
        {"31 nov 1789", 0, "31 nov 1789", "Illegal dato: 31 nov 1789"},
        {"30 nov 1789", 0, "30 nov 1789", ""},
        {"31 dec 1789", 0, "31 dec 1789", ""},
        // years
        {"10 maj 89", 0, "10 maj 89", "\xC5rstallet skal skrives helt ud (med 4 cifre)"},
        {"0 maj 89", 0, "0 maj 89", "\xC5rstallet skal skrives helt ud (med 4 cifre)"},
        {"10 xyz 89", 0, "10 xyz 89", "\xC5rstallet skal skrives helt ud (med 4 cifre)"},
        {"10 maj 2030", 0, "10 maj 2030", "\xC5rstallet ligger i fremtiden !"},
        {"10052030", 0, "10052030", "\xC5rstallet ligger i fremtiden !"},
        {"10 maj 2025", 0, "10 maj 2025", ""},
        {"10 maj 17a9", 0, "", "Skriv datoen som f.eks. 10 maj 1789"},
        // months by number
        {"10 13 1789", 0, "10 13 1789", "Der findes ingen m\xE5ned nr.13"},
        {"10 12 1789", 0, "10 dec 1789", ""},
        // uncertain readings and unreadable texts
        {"?? maj 1789", 0, "?? maj 1789", "Komment\xE9r problemet"},
        {"10 ??? 1789", 0, "10 ??? 1789", "Komment\xE9r problemet"},
        {"1!! maj 1789", 0, "1!! maj 1789", "Komment\xE9r problemet"},
        {"+++", 0, "+++", "Illegal dato: +++"},
        {"12345678901234567890", 0, "12345678901234567890", "Illegal dato: 12345678901234567890"},
        {"10 5 178x", 0, "10 5 178x", "Illegal dato: 10 5 178x"},
        {"00051789", 0, "00051789", "Illegal dato: 00051789"},
    };
    for (const auto& c : cases) {
        const ShownDate shown = showDate(c.in, c.referenceYear, kCurrentYear);
        EXPECT_EQ(shown.text, c.text) << '"' << c.in << '"';
        EXPECT_EQ(shown.warning, c.warning) << '"' << c.in << '"';
    }
}

// A current year of 0 switches off the check for future years: 3000 passes here, while 2030 is
// refused above against 2025.
TEST(ShowDate, BeforeTheCurrentYearIsKnownOnlyFourDigitsAreRequired) {
    // The start-up call writes the log date before CurrentYear is set.
    EXPECT_EQ(showDate("12062025", 0, 0).text, "12 jun 2025");
    // The day is still checked against its month without a current year.
    EXPECT_EQ(showDate("31022025", 0, 0).warning, "Illegal dato: 31022025");
    EXPECT_EQ(showDate("10 maj 3000", 0, 0).text, "10 maj 3000");
    // Five digits are refused, so the year's length is checked from above too.
    EXPECT_EQ(showDate("10 maj 12345", 0, 0).warning, "Illegal dato: 10 maj 12345");
}

// The date and the blanks after it fill the first twenty characters, so "og mere" lies beyond them
// and cannot spoil the reading.
TEST(ShowDate, OnlyTheFirstTwentyCharactersCount) {
    EXPECT_EQ(showDate("10 maj 1789          og mere", 0, kCurrentYear).text, "10 maj 1789");
}

TEST(ShowDate, TheClassicRoutineShowsItsWarning) {
    // Must exist before the calls below, as it collects the boxes they show.
    test::ScriptedPrompter boxes;
    EXPECT_EQ(SHOWDATE("10 maj 89", 0, kCurrentYear), "10 maj 89");
    EXPECT_EQ(SHOWDATE("10.5.1789", 0, kCurrentYear), "10 maj 1789");
    // Two calls but one box: the accepted date shows none. ASSERT stops here on a wrong count,
    // before shown()[0] is indexed.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, BoxKind::Warn);
    EXPECT_EQ(boxes.shown()[0].text, "\xC5rstallet skal skrives helt ud (med 4 cifre)");
}

struct ImportCase {
    const char* in;
    const char* text;
    // Separate from the text: an empty input is valid, while "ukendt" is kept but not valid.
    bool valid;
    // Can be set for a refused date too: "31 feb 1789" still reports 1789. It is 0 for "maj 1789",
    // although that text holds a year.
    int year;
};

// Eight digits are read year first here, the reverse of typed dates: "17890510" is 10 May, and
// "17890231" is refused as 31 February.
TEST(ImportDate, EveryLayoutByItsDigitMask) {
    const ImportCase cases[] = {
        {"1789-05-10", "10 maj 1789", true, 1789},
        {"17890510", "10 maj 1789", true, 1789},
        {"1789.5.10", "10 maj 1789", true, 1789},
        {"10 maj 1789", "10 maj 1789", true, 1789},
        {"10 MAJ 1789", "10 maj 1789", true, 1789},
        {"10.05.1789", "10 maj 1789", true, 1789},
        {"5 5 1789", " 5 maj 1789", true, 1789},
        {"10 dec 2999", "10 dec 2999", true, 2999},  // no check against the current year
        {"0 maj 1789", "maj 1789", false, 1789},
        {"maj 1789", "maj 1789", false, 0},
        {"31 feb 1789", "31 feb 1789", false, 1789},
        {"17890231", "17890231", false, 1789},
        {"1789", "1789", false, 1789},
        {"10 maj 89", "10 maj 89", false, 0},
        {"0 0 1789", "0 0 1789", false, 1789},
        {"10 maj 12345 1789", "10 maj 12345 1789", false, 12345},
        {"", "", true, 0},
        {"   ", "", true, 0},
        {"ukendt", "ukendt", false, 0},  // a word is kept, never blanked
    };
    for (const auto& c : cases) {
        const ImportedDate imported = IMPORT_DATE(c.in);
        EXPECT_EQ(imported.text, c.text) << '"' << c.in << '"';
        EXPECT_EQ(imported.valid, c.valid) << '"' << c.in << '"';
        EXPECT_EQ(imported.year, c.year) << '"' << c.in << '"';
    }
}

// Each digit becomes "d" and any other character a blank, so the length is kept and different
// separators give the same mask.
TEST(DigitMask, MarksEveryDigit) {
    EXPECT_EQ(DIGITMASK("1789-05-10"), "dddd dd dd");
    // The last byte lies above the ASCII range and must come out as a blank like any other
    // non-digit.
    EXPECT_EQ(DIGITMASK("a1 b22\xE6"), " d  dd ");
    EXPECT_EQ(DIGITMASK(""), "");
}

TEST(DateForms, ImportedAndTypedDatesMeetInOneWrittenForm) {
    // The same date typed and imported gives the same text, and that text read again, typed or
    // imported, stays as it is.
    const char* dates[] = {"10 maj 1789", "10.05.1789", "5 5 1789", "1 jan 1000", "29 feb 1800", "31 dec 2025"};
    // The list reaches the edges both readers accept: the year 1000, the last day of the current
    // year, and 29 February in 1800, which was no leap year.
    for (const char* date : dates) {
        const ShownDate typed = showDate(date, 0, kCurrentYear);
        const ImportedDate imported = IMPORT_DATE(date);
        ASSERT_TRUE(typed.warning.empty()) << date;
        ASSERT_TRUE(imported.valid) << date;
        EXPECT_EQ(typed.text, imported.text) << date;
        EXPECT_EQ(showDate(typed.text, 0, kCurrentYear).text, typed.text) << date;
        EXPECT_EQ(IMPORT_DATE(typed.text).text, typed.text) << date;
    }
    // These forms go through showDate alone, because IMPORT_DATE calls "maj 1789" invalid.
    for (const char* ownForm : {" maj 1789", "maj 1789", "\xE5r 1789"}) {
        const ShownDate again = showDate(ownForm, 0, kCurrentYear);
        EXPECT_EQ(again.warning, "") << ownForm;
        // Compared with the first result, not with the input: "maj 1789" gains a leading blank on
        // the first pass and must then stay " maj 1789".
        EXPECT_EQ(showDate(again.text, 0, kCurrentYear).text, again.text) << ownForm;
    }
}

}  // namespace
}  // namespace vurn
