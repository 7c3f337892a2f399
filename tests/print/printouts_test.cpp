// The list, text, documentation and record printouts on a recording device: what is printed,
// on which page, and that long values and long records reach the paper whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "core/text.h"
#include "print/documentation_printout.h"
#include "print/list_printouts.h"
#include "print/print_options.h"
#include "print/record_printout.h"
#include "recording_device.h"
#include "support/scripted_prompter.h"

namespace vurn::test {
namespace {

// At 300 units per inch one centimetre is 300 / 2.54, or 118 units, so on the default page the
// text area runs from 118 to 2480 - 118 = 2362 across.
constexpr std::array<double, 4> kOneCm{1.0, 1.0, 1.0, 1.0};
// Size 10 gives a line height of 50 units at 300 units per inch. The page heights chosen in the
// tests and the 50 in expectAllWithinMargins depend on it.
const PrintFont kFont{"Serif", "10"};

class Printout : public ::testing::Test {
protected:
    // A failed assertion here leaves open() but not the test that called it. The device writes to
    // log through a reference, which is why log is declared before page and so outlives it.
    void open(DeviceGeometry g = {300, 300, 2480, 3508}) { ASSERT_TRUE(startPrint(page, recordingDevice(log, g), kOneCm)); }
    // Texts come back in the order they were drawn, not by position, so expected lists must follow
    // the drawing order: title, then path if there is one, page number, lines.
    std::vector<std::string> textsOnPage(int n) const {
        std::vector<std::string> texts;
        for (const DrawnText& d : log.drawn) {
            if (d.page == n) texts.push_back(d.text);
        }
        return texts;
    }
    // Compares whole drawn texts. A value that was wrapped, or joined with another on one line,
    // does not count as itself, and several tests use this to tell the two layouts apart.
    int count(const std::string& text) const {
        return static_cast<int>(std::count_if(log.drawn.begin(), log.drawn.end(), [&](const DrawnText& d) { return d.text == text; }));
    }
    // Nothing drawn outside the printable area, below the bottom margin included.
    void expectAllWithinMargins() const {
        for (const DrawnText& d : log.drawn) {
            EXPECT_GE(d.y, page.top) << d.text;
            // 50 is the line height of the base font and 10, below, the recording device's width
            // of a character. With another font or resolution these sums would no longer measure
            // the text.
            EXPECT_LE(d.y + 50, page.bottom) << d.text;
            EXPECT_LE(d.x + 10 * static_cast<int>(d.text.size()), page.right) << d.text;
        }
    }

