// The names file: its exact layout, the round trip, the rules of its forgiving reader, damaged
// and hostile files, and a crash while it is written.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "core/replace_file.h"
#include "core/text.h"
#include "input/names_file.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

// Two data groups of 2 and 1 fields; group 3 (a page of the project base) is not a data group.
FormDefinition smallForm() {
    FormDefinition form;
    form.groupCount = 3;
    form.dataGroupCount = 2;
    form.group(1).fieldCount = 2;
    form.group(2).fieldCount = 1;
    form.group(3).fieldCount = 4;
    return form;
}

// What a transcription starts with: no names, blank lists, widths 0, the definition's columns.
NamesTables freshTables() {
    NamesTables tables;
    emptyNamesAndLists(tables);
    tables.columnChoice.at(1) = {1, 2};
    tables.columnChoice.at(2) = {1};
    return tables;
}

// A learned name's line: the name in 30 characters and the letter.
std::string nameLine(const char* name, char sex) { return fixedWidth(name, 30) + sex + "\r\n"; }

// A literal with NUL bytes in it, whole.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

NamesFileReading readText(const std::string& text, NamesTables& tables) {
    std::istringstream in(text);
    return readNamesFile(in, smallForm(), tables);
}

// "Ole:M" for each learned name.
std::vector<std::string> learned(const NamesTables& tables) {
    std::vector<std::string> names;
    for (const LearnedName& n : tables.learnedNames) names.push_back(std::string(trimRight(n.name)) + ":" + n.sex);
    return names;
}

std::vector<std::string> entries(const NamesTables& tables, int list) {
    std::vector<std::string> shown;
    for (const std::string& entry : tables.rememberLists.at(list)) {
        if (!isBlank(entry)) shown.push_back(std::string(trimRight(entry)));
    }
    return shown;
}

std::vector<int> widths(const NamesTables& tables, int g, int fields) {
    const auto& all = tables.columnWidths.at(g);
    return {all.begin(), all.begin() + fields + 1};
}

void expectSameTables(const NamesTables& a, const NamesTables& b) {
    EXPECT_EQ(a.learnedNames, b.learnedNames);
    EXPECT_TRUE(std::equal(a.rememberLists.begin(), a.rememberLists.end(), b.rememberLists.begin()));
    EXPECT_TRUE(std::equal(a.columnWidths.begin(), a.columnWidths.end(), b.columnWidths.begin()));
    EXPECT_TRUE(std::equal(a.columnChoice.begin(), a.columnChoice.end(), b.columnChoice.begin()));
}

// Names of every kind, a full list and two short ones, widths at the edges of the columns.
NamesTables fullTables() {
    NamesTables tables = freshTables();
    tables.learnedNames = {{fixedWidth("Ole", 30), 'M'}, {fixedWidth("Ane", 30), 'K'}, {fixedWidth("Kim", 30), 'U'},
                           {fixedWidth("Tove", 30), 'X'}, {fixedWidth("\xC5" "se", 30), 'K'}};
    tables.rememberLists.at(1)[0] = fixedWidth("Ribe", 60);
    tables.rememberLists.at(1)[1] = fixedWidth("K\xF8" "benhavn, Vor Frue", 60);
    for (int e = 0; e < kRememberEntries; ++e) tables.rememberLists.at(20)[e] = fixedWidth("Sted " + std::to_string(e), 60);
    tables.rememberLists.at(7)[0] = fixedWidth(std::string(60, 'x'), 60);
    tables.columnWidths.at(1) = {};
    tables.columnWidths.at(1)[0] = -999;
    tables.columnWidths.at(1)[1] = 1000;
    tables.columnWidths.at(1)[2] = 9999;
    tables.columnWidths.at(2)[0] = -100;
    tables.columnWidths.at(2)[1] = 80;
    tables.columnChoice.at(1) = {2, 1};
    tables.columnChoice.at(2) = {};
    return tables;
}

