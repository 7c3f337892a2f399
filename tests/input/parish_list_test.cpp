// The parish list: its header and columns, the search of a name (by beginning, after a blank or
// a "+", "Å" as "AA", Danish letters in any case, place kinds, confirmation by the parish code),
// the display form of a row and the answers of a chosen line; damaged lists.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/text.h"
#include "input/parish_list.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

const std::string kShippedList = std::string(VURN_DATA_DIR) + "/cenA_sogne.csv";

std::string shippedBytes() {
    const std::string bytes = test::readFile(kShippedList);
    EXPECT_FALSE(bytes.empty());
    return bytes;
}

ParishSearchResult search(const std::string& bytes, const char* name, char placeKind = 'S', const char* code = "") {
    std::istringstream list(bytes);
    return searchParishList(list, {name, 6, placeKind, code});
}

// The parish name of each choice line: the text before its first TAB.
std::vector<std::string> names(const ParishSearchResult& found) {
    std::vector<std::string> shown;
    for (const std::string& line : found.choiceLines) shown.push_back(line.substr(0, line.find('\t')));
    return shown;
}

TEST(ParishList, TheShippedListHasItsColumns) {
    const ParishSearchResult found = search(shippedBytes(), "Ribe");
    EXPECT_TRUE(found.headerRead);
    EXPECT_EQ(found.columns.labels,
              (std::vector<std::string>{"Sogn", "Sognekode", "Herred", "Amt", "Type", "Sogneliste 1.0 - 202"}));
    EXPECT_EQ(found.columns.codeColumn, 1u);
    EXPECT_TRUE(found.columns.warnings.empty());
}

TEST(ParishList, NamesMatchByBeginningOrAfterABlankInEveryCase) {
    const std::string shipped = shippedBytes();
    std::string lfOnly = shipped;
    std::erase(lfOnly, '\r');
    struct Case {
        const char* name;
        char placeKind;
        const char* code;
        std::vector<std::string> names;
        bool confirmed;
    };
    const Case cases[] = {
        {"ribe", 'S', "19001", {"Ribe"}, true},                      // name and code confirm the row
        {"Ribe", 'S', "", {"Ribe"}, false},                          // the name alone is offered
        {"Ribe", 'S', "19002", {"Ribe"}, false},                     // another code does not confirm
        {"Petri", 'S', "", {"K\xF8" "benhavn Sankt Petri"}, false},   // after a blank
        {"\xC5" "rhus", 'S', "", {"Aarhus"}, false},                 // Å is looked for as AA
        {"\xE5" "rhus", 'S', "", {"Aarhus"}, false},
        {"K\xD8" "BENHAVN VOR FRUE", 'S', "", {"K\xF8" "benhavn Vor Frue"}, false},  // Danish letters in any case
        {"k\xF8" "benhavn vor frue", 'S', "", {"K\xF8" "benhavn Vor Frue"}, false},
        {"vor frue", 'S', "", {"K\xF8" "benhavn Vor Frue", "Roskilde Vor Frue"}, false},
        {"Vestergade", 'S', "", {}, false},                          // a street row only for 'G'
        {"Vestergade", 'G', "", {"Vestergade (G)"}, false},
        {"Ribe", 'B', "19001", {"Ribe"}, true},
        {"Ribe", 'X', "19001", {}, false},                           // any other kind: nothing
        {"Xyzzy", 'S', "", {}, false},
    };
    for (const std::string& bytes : {shipped, lfOnly}) {
        for (const Case& c : cases) {
            const ParishSearchResult found = search(bytes, c.name, c.placeKind, c.code);
            EXPECT_EQ(names(found), c.names) << c.name;
            EXPECT_EQ(found.confirmed, c.confirmed) << c.name;
        }
    }
    // A blank name offers every row of the kind, at most 100; the last one read is the 100th.
    const ParishSearchResult all = search(shipped, "");
    ASSERT_EQ(all.choiceLines.size(), 100u);
    EXPECT_EQ(names(all).front(), "K\xF8" "benhavn Vor Frue");
    EXPECT_EQ(all.choiceLines.back(), "Vester Nebel\t19019\tSkast\tRibe\tLand");
}

TEST(ParishList, PlusJoinsSktAndTheFirstMatchAmongMany) {
    const std::string list = "Navn,Kode,Type\r\nA+Nikolaj,7,Land\r\nSkt. Nikolaj,8,Land\r\nNikolajsen,9,Land\r\n"
                             "Nikolaj (G),10,Gade\r\n";
    EXPECT_EQ(names(search(list, "nikolaj", 'B')), (std::vector<std::string>{"A+Nikolaj", "Skt. Nikolaj", "Nikolajsen"}));
    EXPECT_EQ(names(search(list, "NIKOLAJ", 'G')), std::vector<std::string>{"Nikolaj (G)"});
    // An exact row whose code matches but whose kind does not is skipped like the rest of its kind.
    const ParishSearchResult street = search("Sogn;Sognekode;Type\nNikolaj (G);10;Gade\nNikolaj (G) Sogn;11;Land\n",
                                             "Nikolaj (G)", 'S', "10");
    EXPECT_FALSE(street.confirmed);
    EXPECT_EQ(names(street), std::vector<std::string>{});

    // More than 100 matches: 100 lines, the last match read last.
    std::string many = "Sogn;Sognekode;Type\n";
    for (int i = 1; i <= 150; ++i) many += "Sogn " + std::to_string(i) + ";" + std::to_string(i) + ";Land\n";
    const ParishSearchResult found = search(many, "sogn");
    ASSERT_EQ(found.choiceLines.size(), 100u);
    EXPECT_EQ(names(found)[98], "Sogn 99");
    EXPECT_EQ(names(found)[99], "Sogn 150");
}