    ScriptedPrompter boxes;
    DeviceLog log;
    PrintPage page;
};

TEST_F(Printout, AListPrintsItsEntriesUnderAHeaderWithThePageNumber) {
    // 500 less two margins of 118 leaves 264 units, which is five lines of 50.
    open({300, 300, 2480, 500});  // room for the header, an empty line and 3 entries a page
    // The first entry is the title and goes into the header; the rest are the lines. The empty
    // entry draws nothing but still uses up a line, so page 1 holds "linje 1", a gap and "linje
    // 3", and "linje 4" moves to page 2.
    printListEntries(page, {"Logfil", "linje 1", "", "linje 3", "linje 4"}, kFont);
    EXPECT_EQ(textsOnPage(1), (std::vector<std::string>{"Logfil", "side 1", "linje 1", "linje 3"}));
    EXPECT_EQ(textsOnPage(2), (std::vector<std::string>{"Logfil", "side 2", "linje 4"}));
    EXPECT_EQ(page.pagesDone, 2);
    EXPECT_EQ(log.documentName, "Logfil");
    EXPECT_TRUE(log.ended);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Printout, AListWithOnlyItsTitlePrintsOneEmptyPage) {
    open();
    printListEntries(page, {"Logfil"}, kFont);
    // The page count becomes 1 when the document starts, so a job without lines still yields a
    // sheet, here without even a header.
    EXPECT_EQ(log.pages, 1);
    EXPECT_TRUE(log.drawn.empty());
}

TEST_F(Printout, AnEntryWiderThanThePageGoesOnOnTheNextLine) {
    // 600 - 2 * 118 leaves 364 units, or 36 characters a line.
    open({300, 300, 600, 3508});
    const std::string entry = "ord " + std::string(100, 'x') + " slut";
    printListEntries(page, {"Logfil", entry}, kFont);
    std::string printed;
    for (const DrawnText& d : log.drawn) {
        if (d.text != "Logfil" && d.text != "side 1") printed += d.text;
    }
    // The blank at which the first line breaks is dropped, hence "ord" without one. The run of x
    // has no blank and is cut at the full width into 36, 36 and 28; " slut" still fits behind the
    // last piece (33 characters) and keeps its blank.
    EXPECT_EQ(printed, "ord" + std::string(100, 'x') + " slut");
    expectAllWithinMargins();
}

// The first two cases differ in the length of the text before the form feed on its own line; that
// text is expected on neither page. In the third, a leading empty line draws nothing and opens no
// second page.
TEST_F(Printout, AFormFeedStartsANewPageWithWhatFollowsItAndNothingIsPrintedTwice) {
    const struct {
        std::string text;
        std::vector<std::string> page1, page2;
    } cases[] = {
        {"a\r\nx\fy\r\nz", {"Liste", "K1", "side 1", "a"}, {"Liste", "K1", "side 2", "y", "z"}},
        {"a\r\nxx\fy\r\nz", {"Liste", "K1", "side 1", "a"}, {"Liste", "K1", "side 2", "y", "z"}},
        {"\r\nb", {"Liste", "K1", "side 1", "b"}, {}},
    };
    for (const auto& c : cases) {
        // Both are reset for each case: the log would otherwise still hold the texts of the case
        // before, and the page its position and page count.
        log = {};
        page = {};
        open();
        printTextLines(page, "Liste", "K1", c.text, kFont);
        EXPECT_EQ(textsOnPage(1), c.page1);
        EXPECT_EQ(textsOnPage(2), c.page2);
    }
}

// The header of a text printout (a database's path between the title and the page number) on
// every page: the path centred, moved clear of its neighbours, on a line of its own under them,
// or wrapped over two such lines, as its length asks; never drawn over another text, always whole,
// and above the page's first line of text. The room between the neighbours is 201 characters
// (118 + 130 + 20 to 2362 - 60 - 20), a whole line 224.
TEST_F(Printout, ATextPrintoutsHeaderDrawsNoTextOverAnotherAndKeepsALongPathWhole) {
    const struct {
        std::size_t length;
        // At 10 units a character, 20 fits centred. 198 would start at 1240 - 990 = 250 if
        // centred, before the free room begins at 268, so it is moved. 210 exceeds the 201 of the
        // room but not the 224 of a line, and 300 needs 224 + 76.
        int linesUnder;  // the lines the path takes under the header line (0: on it)
    } cases[] = {{20, 0}, {198, 0}, {210, 1}, {300, 2}};
    std::string text;
    // Eight lines are more than fit under the header on one page of this height, so the header is
    // checked on a following page too.
    for (int k = 1; k <= 8; ++k) text += "linje " + std::to_string(k) + "\r\n";
    for (const auto& c : cases) {
        log = {};
        page = {};
        open({300, 300, 2480, 700});  // up to 8 lines a page
        const std::string path = "/" + std::string(c.length - 1, 'd');
        printTextLines(page, "VURN Database", path, text, kFont);
        ASSERT_GE(log.pages, 2) << c.length;
        for (int p = 1; p <= log.pages; ++p) {
            std::vector<DrawnText> drawn;
            for (const DrawnText& d : log.drawn) {
                if (d.page == p) drawn.push_back(d);
            }
            // Title, path and page number are the least a page can show. Stopping here also keeps
            // front() below from being called on an empty list.
            ASSERT_GE(drawn.size(), 3u) << c.length << " page " << p;
            // The title is drawn first on each page, so its height serves as the reference for
            // what is on the header line and what is under it.
            const int headerY = drawn.front().y;
            EXPECT_EQ(drawn.front().text, "VURN Database") << c.length;
            std::string pieces;
            int onHeaderLine = 0;
            int under = 0;
            int lastPieceY = headerY;
            for (const DrawnText& d : drawn) {
                // Pieces of the path are known by their first character: the first begins with the
                // slash, a continuation with d. No other text in this printout begins with either.
                if (d.text.front() == '/' || d.text.front() == 'd') {
                    pieces += d.text;
                    (d.y == headerY ? onHeaderLine : under) += 1;
                    lastPieceY = d.y;
                } else if (d.text.starts_with("linje")) {
                    // This relies on the path being drawn before the lines of text: lastPieceY
                    // then holds the lowest piece, or the header line itself when the path has
                    // none under it.
                    EXPECT_GT(d.y, lastPieceY) << c.length << " " << d.text;
                } else {
                    EXPECT_EQ(d.y, headerY) << c.length << " " << d.text;
                }
            }
            // Joining the pieces must give back the path exactly, so a wrap may neither drop a
            // character nor add a hyphen.
            EXPECT_EQ(pieces, path) << c.length << " page " << p;
            EXPECT_EQ(onHeaderLine, c.linesUnder == 0 ? 1 : 0) << c.length;
            EXPECT_EQ(under, c.linesUnder) << c.length;
            EXPECT_EQ(count("side " + std::to_string(p)), 1) << c.length;
            // the texts of one line, left to right, each ending before the next begins
            std::vector<DrawnText> line;
            std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(line), [&](const DrawnText& d) { return d.y == headerY; });
            std::ranges::sort(line, {}, &DrawnText::x);
            // Once sorted by x, it is enough to compare neighbours. The comparison is strict, so
            // two texts that merely touch fail as well.
            for (std::size_t i = 1; i < line.size(); ++i) {
                EXPECT_LT(line[i - 1].x + 10 * static_cast<int>(line[i - 1].text.size()), line[i].x)
                    << c.length << ": \"" << line[i - 1].text.substr(0, 20) << "\" runs into \"" << line[i].text.substr(0, 20) << "\"";
            }
        }
        expectAllWithinMargins();
    }
}

TEST(RegisterParts, TheGroupsWithRecordsFromTheSecondOnAreJoinedWithOgBeforeTheLast) {
    const std::vector<std::string> titles{"Hoved", "A 1801", "B (drenge) 1834", "X 1840", "C 1845"};
    // The first group never counts, whatever its number of records, and X is left out for having
    // none. The year at the end of a title is dropped, while the bracketed part of "B (drenge)
    // 1834" stays.
    EXPECT_EQ(registerPartsText(titles, {1, 4, 2, 0, 7}), "A, B (drenge) og C");
    EXPECT_EQ(registerPartsText(titles, {1, 4, 0, 0, 0}), "A");
    // With no later group holding records the result is empty, and with a single one, as above,
    // there is no "og".
    EXPECT_EQ(registerPartsText(titles, {1, 0, 0, 0, 0}), "");
}

class DocumentationPrintoutTest : public Printout {
protected:
    DocumentationPrintout doc() {
        DocumentationPrintout d;
        d.formTitle = "Folket\xE6lling";
        d.documentName = "VURN_cenA";
        // Padded with blanks to eight characters; the tests expect "K1234:" on paper, so the
        // blanks must be trimmed before printing.
        d.transcriptionNumber = "K1234   ";
        d.parish = "Ribe";
        d.groupTitles = {"Hovedvinduet", "CEN-1801"};
        d.recordCounts = {1, 3};
        // The order matches the values lookupUser returns: id, name, address.
        d.userFields = {{"Bruger-id", "UserID", ""}, {"Navn", "Navn", ""}, {"Adresse", "", ""}};
        // The id is matched with its padding, so the printout has to hand over the stored value
        // untrimmed; "AMB" alone would be unknown.
        d.lookupUser = [](const std::string& id) -> std::optional<std::vector<std::string>> {
            if (id == "AMB   ") return std::vector<std::string>{"AMB", "Anna Berg", "Torvet 1"};
            return std::nullopt;
        };
        return d;
    }
};

TEST_F(DocumentationPrintoutTest, AShortWhatSharesTheLineWithWhereALongOneGetsItsOwn) {
    // The two lengths straddle the limit. The first part is 12 characters and the separator 3, so
    // 23 makes a line of 38 and is joined, while 24 would make 39 and is split.
    for (const int length : {23, 24}) {
        log = {};
        page = {};
        open();
        DocumentationPrintout d = doc();
        d.skema = std::string(static_cast<std::size_t>(length), 's');
        printDocumentation(page, d, kFont);
        const std::string where = "K1234:  Ribe";
        if (length == 23) {
            EXPECT_EQ(count(where + " - " + d.skema), 1);
        } else {
            // Since count() matches whole texts, finding the first part on its own proves nothing
            // was appended to it.
            EXPECT_EQ(count(where), 1);
            EXPECT_EQ(count(d.skema), 1);
        }
    }
}

TEST_F(DocumentationPrintoutTest, UsersAreExpandedAndAnUnknownIdIsNamedUkendt) {
    open();
    DocumentationPrintout d = doc();
    // The last field has no value of its own. What is printed for it is worked out from
    // recordCounts, 1 + 3 = 4.
    d.fields = {{"Indtaster", "UserID", "AMB   "}, {"Korrektur", "CorrID", "ZZZ   "}, {"Antal poster", "Poster", ""}};
    printDocumentation(page, d, kFont);
    EXPECT_EQ(count("Anna Berg"), 1);
    EXPECT_EQ(count("Torvet 1"), 1);
    EXPECT_EQ(count("Ukendt (Importeret)"), 1);
    EXPECT_EQ(count("Indtaster:"), 1);
    EXPECT_EQ(count("4"), 1);  // the records of every group
}

TEST_F(DocumentationPrintoutTest, ALongRemarkIsPrintedWholeOverAsManyPagesAsItNeeds) {
    open({300, 300, 2480, 900});
    DocumentationPrintout d = doc();
    std::string remark;
    for (int i = 1; i <= 300; ++i) remark += "ord" + std::to_string(i) + " ";
    d.fields = {{"Kildebem\xE6rkninger", fixedWidth("Kildebem", 50), remark + "\r\nsidste afsnit"},
                {"Arkivsignatur", "Arkivsignatur", "A-1"}};
    printDocumentation(page, d, kFont);
    EXPECT_GT(log.pages, 1);
    std::string printed;
    // The blank added after each text lets the last word of a line be found too. A word cut in two
    // would get a blank inside and be missed, so the search also proves that words stay whole.
    for (const DrawnText& d2 : log.drawn) printed += d2.text + " ";
    for (int i = 1; i <= 300; ++i) EXPECT_NE(printed.find("ord" + std::to_string(i) + " "), std::string::npos) << i;
    EXPECT_EQ(count("sidste afsnit"), 1);
    EXPECT_EQ(count("A-1"), 1);
    expectAllWithinMargins();
}

// A line break stored as CR LF, or as a bare LF by values typed before, or a lone CR, ends a
// paragraph: the words on either side are never printed on one line.
TEST_F(DocumentationPrintoutTest, EveryFormOfLineBreakStartsANewLine) {
    open();
    DocumentationPrintout d = doc();
    // One value holds all three forms of line break, so each must be recognised next to the
    // others.
    d.fields = {{"Kildebem\xE6rkninger", fixedWidth("Kildebem", 50), "alfa slut.\r\nbeta start\ngamma\rdelta"}};
    printDocumentation(page, d, kFont);
    std::vector<int> lines;
    for (const char* text : {"alfa slut.", "beta start", "gamma", "delta"}) {
        const auto drawn = std::find_if(log.drawn.begin(), log.drawn.end(), [&](const DrawnText& t) { return t.text == text; });
        ASSERT_NE(drawn, log.drawn.end()) << text;
        lines.push_back(drawn->y);
    }
    // Sorted and without equal neighbours means strictly increasing: each piece lies on a lower
    // line than the one before.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()) && std::adjacent_find(lines.begin(), lines.end()) == lines.end());
}

// A group in memory for the record printout.
class GroupSource : public RecordSource {
public:
    std::vector<std::vector<std::string>> records;
    // May be shorter than records; a record without an entry here has no linked records.
    std::vector<int> linkedCounts;
    std::vector<std::vector<std::string>> linked;