TEST(NamesFile, ExactLayout) {
    NamesTables tables = freshTables();
    tables.learnedNames = {{fixedWidth("Ole", 30), 'M'}};
    tables.rememberLists.at(3)[0] = fixedWidth("Ribe", 60);
    tables.rememberLists.at(3)[1] = fixedWidth("Kolding", 60);
    tables.columnWidths.at(1)[1] = 80;
    tables.columnWidths.at(1)[2] = 1000;
    tables.columnWidths.at(2)[1] = 45;
    tables.columnChoice.at(1) = {2, 1};
    tables.columnChoice.at(2) = {};
    EXPECT_EQ(namesFileText(smallForm(), tables),
              "Ole                           M\r\n"
              "\r\n"
              "Huskeliste nr.  3\r\n"
              "Ribe\r\n"
              "Kolding\r\n"
              "\r\n"
              "Tabel kolonnebredde\r\n"
              "   1\r\n"
              "   0  80 1000\r\n"  // a number that fills its 4 positions gets a blank before it
              "   2\r\n"
              "   0  45\r\n"
              "\r\n"
              "Tabel kolonnevalg\r\n"
              "   1   2\r\n"
              "   2   1\r\n"
              "   2   0\r\n"
              "\r\n"  // no chosen fields
              "\r\n");
    EXPECT_TRUE(startsWith(namesFileText(smallForm(), freshTables()), "\r\nTabel kolonnebredde\r\n"));
}

TEST(NamesFile, RoundTripWithCrLfAndLf) {
    const NamesTables written = fullTables();
    const std::string text = namesFileText(smallForm(), written);
    std::string lfOnly = text;
    std::erase(lfOnly, '\r');
    for (const std::string& file : {text, lfOnly}) {
        NamesTables read = freshTables();
        const NamesFileReading reading = readText(file, read);
        EXPECT_EQ(reading.damageCount, 0) << reading.damage.front();
        EXPECT_FALSE(reading.readFailed);
        NamesTables expected = written;
        expected.columnChoice.at(2) = {1};  // a count of 0 keeps the definition's columns
        expectSameTables(read, expected);
    }
}

TEST(NamesFileReading, NamesTakeTheirFirstWordOnceAndNeedALetter) {
    NamesTables tables = freshTables();
    readText(nameLine("Hans Peter", 'M') +
                 nameLine("Ane", ' ') +   // no letter: not learned
                 nameLine("Hans", 'K') +  // learned already
                 "Ole\r\n" +             // a short line has no letter
                 nameLine("Maren", 'K') + "\r\nHuskeliste nr.  1\r\nRibe\r\n\r\n" +
                 nameLine("Jens", 'M'),  // names may follow the lists
             tables);
    EXPECT_EQ(learned(tables), (std::vector<std::string>{"Hans:M", "Maren:K", "Jens:M"}));
    EXPECT_EQ(entries(tables, 1), std::vector<std::string>{"Ribe"});
}

TEST(NamesFileReading, RememberLists) {
    std::string text =
        "\r\nHuskeliste nr.  2\r\n\r\n"                                // a title alone: an empty list
        "Huskeliste nr.  4\r\nRibe\r\nKolding\r\nRibe\r\n\r\n"        // each value once
        "Huskeliste nr.  6\r\nA\r\nB\r\nC\r\n\r\nHuskeliste nr.  6\r\nD\r\n\r\n"  // merged from entry 1
        "Huskeliste nr.  5\r\n";
    for (int i = 1; i <= 60; ++i) text += "L" + std::to_string(i) + "\r\n";
    text += "Tabel kolonnebredde\r\n   1\r\n   1   2   3\r\n";  // the widths title also ends a list
    NamesTables tables = freshTables();
    const NamesFileReading reading = readText(text, tables);
    EXPECT_EQ(reading.damageCount, 0);
    EXPECT_TRUE(entries(tables, 2).empty());
    EXPECT_EQ(entries(tables, 4), (std::vector<std::string>{"Ribe", "Kolding"}));
    EXPECT_EQ(entries(tables, 6), (std::vector<std::string>{"D", "B", "C"}));
    const std::vector<std::string> five = entries(tables, 5);
    ASSERT_EQ(five.size(), 50u);  // the first 49 and the last line read
    EXPECT_EQ(five[48], "L49");
    EXPECT_EQ(five[49], "L60");
    EXPECT_EQ(widths(tables, 1, 2), (std::vector<int>{1, 2, 3}));
}

