// The definition file reader: header, heading, groups, fields, list lines, limits and links.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/definition/definition_reader.h"
#include "core/text.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

using test::ScriptedPrompter;

// Must begin with the program name that readBytes passes, followed by " for ". The run of four
// semicolons is what tells the reader the separator, and the version comes after it.
const std::string kHeader = "VURN_cenA for pr\xF8vetest;Pr\xF8veskema;;;;Definition 2.1 - 2025";
// The body lines in these tests follow this column order. In "CEN-1845;3;Erhverv;;30;;ja;A:04" the
// type is blank, the length 30, the obligatory mark blank, the table mark "ja" and the keyword
// "A:04".
const std::string kHeading = "Skema;Nr;Ledetekst;Type;L\xE6ngde;Obl;Tabel;N\xF8gleord;Layout;Kolonne;Alt. kolonne";

// Every line gets the line end, the last one too. Line breaks inside an item are passed on as they
// are, whatever lineEnd is.
std::string joinLines(const std::vector<std::string>& lines, const std::string& lineEnd = "\r\n") {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + lineEnd;
    return bytes;
}

// A definition file: the header, the heading line and the body lines given.
std::string definitionFile(const std::vector<std::string>& body) {
    std::vector<std::string> lines{kHeader, kHeading};
    lines.insert(lines.end(), body.begin(), body.end());
    return joinLines(lines);
}

// The users and documentation pages every usable definition ends with.
const std::vector<std::string> kSpecialGroups = {
    "Bruger;0;Brugere;-USER-", "Bruger;1;Bruger-id;;6;Ja;;UserID", "Dok;0;Dokumentation;-DOC-",
    "Dok;1;Indtastningsnr.;;8;Ja;;DocID",
};

std::vector<std::string> withSpecialGroups(std::vector<std::string> body) {
    // The body is taken by value, so the caller's list stays as it was. The groups go last, which
    // makes the users the second last group and the documentation the last one.
    body.insert(body.end(), kSpecialGroups.begin(), kSpecialGroups.end());
    return body;
}

struct Read {
    // Held by pointer, so returning a Read moves the pointer and not the whole definition.
    std::unique_ptr<FormDefinition> definition = std::make_unique<FormDefinition>();
    Status status;
    std::vector<std::string> warnings;
};

Read readBytes(const std::string& bytes) {
    // Must exist before the reading starts, as it catches the message boxes. It lives for one
    // call, so the warnings of two readings never mix.
    ScriptedPrompter boxes;
    Read read;
    read.status = readDefinition(bytes, "VURN_cenA", *read.definition);
    read.warnings = boxes.texts();
    return read;
}

// For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps round to 0, so the
// result is empty.
std::string trimmed(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

// Each faulty header must give exactly one message, shown in a box and returned in the status
// alike. The box quotes the name at the start of the file, so "VURN_cenA til x" is reported under
// the right name although it is the missing " for " that fails. "F;;;v1" has only three separators
// in a row and gets the other message.
TEST(ReadDefinition, HeaderChecksWithTheirMessages) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> warnings;
    };
    // The heading line is correct in every case but the empty file, so a failure can only come
    // from line one.
    const std::string rest = "\r\n" + kHeading + "\r\n";
    const Case cases[] = {
        {"accepted", kHeader + rest, {}},
        {"leading quote", "\"VURN_cenA for x\";F;;;;v1" + rest, {}},
        {"other program", "VURN_cenB for x;F;;;;v1" + rest,
         {"Fejl i definitions header \"VURN_cenB\" - programmet afbrydes"}},
        {"case counts", "vurn_cena for x;F;;;;v1" + rest,
         {"Fejl i definitions header \"vurn_cena\" - programmet afbrydes"}},
        {"no ' for '", "VURN_cenA til x;F;;;;v1" + rest,
         {"Fejl i definitions header \"VURN_cenA\" - programmet afbrydes"}},
        {"no run of four separators", "VURN_cenA for x;F;;;v1" + rest, {"Field separator not identified !"}},
        {"empty file", "", {"Fejl i definitions header \"\" - programmet afbrydes"}},
    };
    for (const Case& c : cases) {
        const Read read = readBytes(c.bytes);
        EXPECT_EQ(read.warnings, c.warnings) << c.name;
        EXPECT_EQ(read.status.ok(), c.warnings.empty()) << c.name;
        if (!c.warnings.empty()) {
            EXPECT_EQ(read.status.message(), c.warnings.front()) << c.name;
        }
    }
}