    // Records are numbered from 1. A number outside the range returns false and leaves values and
    // linkedCount as they were.
    bool record(int n, std::vector<std::string>& values, int& linkedCount) override {
        if (n < 1 || n > static_cast<int>(records.size())) return false;
        values = records[static_cast<std::size_t>(n - 1)];
        linkedCount = n <= static_cast<int>(linkedCounts.size()) ? linkedCounts[static_cast<std::size_t>(n - 1)] : 0;
        return true;
    }
    // Same numbering and same failure as record(): number 2 is linked[1], and numbers beyond the
    // end return false.
    bool linkedRecord(int n, std::vector<std::string>& values) override {
        if (n < 1 || n > static_cast<int>(linked.size())) return false;
        values = linked[static_cast<std::size_t>(n - 1)];
        return true;
    }
    int linkedRecordCount() override { return static_cast<int>(linked.size()); }
};

class RecordPrintoutTest : public Printout {
protected:
    // Each row of source.records must give its values in the order of these fields: Sted, the
    // father's name and age, the mother's name, the remark. Sted is the remembered block; the
    // father and mother fields print under a heading taken from their label.
    RecordPrintout printout(int first, int last) {
        RecordPrintout p;
        p.formTitle = "Folket\xE6lling";
        p.transcriptionNumber = "K1234";
        p.parish = "Ribe";
        p.hundred = "Gjerrild";
        p.county = "Randers";
        p.groupTitle = "Personer 1801";
        p.fields = {{"Sted", "Huskes", false, true},
                    {"Far:Navn", "Abc", false, true},
                    {"Far:Alder", "", false, true},
                    {"Mor:Navn", "Abc", false, true},
                    {"Bem\xE6rkninger", "Bem", false, false}};
        p.first = first;
        p.last = last;
        return p;
    }
    GroupSource source;
};

TEST_F(RecordPrintoutTest, TheDocumentNameNamesTranscriptionGroupAndRange) {
    RecordPrintout p = printout(3, 7);
    EXPECT_EQ(recordDocumentName(p), "K1234_Personer_nr.3-7");
    // With first equal to last the name carries one number instead of a range.
    p.first = p.last = 5;
    p.groupTitle = "Viede (1814)/gamle";
    // The slash and what follows it are left out of the name, as is the year in "Personer 1801"
    // above. A year in brackets stays.
    EXPECT_EQ(recordDocumentName(p), "K1234_Viede (1814)_nr.5");
}

TEST_F(RecordPrintoutTest, AnUnchangedRememberedBlockIsLeftOutAndAChangedOneBringsTheHeadingRunBack) {
    open();
    // Record 2 differs from record 1 in the mother alone, so block and father are left out. Record
    // 3 has the same father again but a new Sted, which brings him back.
    source.records = {{"Ribe", "Hans", "40", "Maren", ""}, {"Ribe", "Hans", "40", "Karen", ""}, {"Tarm", "Hans", "40", "Ane", ""}};
    printRecords(page, printout(1, 3), source, kFont);
    // The header also contains this word, but inside a longer text, so it is not counted.
    EXPECT_EQ(count("Ribe"), 1);
    EXPECT_EQ(count("Tarm"), 1);
    EXPECT_EQ(count("Hans"), 2);  // records 1 and 3: the block changed, so the run is printed again
    EXPECT_EQ(count("Far"), 2);
    EXPECT_EQ(count("Maren"), 1);
    EXPECT_EQ(count("Karen"), 1);
    EXPECT_EQ(count("Ane"), 1);
    EXPECT_EQ(count("K1234:  Ribe, Gjerrild, Randers - Personer"), 1);
    EXPECT_EQ(count("- side 1 -"), 1);
    EXPECT_EQ(log.pages, 1);
}

TEST_F(RecordPrintoutTest, TheRememberedBlockIsTwoPointsLargerAlsoBehindAnAutomaticFirstField) {
    open();
    RecordPrintout p = printout(1, 1);
    // The literal is split because a hex escape takes in every hex digit after it; the b and e
    // that follow would otherwise become part of the character code. The new first field moves all
    // values of the record one place on.
    p.fields.insert(p.fields.begin(), {"L\xF8" "benr.", "Auto", false, true});
    source.records = {{"1", "Ribe", "Hans", "40", "Maren", ""}};
    printRecords(page, p, source, kFont);
    const auto sted = std::find_if(log.drawn.begin(), log.drawn.end(), [](const DrawnText& d) { return d.text == "Sted:"; });
    ASSERT_NE(sted, log.drawn.end());
    // 12.01 * 300 / 72 is 50.04, hence 50. The base size of 10 would give about 42, so the two
    // sizes cannot be confused.
    EXPECT_EQ(sted->font.characterHeight, 50);  // 12.01 points at 300 units per inch
}

TEST_F(RecordPrintoutTest, OnANewPageTheRememberedBlockIsPrintedAgain) {
    open({300, 300, 2480, 760});  // room for one record a page
    // Both records have the same Sted. On one page the second would leave it out, so the second
    // "Ribe" comes from the page change.
    source.records = {{"Ribe", "Hans", "40", "Maren", ""}, {"Ribe", "Hans", "40", "Karen", ""}};
    printRecords(page, printout(1, 2), source, kFont);
    EXPECT_EQ(log.pages, 2);
    EXPECT_EQ(count("Ribe"), 2);
    EXPECT_EQ(count("- side 1 -"), 1);
    EXPECT_EQ(count("- side 2 -"), 1);
    expectAllWithinMargins();
}

TEST_F(RecordPrintoutTest, LongValuesWithAndWithoutBlanksArePrintedWholeAcrossLinesAndPages) {
    // 1400 - 2 * 118 leaves 1164 units, or 116 characters, so the unbroken value of 300 cannot fit
    // on one line.
    open({300, 300, 1400, 1100});
    std::string words;
    for (int i = 1; i <= 200; ++i) words += "ord" + std::to_string(i) + " ";
    const std::string unbroken(300, 'x');
    source.records = {{"Ribe", "Hans", "40", unbroken, words}};
    printRecords(page, printout(1, 1), source, kFont);
    std::string printed;
    // Joined without a separator, so that pieces cut at a line end meet again.
    for (const DrawnText& d : log.drawn) printed += d.text;
    EXPECT_NE(printed.find(unbroken.substr(0, 50)), std::string::npos);
    // No other text of this printout contains an x, so a total of 300 means nothing was lost or
    // printed twice at a cut.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), 'x'), 300);
    std::string spaced;
    // Here blanks are set around each text, so a word divided between two lines would not be
    // found.
    for (const DrawnText& d : log.drawn) spaced += " " + d.text + " ";
    for (int i = 1; i <= 200; ++i) EXPECT_NE(spaced.find("ord" + std::to_string(i) + " "), std::string::npos) << i;
    EXPECT_GT(log.pages, 1);
    expectAllWithinMargins();
}

TEST_F(RecordPrintoutTest, ALineBreakInAValueStartsANewLineAndTheNextFieldItsOwn) {
    open();
    RecordPrintout p = printout(1, 1);
    p.fields.push_back({"Stilling", "", false, true});
    // The remark mixes CR LF and a bare LF and ends with two line breaks, which must not push the
    // next field down.
    source.records = {{"Ribe", "Hans", "40", "Maren", "alfa slut.\r\nbeta start\ngamma\r\n\r\n", "Husmand"}};
    printRecords(page, p, source, kFont);
    std::vector<const DrawnText*> drawn;
    for (const char* text : {"alfa slut.", "beta start", "gamma", "Stilling:"}) {
        const auto at = std::find_if(log.drawn.begin(), log.drawn.end(), [&](const DrawnText& t) { return t.text == text; });
        ASSERT_NE(at, log.drawn.end()) << text;
        // These pointers into log.drawn stay valid because nothing more is drawn after
        // printRecords.
        drawn.push_back(&*at);
    }
    // Exactly one line height each time: no empty line between the pieces, and "Stilling:"
    // directly under "gamma" despite the line breaks at the end of the value.
    for (std::size_t k = 1; k < drawn.size(); ++k) EXPECT_EQ(drawn[k]->y - drawn[k - 1]->y, page.lineHeight) << drawn[k]->text;
    // Continuation lines line up with each other. The first piece is not compared, since it
    // follows the label.
    EXPECT_EQ(drawn[1]->x, drawn[2]->x);
    for (const DrawnText& t : log.drawn) EXPECT_EQ(t.text.find_first_of("\r\n"), std::string::npos) << t.text;
}

TEST_F(RecordPrintoutTest, LinkedRecordsThatDoNotExistAreLeftOut) {
    open();
    RecordPrintout p = printout(1, 2);
    p.fields.push_back({"F\xF8rste person", "X+ref", false, true});
    p.linkedFields = {{"Navn", "Abc", false, true}, {"Alder", "", false, true}};
    // The last value is the number of the first linked record. Record 1 starts at 2 and asks for
    // five, of which 2 and 3 exist; record 2 has no number there and prints none.
    source.records = {{"Ribe", "Hans", "40", "Maren", "", "2"}, {"Tarm", "Hans", "40", "Ane", "", "abc"}};
    source.linkedCounts = {5, 1};
    source.linked = {{"Peder", "3"}, {"Jens", "12"}, {"Sidsel", "8"}};
    printRecords(page, p, source, kFont);
    EXPECT_EQ(count("Peder"), 0);
    EXPECT_EQ(count("Jens"), 1);
    EXPECT_EQ(count("Sidsel"), 1);
    // Sted differs between the two records, so the father is printed for both. That gives two
    // fathers and two mothers beside the two linked names.
    EXPECT_EQ(count("Navn:"), 2 + 4);  // two linked records; father and mother of both records
}

// A4 at 360 units per inch, margins 2/1/0.7/1 cm, 10 points: a line height is 6/5 of its
// font's character height, so the band every drawn text fills can be told from its font.
class RecordPagesTest : public RecordPrintoutTest {
protected:
    static constexpr std::array<double, 4> kA4Margins{2.0, 1.0, 0.7, 1.0};