TEST(NamesFileReading, ColumnTables) {
    NamesTables tables = freshTables();
    tables.columnWidths.at(2)[1] = 50;
    // The widths of group 1 continue on the next line; the file ends without the choice section.
    readText("Tabel kolonnebredde\r\n   1\r\n   7  80\r\n 120\r\n", tables);
    EXPECT_EQ(widths(tables, 1, 2), (std::vector<int>{7, 80, 120}));
    EXPECT_EQ(widths(tables, 2, 1), (std::vector<int>{0, 0}));  // the section sets every width first
    EXPECT_EQ(tables.columnChoice.at(1), (std::vector<int>{1, 2}));

    // Without a widths section the widths stay; a count of 0 keeps a group's columns.
    readText("Tabel kolonnevalg\r\n   1   0\r\n\r\n   2   1\r\n   1\r\n", tables);
    EXPECT_EQ(widths(tables, 1, 2), (std::vector<int>{7, 80, 120}));
    EXPECT_EQ(tables.columnChoice.at(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(tables.columnChoice.at(2), (std::vector<int>{1}));
}

// A damaged file: what it says, and what is still read.
struct DamageCase {
    const char* why;
    std::string bytes;
    const char* damage;  // the first damage line
    std::function<void(const NamesTables&)> check;
};

std::string millionNames() {
    std::string text;
    text.reserve(34'000'000);
    for (int i = 0; i < 1'000'000; ++i) text += fixedWidth("N" + std::to_string(i), 30) + "M\r\n";
    return text + "\r\nHuskeliste nr.  1\r\nRibe\r\n";
}

TEST(NamesFileReading, DamagedFilesAreReadAsFarAsTheyCanBe) {
    const std::string good = namesFileText(smallForm(), fullTables());
    const DamageCase cases[] = {
        {"cut in the middle of a line", good.substr(0, good.find("benhavn") + 3), "filen slutter midt i en linie",
         [](const NamesTables& t) {
             EXPECT_EQ(learned(t).size(), 5u);
             EXPECT_EQ(entries(t, 1), (std::vector<std::string>{"Ribe", "K\xF8" "ben"}));
         }},
        {"an over-long line", nameLine("Ole", 'M') + std::string(5'000'000, 'x') + "\r\n" + nameLine("Ane", 'K'),
         "linie 2: linien er for lang; kun de f\xF8rste 1000 tegn er l\xE6st",
         [](const NamesTables& t) { EXPECT_EQ(learned(t), (std::vector<std::string>{"Ole:M", "Ane:K"})); }},
        {"binary bytes", nameLine("Ole", 'M') + bytes("A\0\x01\x02\xFF\xFE                        K\r\n"),
         "linie 2: linien indeholder ugyldige tegn",
         [](const NamesTables& t) { EXPECT_EQ(learned(t), std::vector<std::string>{"Ole:M"}); }},
        {"a million names", millionNames(), "filen har flere end 2000 navne; de f\xF8rste 2000 er taget",
         [](const NamesTables& t) {
             EXPECT_EQ(t.learnedNames.size(), 2000u);
             EXPECT_EQ(t.learnedNames.back().name, fixedWidth("N1999", 30));
             EXPECT_EQ(entries(t, 1), std::vector<std::string>{"Ribe"});
         }},
        {"a name not at the start of its line", nameLine("  Ole", 'M') + nameLine("Ane", 'K'),
         "linie 1: navnet st\xE5r ikke forrest i linien",
         [](const NamesTables& t) { EXPECT_EQ(learned(t), std::vector<std::string>{"Ane:K"}); }},
        {"a list number outside 1 to 20", "\r\nHuskeliste nr. 21\r\nRibe\r\n\r\nHuskeliste nr.  2\r\nAarhus\r\n",
         "linie 2: huskeliste nr. \"21\" findes ikke; listen er sprunget over",
         [](const NamesTables& t) {
             for (int l = 1; l <= 20; ++l) EXPECT_EQ(entries(t, l).size(), l == 2 ? 1u : 0u) << l;
         }},
        {"a list number that is no number", "\r\nHuskeliste nr. ab\r\nRibe\r\n",
         "linie 2: huskeliste nr. \"ab\" findes ikke; listen er sprunget over", nullptr},
        {"a NUL in a list entry", bytes("\r\nHuskeliste nr.  1\r\nRi\0be\r\n\r\n"),
         "linie 3: linien indeholder ugyldige tegn",
         [](const NamesTables& t) { EXPECT_EQ(entries(t, 1), std::vector<std::string>{"Ri"}); }},
        {"a group that does not exist", "Tabel kolonnebredde\r\n  99\r\n   1   2\r\n   1\r\n   5   6   7\r\n",
         "linie 2: gruppe 99 findes ikke",
         [](const NamesTables& t) { EXPECT_EQ(widths(t, 1, 2), (std::vector<int>{5, 6, 7})); }},
        {"a width that does not fit", "Tabel kolonnebredde\r\n   1\r\n   0 123456  80\r\n",
         "linie 3: kolonnebredden 123456 er for stor",
         [](const NamesTables& t) { EXPECT_EQ(widths(t, 1, 2), (std::vector<int>{0, 0, 80})); }},
        {"a group number that is no number", "Tabel kolonnebredde\r\nabcd\r\nTabel kolonnevalg\r\n   2   1\r\n   1\r\n",
         "linie 2: et gruppenummer kan ikke l\xE6ses",
         [](const NamesTables& t) { EXPECT_EQ(t.columnChoice.at(2), std::vector<int>{1}); }},
        {"a width that is no number", "Tabel kolonnebredde\r\n   1\r\n   0  x  80\r\n\r\nTabel kolonnevalg\r\n   1   1\r\n   2\r\n",
         "linie 3: et tal kan ikke l\xE6ses",
         [](const NamesTables& t) { EXPECT_EQ(t.columnChoice.at(1), std::vector<int>{2}); }},
        {"the file ends inside a group's widths", "Tabel kolonnebredde\r\n   1\r\n   0  80\r\n",
         "filen slutter midt i tabellerne", nullptr},
        {"a chosen field outside its group", "Tabel kolonnevalg\r\n   1   2\r\n   1  77\r\n",
         "linie 3: felt 77 findes ikke i gruppe 1",
         [](const NamesTables& t) { EXPECT_EQ(t.columnChoice.at(1), std::vector<int>{1}); }},
        {"a count of columns too large", "Tabel kolonnevalg\r\n   1 500\r\n   1   2\r\n   2   1\r\n   1\r\n",
         "linie 2: gruppe 1 kan ikke have 500 kolonner",
         [](const NamesTables& t) {
             EXPECT_EQ(t.columnChoice.at(1), (std::vector<int>{1, 2}));
             EXPECT_EQ(t.columnChoice.at(2), std::vector<int>{1});
         }},
        {"the choice of a group that is not a data group", "Tabel kolonnevalg\r\n   3   1\r\n   1\r\n   2   1\r\n   1\r\n",
         "linie 2: gruppe 3 findes ikke",
         [](const NamesTables& t) { EXPECT_TRUE(t.columnChoice.at(3).empty()); }},
    };
    for (const DamageCase& c : cases) {
        NamesTables tables = freshTables();
        const NamesFileReading reading = readText(c.bytes, tables);
        EXPECT_FALSE(reading.readFailed) << c.why;
        ASSERT_FALSE(reading.damage.empty()) << c.why;
        EXPECT_EQ(reading.damage.front(), c.damage) << c.why;
        if (c.check) c.check(tables);
    }
}

TEST(NamesFileReading, TheDamageMessageShowsTheFirstFiveAndCountsTheRest) {
    std::string text;
    for (int i = 0; i < 7; ++i) text += nameLine("  Ole", 'M');
    NamesTables tables = freshTables();
    const NamesFileReading reading = readText(text, tables);
    EXPECT_EQ(reading.damageCount, 7);
    EXPECT_EQ(namesFileDamageText("/data/K1234.nam", reading),
              "Navnefilen /data/K1234.nam er beskadiget:\n"
              "linie 1: navnet st\xE5r ikke forrest i linien\n"
              "linie 2: navnet st\xE5r ikke forrest i linien\n"
              "linie 3: navnet st\xE5r ikke forrest i linien\n"
              "linie 4: navnet st\xE5r ikke forrest i linien\n"
              "linie 5: navnet st\xE5r ikke forrest i linien\n"
              "og 2 fejl mere\n"
              "Det, der kunne l\xE6ses, er hentet.");
}

// Random damage to a good file, over and over: the reader always ends, and whatever it takes
// fits the tables it goes into.
TEST(NamesFileReading, RandomDamageNeverBreaksTheTables) {
    const std::string good = namesFileText(smallForm(), fullTables());
    std::mt19937 random(20250612);
    const char bytes[] = {'\0', '\r', '\n', ' ', ',', '-', '9', '1', 'x', '\xFF', '\x01'};
    for (int round = 0; round < 400; ++round) {
        std::string damaged = good;
        const int changes = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < changes; ++i) damaged[random() % damaged.size()] = bytes[random() % sizeof bytes];
        if (round % 4 == 0) damaged.resize(random() % damaged.size());
        NamesTables tables = freshTables();
        readText(damaged, tables);
        EXPECT_LE(tables.learnedNames.size(), 2000u);
        for (const LearnedName& name : tables.learnedNames) {
            EXPECT_EQ(name.name.size(), 30u);
            EXPECT_NE(name.name[0], ' ');
        }
        for (int g = 1; g <= 2; ++g) {
            for (int f : tables.columnChoice.at(g)) EXPECT_TRUE(f >= 1 && f <= smallForm().group(g).fieldCount) << round;
            for (int w : tables.columnWidths.at(g)) EXPECT_TRUE(w >= -999 && w <= 9999) << round;
        }
        EXPECT_TRUE(tables.columnChoice.at(3).empty());
    }
}

TEST(NamesFileReading, AFileThatCannotBeReadSaysSo) {
    test::TempFolder folder;
    std::ifstream notAFile(folder.path(), std::ios::binary);
    NamesTables tables = freshTables();
    EXPECT_TRUE(readNamesFile(notAFile, smallForm(), tables).readFailed);
}

NamesTables readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    NamesTables tables = freshTables();
    readNamesFile(file, smallForm(), tables);
    return tables;
}

TEST(NamesFileWriting, ACrashBeforeTheRenameLeavesTheOldFile) {
    test::TempFolder folder;
    const std::filesystem::path file = folder / "K1234.nam";
    const std::string path = test::programPath(file);
    const NamesTables before = fullTables();
    NamesTables after = fullTables();
    after.learnedNames.push_back({fixedWidth("Jens", 30), 'M'});
    ASSERT_TRUE(replaceFileContents(path, namesFileText(smallForm(), before)).ok());

    // The new file is written in full, and the program dies before it takes the old one's place.
    ASSERT_TRUE(writeTemporaryFile(temporaryPathFor(path), namesFileText(smallForm(), after)).ok());
    EXPECT_EQ(readFile(file).learnedNames, before.learnedNames);

    // The next save writes over the stale temporary file and replaces the old one.
    ASSERT_TRUE(replaceFileContents(path, namesFileText(smallForm(), after)).ok());
    EXPECT_EQ(readFile(file).learnedNames, after.learnedNames);
    EXPECT_FALSE(std::filesystem::exists(folder / "K1234.nam.tmp"));
}

}  // namespace
}  // namespace vurn