TEST(ReadDefinition, TitlesAndVersionFromLineOne) {
    struct Case {
        std::string line1;
        const char* definitionTitle;
        const char* formTitle;
        const char* version;
    };
    const Case cases[] = {
        {kHeader, "VURN_cenA for pr\xF8vetest", "Pr\xF8veskema", "Definition 2.1 - 2025"},
        {"VURN_cenA for a, b;F;;;;v2;", "VURN_cenA for a", "F", "v2"},
        {"\"VURN_cenA for x\";\"Quoted\";;;;\"v 3\";", "VURN_cenA for x", "Quoted", "v 3"},
        {"VURN_cenA for x,,,,F,v4", "VURN for ???", "VURN_cenA for x", "v4"},
    };
    for (const Case& c : cases) {
        // The status is not checked here, only the three texts; they are blank-padded, hence
        // trimmed.
        const Read read = readBytes(c.line1 + "\r\n" + kHeading + "\r\n");
        EXPECT_EQ(trimmed(read.definition->DefinitionTitle), c.definitionTitle) << c.line1;
        EXPECT_EQ(trimmed(read.definition->FormTitle), c.formTitle) << c.line1;
        EXPECT_EQ(trimmed(read.definition->DefinitionVersion), c.version) << c.line1;
    }
}

// The first line after the header that is not blank must start with "Skema;", with or without
// quotes round the word. That holds even when the header uses commas, so a file written with
// commas throughout is rejected.
TEST(ReadDefinition, HeadingLineDecidesTheCensusFlag) {
    struct Case {
        std::string bytes;
        bool accepted;
    };
    const Case cases[] = {
        {kHeader + "\r\n      \r\n\r\n" + kHeading + "\r\n", true},             // blank lines before it are skipped
        {kHeader + "\r\n\"Skema\";Nr\r\n", true},                                  // quoted word
        {kHeader + "\r\nSkema,Nr,Ledetekst\r\n", false},                          // wants "Skema;"
        {"VURN_cenA for x,,,,F,v\r\nSkema,Nr\r\nG,1,Navn\r\n", false},             // a comma file too
        {kHeader + "\r\n", false},                                                 // no heading line at all
    };
    for (const Case& c : cases) {
        const Read read = readBytes(c.bytes);
        EXPECT_EQ(read.status.ok(), c.accepted) << c.bytes;
        EXPECT_EQ(read.definition->CensusFormFlag, c.accepted) << c.bytes;
        // A caller must look at the status or the flag, since no box tells the user about this
        // rejection.
        EXPECT_TRUE(read.warnings.empty()) << c.bytes;  // rejected without a message of its own
    }
}