    // Records 1..count, each with the same remembered block and heading run, its own mother
    // "M<n>" and a remark of words ending in "slut<n>".
    void printWithRemarks(const std::vector<int>& remarkWords) {
        log = {};
        page = {};
        source = {};
        ASSERT_TRUE(startPrint(page, recordingDevice(log, {360, 360, 2976, 4209}), kA4Margins));
        for (std::size_t r = 0; r < remarkWords.size(); ++r) {
            std::string remark;
            for (int w = 0; w < remarkWords[r]; ++w) remark += "ord ";
            source.records.push_back({"Ribe", "Hans", "40", "M" + std::to_string(r + 1), remark + "slut" + std::to_string(r + 1)});
        }
        printRecords(page, printout(1, static_cast<int>(remarkWords.size())), source, kFont);
    }
    // The words drawn: every text split at its blanks, with its page.
    std::vector<std::pair<int, std::string>> words() const {
        std::vector<std::pair<int, std::string>> all;
        for (const DrawnText& d : log.drawn) {
            for (std::size_t from = 0; from < d.text.size();) {
                // The last word has no blank after it; find then returns npos, and the minimum
                // turns that into the end of the text.
                const std::size_t blank = std::min(d.text.find(' ', from), d.text.size());
                // Runs of blanks, as in "K1234:  Ribe", would otherwise yield empty words.
                if (blank > from) all.emplace_back(d.page, d.text.substr(from, blank - from));
                from = blank + 1;
            }
        }
        return all;
    }
    // The pages the word is drawn on, in order.
    std::vector<int> pagesOf(const std::string& word) const {
        // A page is listed once for each time the word is drawn on it, so the size of the result
        // is the number of occurrences.
        std::vector<int> pages;
        for (const auto& [p, w] : words()) {
            if (w == word) pages.push_back(p);
        }
        return pages;
    }
    // Gives 0 both for a word that is not there and for one drawn more than once, so a nonzero
    // result also proves that it was printed exactly once.
    int pageOf(const std::string& word) const {
        const std::vector<int> pages = pagesOf(word);
        return pages.size() == 1 ? pages.front() : 0;
    }
    // Integer arithmetic: 10 points at 360 units per inch are 50 units high, and 50 * 6 / 5 makes
    // a line of 60.
    static int lineHeight(const DrawnText& d) { return d.font.characterHeight * 6 / 5; }