TEST(ParishList, HeadersSeparatorsAndMissingColumns) {
    struct Case {
        const char* why;
        std::string list;
        std::vector<std::string> labels;
        std::vector<std::string> warnings;
    };
    const std::string sogn = "Jeg savner feltet \"Sogn\" i sognelisten";
    const std::string code = "Jeg savner feltet \"Sognekode\" i sognelisten";
    const std::string type = "Jeg savner feltet \"Type\" i sognelisten";
    const Case cases[] = {
        {"commas", "Navn,Kode,Type\n", {"Sogn", "Sognekode", "Type", "", "", ""}, {}},
        {"tabs", "Sogn\tSognekode\tAmt\tType\n", {"Sogn", "Sognekode", "Amt", "Type", "", ""}, {}},
        {"a semicolon wins over commas", "Sogn;Sognekode, nr.;Type\n", {"Sogn", "Sognekode, nr.", "Type", "", "", ""},
         {code}},
        {"the last column counts too", "Sogn;Sognekode;Type\n", {"Sogn", "Sognekode", "Type", "", "", ""}, {}},
        {"an empty item is an empty column name", "Sogn;;Sognekode;Type\n", {"Sogn", "", "Sognekode", "Type", "", ""}, {}},
        {"names compared as written", "sogn; Kode;TYPE\n", {"sogn", " Kode", "TYPE", "", "", ""}, {sogn, code, type}},
        {"only the first six columns count", "A;B;C;D;E;F;Sogn;Sognekode;Type\n", {"A", "B", "C", "D", "E", "F"},
         {sogn, code, type}},
        {"long names are cut to 20", "Sogn;Sognekode;Type;En meget lang kolonnetitel\n",
         {"Sogn", "Sognekode", "Type", "En meget lang kolonn", "", ""}, {}},
        {"no separator at all", "Sted\n", {"Sted", "", "", "", "", ""}, {sogn, code, type}},
        {"an empty file", "", {"", "", "", "", "", ""}, {sogn, code, type}},
        {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), {"\x89PNG", "", "", "", "", ""}, {sogn, code, type}},
    };
    for (const Case& c : cases) {
        const ParishSearchResult found = search(c.list.empty() ? c.list : c.list + "Ribe;1;Land\n", "Ribe");
        EXPECT_EQ(found.columns.labels, c.labels) << c.why;
        EXPECT_EQ(found.columns.warnings, c.warnings) << c.why;
        if (!c.warnings.empty()) {
            EXPECT_TRUE(found.choiceLines.empty()) << c.why;  // no row is read
        }
    }
}

TEST(ParishList, DisplayFormsAndTheAnswersOfAChosenLine) {
    const std::string list = "Sogn;Sognekode;Type;Amt;Herred;Note\r\n"
                             "Ribe;19001;Land;Ribe;Gj\xF8rding;a;b;c\r\n"
                             "Ribe Domsogn;19002\r\n" +
                             std::string("Ribe Lang;") + std::string(300, 'x') + "\r\n";
    const ParishSearchResult found = search(list, "Ribe");
    ASSERT_EQ(found.choiceLines.size(), 3u);
    // The first n separators become TABs; the rest of the row stays as it was.
    EXPECT_EQ(found.choiceLines[0], "Ribe\t19001\tLand\tRibe\tGj\xF8rding\ta\tb;c");
    EXPECT_EQ(found.choiceLines[2].size(), 200u);  // a line counts with its first 200 characters

    const std::vector<ParishAnswer> answers = parishAnswers(found.columns.labels, found.choiceLines[0]);
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(answers[0].name, "Sogn");
    EXPECT_EQ(answers[0].value, "Ribe");
    EXPECT_EQ(answers[1].value, "19001");
    EXPECT_EQ(answers[4].value, "Gj\xF8rding");
    EXPECT_EQ(answers[5].value, "a");  // the sixth value ends at the next TAB
    const std::vector<ParishAnswer> shortRow = parishAnswers(found.columns.labels, found.choiceLines[1]);
    EXPECT_EQ(shortRow[1].value, "19002");
    EXPECT_EQ(shortRow[2].value, "");  // a short row leaves blanks
    EXPECT_EQ(parishAnswers(found.columns.labels, found.choiceLines[2])[1].value, std::string(40, 'x'));
}

TEST(ParishList, AFolderInsteadOfAListIsAFailedRead) {
    test::TempFolder folder;
    std::ifstream notAList(folder.path(), std::ios::binary);
    const ParishSearchResult found = searchParishList(notAList, {"Ribe", 6, 'S', ""});
    EXPECT_TRUE(found.readFailed);
    EXPECT_FALSE(found.headerRead);
}

}  // namespace
}  // namespace vurn