// Groups are numbered in the order they appear: Hovedvinduet 1, CEN-1845 2, Bruger 3, Imp 4, Dok
// 5. A line with field number 0 and a tag in the type column makes its group a special one, and
// only the two groups before the first of these count as data groups.
TEST(ReadDefinition, GroupsFieldsAndSpecialGroups) {
    // Literals such as "L\xF8" "benr." are split because b is a hex digit and would otherwise be
    // read as part of the escape.
    const Read read = readBytes(definitionFile({
        "Hovedvinduet;1;Indtastningsnr.;;8;Ja;;ZRV ;   1 120  50;Indtastningsnr.",
        "Hovedvinduet;2;Periode;;0;;;Periode",
        "CEN-1845;1;L\xF8" "benr.;Tal;6;;Ja;Auto;;L\xF8" "be nr.",
        "CEN-1845;2;\"F\xF8" "dt; dato\";Dato;;;Ja;;;F\xF8" "dselsdato;Dato",
        "CEN-1845;3;Erhverv;;30;;ja;A:04",
        "Bruger;0;Brugere;-USER-",
        "Bruger;1;Bruger-id;;6;Ja;Ja;UserID",
        "Imp;0;Importdokumentation;x-IMPORTDOC-x",
        "Imp;1;Indtastningsnr.;;8;Ja;;DocID",
        "Dok;0;Dokumentation;-DOC-",
        "Dok;1;Indtastningsnr.;;8;Ja;;DocID",
    }));
    ASSERT_TRUE(read.status.ok()) << read.status.message();
    EXPECT_TRUE(read.warnings.empty());
    const FormDefinition& d = *read.definition;
    EXPECT_EQ(d.groupCount, 5);
    EXPECT_EQ(d.dataGroupCount, 2);
    EXPECT_EQ(d.userGroup, 3);
    EXPECT_EQ(d.importDocGroup, 4);  // "-IMPORTDOC-" is not taken for "-DOC-"
    EXPECT_EQ(d.docGroup, 5);
    // A special group takes its title from the label of its 0 line, "Brugere" and not "Bruger". A
    // group without such a line keeps the name in its first column.
    EXPECT_EQ(trimmed(d.userTitle), "Brugere");
    EXPECT_EQ(trimmed(d.group(4).groupTitle), "Importdokumentation");
    EXPECT_EQ(trimmed(d.group(2).groupTitle), "CEN-1845");
    EXPECT_EQ(d.group(1).fieldCount, 2);
    EXPECT_EQ(d.group(2).fieldCount, 3);

    const FieldDefinition& date = d.field(2, 2);
    // The semicolon inside the quotes belongs to the label and does not start a new item.
    EXPECT_EQ(date.label, fixedWidth("F\xF8" "dt; dato", 80));
    EXPECT_EQ(date.typeCode, "Dato    ");
    EXPECT_EQ(date.fieldLength, 15);  // blank length: the date default
    EXPECT_EQ(date.tableColumn, "Ja");
    EXPECT_EQ(date.columnName, fixedWidth("F\xF8" "dselsdato", 60));
    EXPECT_EQ(date.altColumnName, fixedWidth("Dato", 60));
    // 5122. Each group takes 60 numbers: group 1 ends at 5120 and group 2 starts at 5121, so no
    // two fields share an id as long as no group has more than 60.
    EXPECT_EQ(date.controlId, 5000 + 60 * 2 + 2);
    EXPECT_EQ(d.field(1, 2).fieldLength, 8);  // 0: the default of other types
    EXPECT_EQ(d.field(1, 1).keyword, fixedWidth("ZRV", 50));
    // Leading blanks are kept in the layout code.
    EXPECT_EQ(d.field(1, 1).layoutCode, fixedWidth("   1 120  50", 40));

    // Default table columns: only "Ja", in field order, only in the transcription groups.
    EXPECT_TRUE(d.group(1).defaultTableColumns.empty());
    // Erhverv is marked "ja" in small letters and is left out. The user group's field does say
    // "Ja", yet its list stays empty because it is a special group.
    EXPECT_EQ(d.group(2).defaultTableColumns, (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(d.group(3).defaultTableColumns.empty());
}

TEST(ReadDefinition, LfAndCrLfFilesGiveTheSameDefinition) {
    // The quoted label runs over a line break, which must become a single blank whether it is CR
    // LF or LF alone.
    const std::vector<std::string> lines{kHeader, kHeading, "G;1;\"Navn\r\nfortsat\";;10", "G;2;Alder;Alder;3"};
    std::vector<std::string> lfLines = lines;
    // Index 2 is the first body line, after the header and the heading.
    lfLines[2] = "G;1;\"Navn\nfortsat\";;10";
    const Read crlf = readBytes(joinLines(withSpecialGroups(lines)));
    const Read lf = readBytes(joinLines(withSpecialGroups(lfLines), "\n"));
    ASSERT_TRUE(crlf.status.ok());
    ASSERT_TRUE(lf.status.ok());
    EXPECT_EQ(crlf.definition->field(1, 1).label, fixedWidth("Navn fortsat", 80));
    EXPECT_EQ(lf.definition->field(1, 1).label, crlf.definition->field(1, 1).label);
    // Shows that the line after the broken label is still read as a line of its own.
    EXPECT_EQ(lf.definition->field(1, 2).fieldLength, 3);
}

// Each case stops the reading at one faulty line. groupsRead counts the group being read at the
// stop, even the nameless one a blank line starts, but not a 51st, for which there is no room. A
// group whose lines lie apart starts again as a new group that expects field 1. A field number
// that is no number shows as -1, and 123456 is too wide for its four places and shows as ****.
TEST(ReadDefinition, StructuralErrorsStopTheReadingWithTheirMessages) {
    struct Case {
        const char* name;
        std::vector<std::string> body;
        std::string message;
        int groupsRead;
    };
    std::vector<std::string> manyGroups;
    // One more than the 50 groups that fit; the loop below likewise gives one more than the 60
    // fields.
    for (int g = 1; g <= 51; ++g) manyGroups.push_back("G" + std::to_string(g) + ";1;Felt");
    std::vector<std::string> manyFields;
    for (int f = 1; f <= 61; ++f) manyFields.push_back("G;" + std::to_string(f) + ";Felt");
    const Case cases[] = {
        {"gap in the field numbers", {"G;1;a", "G;2;b", "G;4;d", "H;1;never read"},
         "Skema fejl - jeg forventer felt nr.  3 i gruppen: G\r - jeg fik felt nr:   4", 1},
        {"field number that is no number", {"G;1;a", "G;x;b"},
         "Skema fejl - jeg forventer felt nr.  2 i gruppen: G\r - jeg fik felt nr:  -1", 1},
        {"huge field number", {"G;1;a", "G;123456;b"},
         "Skema fejl - jeg forventer felt nr.  2 i gruppen: G\r - jeg fik felt nr:****", 1},
        {"header line without a tag", {"G;1;a", "S;0;Special;-NOGET-"},
         "Skema fejl - gruppen: S starter med felt nr. 0", 2},
        {"blank body line", {"G;1;a", "", "H;1;b"}, "Skema fejl - gruppen:  starter med felt nr. 0", 2},
        {"51 groups", manyGroups, "Der er for mange grupper i skemaet - jeg mangler plads til: G51", 50},
        {"61 fields", manyFields, "Der er for mange felter i gruppen: G", 1},
        {"a group's lines apart", {"G;1;a", "H;1;b", "G;2;c"},
         "Skema fejl - jeg forventer felt nr.  1 i gruppen: G\r - jeg fik felt nr:   2", 3},
    };
    for (const Case& c : cases) {
        const Read read = readBytes(definitionFile(withSpecialGroups(c.body)));
        EXPECT_FALSE(read.status.ok()) << c.name;
        // The message that stops the reading is the last one; a milder warning may have come
        // before it.
        EXPECT_EQ(read.warnings.back(), c.message) << c.name;
        EXPECT_EQ(read.status.message(), c.message) << c.name;
        EXPECT_EQ(read.definition->groupCount, c.groupsRead) << c.name;
        // The special groups follow every faulty body, so a documentation group found here would
        // mean that the reader went on.
        EXPECT_EQ(read.definition->docGroup, 0) << c.name << ": nothing after the stop is read";
    }
}

TEST(ReadDefinition, FiftyGroupsOfSixtyFieldsFit) {
    std::vector<std::string> body;
    // 48 groups and the two special ones make exactly 50, so both limits are reached but not
    // passed.
    for (int g = 1; g <= 48; ++g) {
        for (int f = 1; f <= 60; ++f) body.push_back("G" + std::to_string(g) + ";" + std::to_string(f) + ";Felt");
    }
    const Read read = readBytes(definitionFile(withSpecialGroups(body)));
    ASSERT_TRUE(read.status.ok()) << read.status.message();
    EXPECT_EQ(read.definition->groupCount, 50);
    EXPECT_EQ(read.definition->group(48).fieldCount, 60);
    // The highest id in this file's groups of 60: 5000 + 2880 + 60 = 7940.
    EXPECT_EQ(read.definition->field(48, 60).controlId, 5000 + 60 * 48 + 60);
}

TEST(ReadDefinition, AHeaderLineAfterFieldsStartsTheFieldsAgain) {
    const Read read = readBytes(definitionFile({
        "G;1;a",
        "Dok;1;Gammelt felt",
        "Dok;0;Dokumentation;-DOC-",
        "Dok;1;Indtastningsnr.;;8;Ja;;DocID",
        "Dok;2;Sogn",
    }));
    ASSERT_TRUE(read.status.ok()) << read.status.message();
    EXPECT_EQ(read.definition->docGroup, 2);
    // "Gammelt felt" is gone: the 0 line sets the count back, and only the two fields after it
    // remain.
    EXPECT_EQ(read.definition->group(2).fieldCount, 2);
    EXPECT_EQ(read.definition->field(2, 1).keyword, fixedWidth("DocID", 50));
    // The group started before its header line, so it is not a transcription group.
    EXPECT_EQ(read.definition->dataGroupCount, 1);
}

// Without a special group to mark the end, the data groups stop one short of the last: two groups
// give a count of 1. The other tests therefore mostly add the special groups to their bodies.
TEST(ReadDefinition, WithoutSpecialGroupsTheLastGroupIsNoTranscriptionGroup) {
    const Read read = readBytes(definitionFile({"G;1;a", "H;1;b"}));
    ASSERT_TRUE(read.status.ok());
    EXPECT_EQ(read.definition->groupCount, 2);
    EXPECT_EQ(read.definition->dataGroupCount, 1);
    EXPECT_EQ(read.definition->docGroup, 0);
    EXPECT_EQ(read.definition->userGroup, 0);
    EXPECT_EQ(read.definition->importDocGroup, 0);
}

// A line whose first column is a row of dashes is not a field. Its words stand in the label
// column, and the keyword column names the list they go to. Such lines neither end the group
// around them nor use up a field number.
TEST(ReadDefinition, ListLinesAnywhereFillTheWordLists) {
    const Read read = readBytes(definitionFile(withSpecialGroups({
        "-----;0;Ole Peter;;;;;CM",
        "G;1;Navn;;40;;;Abc",
        "-----;1;af von de;;;;;abc",  // between two field lines: the group goes on
        "G;2;K\xF8n;;1;;;CMKU",
        "-----;x;Ane Maren;;;;;CK",     // column 2 no number: reported, the line still used
        "-------;2;Kim;;;;;CU",
        "-----;3;noget;;;;;XY",
    })));
    ASSERT_TRUE(read.status.ok()) << read.status.message();
    // Both faults are only reported and the reading goes on: the line with x still gives its
    // words, while the one for XY fills no list.
    EXPECT_EQ(read.warnings, (std::vector<std::string>{"Skema fejl - manglende feltnummer", "Ukendt specialtype XY"}));
    const FormDefinition& d = *read.definition;
    EXPECT_EQ(d.group(1).fieldCount, 2);
    // Each addition puts a blank in front of its words, so the list starts with one.
    EXPECT_EQ(d.SexWordsM, fixedWidth(" Ole Peter", 100));
    EXPECT_EQ(d.SexWordsK, fixedWidth(" Ane Maren", 100));
    EXPECT_EQ(d.SexWordsU, fixedWidth(" Kim", 100));
    // The abc line dropped the CM words read before it; CK and CU after it are added.
    EXPECT_EQ(trimmed(d.NameWords), " af von de Ane Maren Kim");
    // Checked apart, because trimmed() above hides the padding.
    EXPECT_EQ(d.NameWords.size(), 400u);
}

TEST(ReadDefinition, LinkedGroupsByXMinusInFieldTwo) {
    const Read read = readBytes(definitionFile(withSpecialGroups({
        "Hovedvinduet;1;Nr.;;8;;;ZRV ",
        "CEN-1845;1;L\xF8" "benr.;Tal;6;;;Auto",
        "Personer (CEN-1845);1;L\xF8" "benr.;Tal;6;;;Auto",
        "Personer (CEN-1845);2;Husstand;Tal;6;;;X-ref",
    })));
    ASSERT_TRUE(read.status.ok());
    const FormDefinition& d = *read.definition;
    // The link goes both ways: the earlier group holds the number of the later one, and the later
    // one holds the earlier number with a minus. Groups 2 and 3 thus get 3 and -2.
    EXPECT_EQ(d.group(2).groupLink, 3);
    EXPECT_EQ(d.group(3).groupLink, -2);
    // Each caption names the other group, with & in front and the bracketed part left out:
    // "Personer (CEN-1845)" gives "&Personer ".
    EXPECT_EQ(d.group(2).linkCaption, fixedWidth("&Personer ", 40));
    EXPECT_EQ(d.group(3).linkCaption, fixedWidth("&CEN-1845 ", 40));
    EXPECT_EQ(d.group(1).groupLink, 0);
}

// The link goes to the group just before, and group 1 has none. The definition is still accepted,
// merely without the link.
TEST(ReadDefinition, XMinusInGroupOneIsReportedAndNotLinked) {
    const Read read = readBytes(definitionFile(withSpecialGroups({"G;1;a", "G;2;Forrige;Tal;6;;;X-ref"})));
    EXPECT_TRUE(read.status.ok());
    EXPECT_EQ(read.warnings, std::vector<std::string>{
                                 "Skema fejl - gruppen: G er den f\xF8rste gruppe og kan ikke k\xE6" "des til gruppen f\xF8r den"});
    EXPECT_EQ(read.definition->group(1).groupLink, 0);
    EXPECT_TRUE(isBlank(read.definition->group(1).linkCaption));
}

// Neither fault stops the reading. "abc" is reported with the same text as a missing field number
// and gets 8, the length for ordinary types; -3 on a date field gets the date length of 15. A
// proper length such as 12 is kept.
TEST(ReadDefinition, LengthsThatAreNoNumberOrNegativeGetTheDefault) {
    const Read read = readBytes(definitionFile(withSpecialGroups({"G;1;a;;abc", "G;2;b;Dato;-3", "G;3;c;;12"})));
    ASSERT_TRUE(read.status.ok());
    EXPECT_EQ(read.warnings, (std::vector<std::string>{
                                 "Skema fejl - manglende feltnummer",
                                 "Skema fejl - feltl\xE6ngden -3 er negativ i gruppen: G felt nr. 2"}));
    EXPECT_EQ(read.definition->field(1, 1).fieldLength, 8);
    EXPECT_EQ(read.definition->field(1, 2).fieldLength, 15);
    EXPECT_EQ(read.definition->field(1, 3).fieldLength, 12);
}

// Items too long for their members are cut without failing the reading: the label from 100
// characters to 80, the keyword from 70 to 50, and "Jaja" and "Janej" both to "Ja".
TEST(ReadDefinition, OverLongItemsAreCutToTheirMembers) {
    const std::string longName(50, 'N');
    const Read read = readBytes(definitionFile(withSpecialGroups({
        longName + ";1;" + std::string(100, 'L') + ";Tekst   ekstra;4;Jaja;Janej;" + std::string(70, 'K'),
        std::string(40, 'N') + "andet;2;same group: the first 40 characters are equal",
    })));
    ASSERT_TRUE(read.status.ok()) << read.status.message();
    const FormDefinition& d = *read.definition;
    EXPECT_EQ(d.group(1).groupTitle, fixedWidth(std::string(40, 'N'), 60));
    // The names on the two lines differ only after character 40. Cut to 40 they are equal, so the
    // second line is field 2 of the same group and not a new one.
    EXPECT_EQ(d.group(1).fieldCount, 2);
    EXPECT_EQ(d.field(1, 1).label, std::string(80, 'L'));
    EXPECT_EQ(d.field(1, 1).typeCode, "Tekst   ");
    EXPECT_EQ(d.field(1, 1).obligatory, "Ja");
    EXPECT_EQ(d.field(1, 1).tableColumn, "Ja");
    EXPECT_EQ(d.field(1, 1).keyword, std::string(50, 'K'));
}

TEST(ReadDefinition, AFileEndingInsideAQuoteIsReported) {
    // Added after the last complete line. The quote is never closed, so the rest of the file, line
    // end included, lies inside it.
    const Read read = readBytes(definitionFile(kSpecialGroups) + "Dok;2;\"aldrig lukket;;8\r\n");
    EXPECT_EQ(read.warnings, std::vector<std::string>{"Skemafejl - manglende g\xE5se\xF8jne"});
    // The field is still counted, with question marks for the label that could not be read.
    EXPECT_EQ(trimmed(read.definition->field(2, 2).label), "????");
    EXPECT_EQ(read.definition->group(2).fieldCount, 2);
}

TEST(READ_DEFS, MissingUnreadableAndReadFiles) {
    test::TempFolder folder;
    auto definition = std::make_unique<FormDefinition>();
    ScriptedPrompter boxes;
    const std::filesystem::path definitionPath = folder / "VURN_cenAdef.csv";
    // The same path serves the first two calls: it fails while no file is there and succeeds once
    // the file has been written.
    const std::string missing = test::programPath(definitionPath);
    EXPECT_FALSE(READ_DEFS(1, missing, "/opt/vurn/", "VURN_cenA", *definition));
    EXPECT_EQ(boxes.texts().back(),
              "Jeg kan ikke finde definitionsfilen: " + missing + "\rPath: \"/opt/vurn/\" - type: \"VURN_cenA\"");

    test::writeFile(definitionPath, definitionFile(kSpecialGroups));
    EXPECT_TRUE(READ_DEFS(1, missing, "/opt/vurn/", "VURN_cenA", *definition));
    EXPECT_EQ(definition->groupCount, 2);

    // A folder can be found but not read as a file, so this reaches the reading error instead of
    // the message for a missing file. The 1 in the message is the first argument.
    const std::string folderPath = test::programPath(folder.path());
    EXPECT_FALSE(READ_DEFS(1, folderPath, "/opt/vurn/", "VURN_cenA", *definition));
    EXPECT_EQ(boxes.texts().back(), "File 1 - IOSTAT error #21 in Read_Defs");  // EISDIR
}

}  // namespace
}  // namespace vurn