    // Every page ends with its number on the foot line, and no other text reaches into the
    // band of that line.
    void expectFootBandsClear() const {
        for (int p = 1; p <= log.pages; ++p) {
            const std::string foot = "- side " + std::to_string(p) + " -";
            const auto footLine = std::find_if(log.drawn.begin(), log.drawn.end(), [&](const DrawnText& d) { return d.page == p && d.text == foot; });
            ASSERT_NE(footLine, log.drawn.end()) << foot;
            // The foot line has to end exactly on the bottom margin, not merely above it.
            EXPECT_EQ(footLine->y + lineHeight(*footLine), page.bottom) << foot;
            for (const DrawnText& d : log.drawn) {
                // The foot line is excluded by its address, so a second text with the same words
                // would still be checked.
                if (d.page == p && &d != &*footLine) {
                    EXPECT_LE(d.y + lineHeight(d), footLine->y) << d.text << " on page " << p;
                }
            }
        }
    }
    // Every record that starts on a page below a record that ran onto it, or at its top,
    // shows the remembered block and the heading run there.
    void expectBlockOnEveryPageWithARecordStart(int records) const {
        // Page numbers start at 1. Place 0 takes the records for which pageOf() returns 0, and the
        // loop below never looks at it.
        std::vector<bool> started(static_cast<std::size_t>(log.pages) + 1);
        for (int n = 1; n <= records; ++n) started[static_cast<std::size_t>(pageOf("M" + std::to_string(n)))] = true;
        for (int p = 1; p <= log.pages; ++p) {
            if (!started[static_cast<std::size_t>(p)]) continue;
            // The page header cannot stand in for the block: split at blanks it gives "Ribe," with
            // a comma, which is another word.
            for (const char* shown : {"Ribe", "Far"}) {
                const std::vector<int> pages = pagesOf(shown);
                EXPECT_NE(std::find(pages.begin(), pages.end(), p), pages.end()) << shown << " on page " << p;
            }
        }
    }
};

TEST_F(RecordPagesTest, RecordsThatFitOnAPageAreKeptTogetherUnderTheirBlockAndAboveTheFoot) {
    // Growing the remark word by word shifts where the records fall against the page end, so the
    // decision to move a record on is tried at many heights.
    for (int words = 1; words <= 66; ++words) {
        SCOPED_TRACE("remark of " + std::to_string(words) + " words");
        const std::vector<int> remarks(40, words);
        printWithRemarks(remarks);
        for (int n = 1; n <= 40; ++n) {
            // Checked before the comparison, because two missing words would both give 0 and pass
            // as equal.
            EXPECT_NE(pageOf("M" + std::to_string(n)), 0) << n;
            EXPECT_EQ(pageOf("M" + std::to_string(n)), pageOf("slut" + std::to_string(n))) << n;
        }
        expectBlockOnEveryPageWithARecordStart(40);
        expectFootBandsClear();
        // A layout fault tends to show at many lengths; stopping at the first keeps the report
        // readable.
        if (HasFailure()) break;
    }
}

TEST_F(RecordPagesTest, ARecordTallerThanAPageRunsOnAndTheRecordsAfterItShowTheirBlock) {
    const struct {
        std::vector<int> remarkWords;
        int tall;  // the record taller than a page: it starts on page 1, below the ones before it
    } cases[] = {
        {{6000, 3, 3, 3}, 1},
        {{3, 9000, 3, 3}, 2},
        {{3, 3, 6000, 200, 3}, 3},
    };
    for (const auto& c : cases) {
        printWithRemarks(c.remarkWords);
        const int records = static_cast<int>(c.remarkWords.size());
        EXPECT_GE(log.pages, 2);
        // A record that fits on no page is not moved to a fresh one: it begins below the records
        // before it.
        EXPECT_EQ(pageOf("M" + std::to_string(c.tall)), 1);
        // The number of words drawn equals the number put in, so none is lost or repeated where
        // the record crosses a page.
        EXPECT_EQ(static_cast<int>(pagesOf("ord").size()), std::accumulate(c.remarkWords.begin(), c.remarkWords.end(), 0));
        for (int n = 1; n <= records; ++n) EXPECT_NE(pageOf("slut" + std::to_string(n)), 0) << n;
        expectBlockOnEveryPageWithARecordStart(records);
        expectFootBandsClear();
    }
}

// Stops the job at the end of page stopAt, noting what each page end told it.
class StopAtPage : public PrintProgress {
public:
    StopAtPage(int stopAt, const ScriptedPrompter& boxes) : stopAt_(stopAt), boxes_(boxes) {}
    struct PageEnd {
        int page, done, total;
        bool operator==(const PageEnd&) const = default;
    };
    std::vector<PageEnd> ends;
    // Stays false if jobEnded() is never called, so the test also fails when the progress is not
    // told of the end.
    bool endedBeforeAnyBox = false;

    // Returning false asks the printout to stop. With stopAt 2 the answer is true after page 1 and
    // false after page 2.
    bool pageDone(int page, int done, int total) override {
        ends.push_back({page, done, total});
        return page < stopAt_;
    }
    void jobEnded() override { endedBeforeAnyBox = boxes_.texts().empty(); }

private:
    int stopAt_;
    const ScriptedPrompter& boxes_;
};

// Every printout stops at the end of the page on which its progress says stop: the pages done
// go to the printer whole, nothing of a later page is drawn, and the user is told how many
// pages were printed, after the progress has gone.
TEST_F(RecordPrintoutTest, EveryPrintoutStoppedAtAPageEndKeepsThePagesDoneAndSaysHowMany) {
    // The title is not an item, which is why the list below counts 60 and not 61.
    std::vector<std::string> entries{"Logfil"};
    std::string text;
    for (int i = 1; i <= 60; ++i) {
        entries.push_back("linje " + std::to_string(i));
        text += "linje " + std::to_string(i) + "\r\n";
    }
    // A father of its own for each record makes the heading run print every time.
    for (int n = 1; n <= 30; ++n) source.records.push_back({"Ribe", "Hans " + std::to_string(n), "40", "Maren", ""});
    DocumentationPrintout documentation;
    documentation.formTitle = "Folket\xE6lling";
    documentation.transcriptionNumber = "K1234";
    std::string remark;
    for (int i = 1; i <= 300; ++i) remark += "ord" + std::to_string(i) + " ";
    documentation.fields = {{"Kildebem\xE6rkninger", fixedWidth("Kildebem", 50), remark}};
    const RecordPrintout records = printout(1, 30);
    // The lambdas capture by reference, so each prints on the page opened in the loop, not on the
    // one that existed when the table was built.
    const struct {
        const char* printout;
        std::function<void()> print;
        int total;   // the items it counts
        int stopAt;  // the page at whose end it is stopped
        const char* told;
    } cases[] = {
        {"list", [&] { printListEntries(page, entries, kFont); }, 60, 2, "2 sider er"},
        {"text", [&] { printTextLines(page, "Liste", "K1234.vdb", text, kFont); }, 60, 3, "3 sider er"},
        {"records", [&] { printRecords(page, records, source, kFont); }, 30, 2, "2 sider er"},
        {"documentation", [&] { printDocumentation(page, documentation, kFont); }, 0, 1, "1 side er"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printout);
        log = {};
        page = {};
        // The message of the case before would otherwise still be there, and jobEnded() would find
        // a box already shown.
        boxes.clear();
        // 900 - 2 * 118 leaves room for 13 lines of 50, so 60 lines need at least five pages and
        // the job is really cut short.
        open({300, 300, 2480, 900});
        StopAtPage stop(c.stopAt, boxes);
        // Set after page = {}, which would replace it.
        page.progress = &stop;
        c.print();
        // Exactly stopAt page ends: the printout may not ask again once it has been told to stop.
        ASSERT_EQ(static_cast<int>(stop.ends.size()), c.stopAt);
        int done = 0;
        for (std::size_t k = 0; k < stop.ends.size(); ++k) {
            const StopAtPage::PageEnd& end = stop.ends[k];
            EXPECT_EQ(end.page, static_cast<int>(k) + 1);
            EXPECT_EQ(end.total, c.total);
            // The documentation counts no items and reports a total of 0, so its done figure has
            // nothing to grow by.
            if (c.total > 0) {
                EXPECT_GT(end.done, done);  // each page printed some items
            }
            EXPECT_LE(end.done, c.total);
            done = end.done;
        }
        EXPECT_EQ(log.pages, c.stopAt);
        // The recording device sets this in endDocument() and not in abortDocument(), so a stopped
        // job must still be closed in the normal way.
        EXPECT_TRUE(log.ended);
        EXPECT_EQ(textsOnPage(c.stopAt).empty(), false);
        EXPECT_TRUE(std::all_of(log.drawn.begin(), log.drawn.end(), [&](const DrawnText& d) { return d.page <= c.stopAt; }));
        EXPECT_TRUE(stop.endedBeforeAnyBox);
        // The text joins the page count, with "side" or "sider" to match, and the destination
        // named by the device. Comparing the whole list also rules out a second box.
        EXPECT_EQ(boxes.texts(),
                  std::vector<std::string>{"Udskriften er afbrudt: " + std::string(c.told) + " sendt til printeren \"Kontor\""});
    }
}

TEST(LabelGrammar, HeadingSubheadingAndLabel) {
    // Colon and semicolon both separate. Two parts give heading and label, three add a subheading.
    // A bracketed ending is dropped, a colon already at the end is not doubled, and "Far:N", with
    // a single character after the colon, stays whole.
    const struct {
        std::string label;
        LabelParts parts;
    } cases[] = {
        {"Navn", {"", "", "Navn:"}},
        {"Far:Bolig;Navn", {"Far", "Bolig", "Navn:"}},
        {"Far:Navn (fulde)", {"Far", "", "Navn:"}},
        {"Mor;Alder", {"Mor", "", "Alder:"}},
        {"Mor;Bolig;", {"Mor", "Bolig", ":"}},
        {"F\xF8" "dt:dato:", {"F\xF8" "dt", "", "dato:"}},
        {"Far:N", {"", "", "Far:N:"}},
    };
    for (const auto& c : cases) {
        const LabelParts parts = labelParts(c.label, false);
        EXPECT_EQ(parts.heading, c.parts.heading) << c.label;
        EXPECT_EQ(parts.subheading, c.parts.subheading) << c.label;
        EXPECT_EQ(parts.label, c.parts.label) << c.label;
    }
}

TEST(PrintOptionsRange, TheRangeLineNamesTheRecordsThatWillBePrinted) {
    const struct {
        // The three numbers are the records in the table, the first and the last selected. 0
        // leaves an end open: {120, 40, 0} runs to 120 and {120, 0, 9} starts at 1.
        TableSelection selection;
        std::string lead, range;
    } cases[] = {
        {{120, 7, 3}, "De udvalgte poster er", "3 - 7"},
        {{120, 5, 5}, "Der udskrives kun post nr.", "5"},
        {{120, 0, 0}, "De udvalgte poster er", "alle 120 poster"},
        {{120, 40, 0}, "De udvalgte poster er", "40 - 120"},
        {{120, 0, 9}, "De udvalgte poster er", "1 - 9"},
        {{10, 40, 0}, "Der udskrives kun post nr.", "40"},  // never "40 - 10"
    };
    for (const auto& c : cases) {
        const RangeTexts texts = rangeTexts(c.selection);
        EXPECT_EQ(texts.lead, c.lead);
        EXPECT_EQ(texts.range, c.range);
    }
}

TEST(PrintSetupMargins, AMarginIsShownWithOneDecimalAndItsTenthsGoToTheNearest) {
    EXPECT_EQ(marginText(2.0), "2.0");
    EXPECT_EQ(marginText(12.5), "12.5");
    EXPECT_EQ(readMarginText("3"), 3.0);
    // Blanks around the number are accepted, while text that is no number and an empty field give
    // no value at all instead of 0.
    EXPECT_EQ(readMarginText(" 1.5 "), 1.5);
    EXPECT_EQ(readMarginText("abc"), std::nullopt);
    EXPECT_EQ(readMarginText(""), std::nullopt);
    // 0.7f is slightly less than 0.7, so ten times its value is 6.9999999. Cutting off the
    // decimals would give 6; rounding gives 7.
    EXPECT_EQ(marginSpin(0.7f), 7);
    EXPECT_EQ(marginSpin(3.0), 30);
}

}  // namespace
}  // namespace vurn::test
