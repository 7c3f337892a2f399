// The help file reader and the texts of the help window.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/help/help_reader.h"
#include "app/help/help_window_text.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

using test::ScriptedPrompter;

// A definition of the given group titles, each with fields labelled "Felt 1", "Felt 2", ...
std::unique_ptr<FormDefinition> definitionOf(const std::vector<std::string>& titles) {
    // Fills in only the group count, the titles and the labels. The titles passed in count from 0
    // and the groups from 1; both texts are padded to fixed widths, 60 and 80.
    auto definition = std::make_unique<FormDefinition>();
    definition->groupCount = static_cast<std::int32_t>(titles.size());
    for (int g = 1; g <= definition->groupCount; ++g) {
        definition->group(g).groupTitle = fixedWidth(titles[static_cast<std::size_t>(g - 1)], 60);
        for (int f = 1; f <= kMaxFields; ++f) definition->field(g, f).label = fixedWidth("Felt " + std::to_string(f), 80);
    }
    return definition;
}

// The order counts: these become sections 1 to 5, and a help file without a common block must
// bring them in this sequence. CEN-1845 is also the start of the title after it.
const std::vector<std::string> kTitles = {"Hovedvinduet", "CEN-1845", "CEN-1845-Personer", "Brugere", "Dokumentation"};

std::string helpFile(const std::vector<std::string>& body, const std::string& lineOne = "Tekster;;;;Version 7") {
    // The default first line has the run of four semicolons by which the reader finds its
    // separator, and the version after it.
    std::string bytes = lineOne + "\r\n";
    for (const std::string& line : body) bytes += line + "\r\n";
    return bytes;
}

// The outcome of one load, with the definition kept beside the store because the window texts need
// both. text() and key() trim off the padding, so an unfilled entry reads as an empty string.
struct Loaded {
    std::unique_ptr<FormDefinition> definition = definitionOf(kTitles);
    std::unique_ptr<HelpStore> store = std::make_unique<HelpStore>();
    Status status;
    std::vector<std::string> warnings;

    std::string text(int entry, int section) const { return std::string(trimRight(store->entry(entry, section).text)); }
    std::string key(int entry, int section) const { return std::string(trimRight(store->entry(entry, section).key)); }
};

// Runs one load with a prompter in place that takes the message boxes. The status is returned and
// not checked here, so that tests of failing files can use it too.
Loaded load(const std::string& bytes, const std::vector<std::string>& titles = kTitles) {
    ScriptedPrompter boxes;
    Loaded loaded;
    loaded.definition = definitionOf(titles);
    loaded.status = loadHelp(bytes, *loaded.definition, *loaded.store);
    loaded.warnings = boxes.texts();
    return loaded;
}

TEST(LoadHelp, SectionsInGroupOrderWithAReferenceSection) {
    const Loaded loaded = load(helpFile({
        "Generelt;1;Indtastning;S\xE5" "dan bruges programmet",
        "Generelt;2;Stop;Om stopfelter",
        "Hovedvinduet;1;ZRV;Indtastningsnummeret",
        ";x;2;Sogn;\"Sognet; med semikolon\"",  // blank column 1: column 2 is dropped
        "CEN-1845;1;;L\xF8" "benummer",
        "CEN-1845;2;Sogn;\"Tekst over\r\nto linier\"",
        " ---------;;;",
        "Opslag;1;ZRV;Om numre",
        "Opslag;2;Sogn;Skriv sognets navn",
    }));
    ASSERT_TRUE(loaded.status.ok()) << loaded.status.message();
    EXPECT_TRUE(loaded.warnings.empty());
    EXPECT_EQ(loaded.store->HelpVersion, fixedWidth("Version 7", 40));
    EXPECT_EQ(loaded.text(1, 0), "S\xE5" "dan bruges programmet");
    EXPECT_EQ(loaded.key(2, 0), "Stop");
    EXPECT_EQ(loaded.text(2, 1), "Sognet; med semikolon");
    EXPECT_EQ(loaded.text(2, 2), "Tekst over to linier");
    EXPECT_EQ(loaded.store->ReferenceSection, 3);  // the section after group 2, the last one read
    EXPECT_EQ(loaded.store->ReferenceCount, 2);
    EXPECT_EQ(loaded.text(2, 3), "Skriv sognets navn");
}

TEST(LoadHelp, FailuresEndTheLoadWithTheirMessages) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // In order mode each section has to be that of the next group, so CEN-1845 right after
    // Generelt stops the load at Hovedvinduet. A section marked * switches to search mode, where a
    // section only needs some title that begins with its name.
    const Case cases[] = {
        {"no run of four separators", "Tekster;;;Version\r\nGenerelt;1;a;b\r\n", "Field separator not identified !"},
        {"empty file", "", "Field separator not identified !"},
        {"order mode: not the next group", helpFile({"Generelt;1;a;b", "CEN-1845;1;a;b"}),
         "Jeg mangler hj\xE6lpetekster for: Hovedvinduet\rFik hj\xE6lpetekster for: CEN-1845"},
        {"order mode: a section with no next group",
         helpFile({"Hovedvinduet;1;a;b", "CEN-1845;1;a;b", "CEN-1845-Personer;1;a;b", "Brugere;1;a;b",
                   "Dokumentation;1;a;b", "Dokumentation2;1;a;b"}),
         "Jeg mangler hj\xE6lpetekster for: Dokumentation2"},
        {"search mode: no title begins with the name", helpFile({"Generelt;1;a;b", "*;1;x;y", "Ukendt;1;a;b"}),
         "Jeg mangler hj\xE6lpetekster for: Ukendt"},
    };
    for (const Case& c : cases) {
        const Loaded loaded = load(c.bytes);
        EXPECT_FALSE(loaded.status.ok()) << c.name;
        EXPECT_EQ(loaded.warnings, std::vector<std::string>{c.message}) << c.name;
    }
}

TEST(LoadHelp, EntriesMustBeNumberedWithoutGaps) {
    // The blank number in the first line gives entry 0. After 1 and 2 comes 4, so the first
    // warning names 3, the number expected and not the one found. Rows 4 and 5 are not stored, and
    // the load still ends well.
    const Loaded loaded = load(helpFile({
        "Hovedvinduet;;Nul;Entry 0 from the first line",
        "Hovedvinduet;1;a;one",
        "Hovedvinduet;2;b;two",
        "Hovedvinduet;4;d;four",
        "Hovedvinduet;5;e;five",
        "Hovedvinduet;0;z;a 0 after a numbered entry",
        "CEN-1845;x;a;no number",
    }));
    ASSERT_TRUE(loaded.status.ok());
    EXPECT_EQ(loaded.warnings, (std::vector<std::string>{
                                   "Manglende felt #  3 i hj\xE6lp for Hovedvinduet",
                                   "Manglende felt #  4 i hj\xE6lp for Hovedvinduet",
                                   "Manglende felt #  4 i hj\xE6lp for Hovedvinduet",
                                   "Skema fejl - manglende feltnummer",
                                   "Manglende felt #  0 i hj\xE6lp for CEN-1845",
                               }));
    EXPECT_EQ(loaded.text(0, 1), "Entry 0 from the first line");
    EXPECT_EQ(loaded.text(2, 1), "two");
    EXPECT_EQ(loaded.text(4, 1), "");
    EXPECT_EQ(loaded.text(5, 1), "");
}

TEST(LoadHelp, SixtyOneEntriesInASectionDropTheLastWithAWarning) {
    std::vector<std::string> body;
    // Entries run to 60, so number 61 is one too many. The section after it has to be read as
    // usual.
    for (int n = 1; n <= 61; ++n) body.push_back("Hovedvinduet;" + std::to_string(n) + ";k;tekst " + std::to_string(n));
    body.push_back("CEN-1845;1;k;next section");
    const Loaded loaded = load(helpFile(body));
    ASSERT_TRUE(loaded.status.ok());
    EXPECT_EQ(loaded.warnings, std::vector<std::string>{
                                   "Der er for mange felter i hj\xE6lp for Hovedvinduet - felt # 61 og de efterf\xF8lgende springes over"});
    EXPECT_EQ(loaded.text(60, 1), "tekst 60");
    EXPECT_EQ(loaded.text(1, 2), "next section");
}

TEST(LoadHelp, AReferenceSectionAboveFiftyOneIsDropped) {
    std::vector<std::string> titles;
    std::vector<std::string> body;
    for (int g = 1; g <= 50; ++g) {
        titles.push_back("Gruppe" + std::to_string(g));
        body.push_back("Gruppe" + std::to_string(g) + ";1;k;g" + std::to_string(g));
    }
    // Groups take sections 1 to 50, and the first dashed line puts the reference section at 51,
    // the last there is. The second would be 52 and is dropped; its two rows must not change
    // ReferenceCount, which stays 1.
    body.insert(body.end(), {" ---------", "Opslag;1;k;section 51", " ---------", "Mere;1;k;would be 52", "Mere;2;k;x"});
    const Loaded loaded = load(helpFile(body), titles);
    ASSERT_TRUE(loaded.status.ok()) << loaded.status.message();
    EXPECT_EQ(loaded.warnings, std::vector<std::string>{
                                   "Der er ikke plads til flere opslagsafsnit i hj\xE6lpefilen - afsnittet springes over"});
    EXPECT_EQ(loaded.store->ReferenceSection, 51);
    EXPECT_EQ(loaded.text(1, 51), "section 51");
    EXPECT_EQ(loaded.store->ReferenceCount, 1);
}

TEST(LoadHelp, ACommonBlockFillsEverySectionAndEndsOrderMode) {
    const Loaded loaded = load(helpFile({
        "Generelt;1;G1;general 1",
        "Generelt;2;G2;general 2",
        "*;1;Std;default 1",
        "*;2;Std;default 2",
        "CEN-1845-Per;1;P;persons 1",  // search mode: any order, found by the start of the title
        "Hovedvinduet;1;H;main 1",
        "Generelt;1;G1;general again",  // reopens section 0 with the counter at 0
    }));
    ASSERT_TRUE(loaded.status.ok()) << loaded.status.message();
    EXPECT_TRUE(loaded.warnings.empty()) << loaded.warnings.front();
    EXPECT_EQ(loaded.text(1, 0), "general again");
    EXPECT_EQ(loaded.text(2, 0), "default 2");  // the block overwrote the general entry
    // CEN-1845-Per is found as the start of title 3; title 2, CEN-1845, is shorter and does not
    // begin with it.
    EXPECT_EQ(loaded.text(1, 3), "persons 1");
    EXPECT_EQ(loaded.text(2, 3), "default 2");
    EXPECT_EQ(loaded.text(1, 51), "default 1");
    EXPECT_EQ(loaded.text(1, 1), "main 1");  // the group's own section overwrites the block entry by entry
    EXPECT_EQ(loaded.text(2, 1), "default 2");
}

TEST(LoadHelp, UnfilledEntriesReadBlankOfTheirWidthsAndALoadForgetsTheFileBefore) {
    Loaded loaded = load(helpFile({"Generelt;1;G1;general 1", "*;1;Std;default 1", "Hovedvinduet;1;H;main 1"}));
    ASSERT_TRUE(loaded.status.ok()) << loaded.status.message();
    // The block has only entry 1, so these are unfilled: entry 2 of the general section, entry 0
    // of section 1, and the last entry of the last section. They hold blanks to the full width,
    // not empty strings.
    for (const auto& [entry, section] : {std::pair{2, 0}, std::pair{0, 1}, std::pair{60, 51}}) {
        EXPECT_EQ(loaded.store->entry(entry, section).key, std::string(kHelpKeyWidth, ' '));
        EXPECT_EQ(loaded.store->entry(entry, section).text, std::string(kHelpTextWidth, ' '));
    }
    EXPECT_THROW(loaded.store->entry(61, 0), std::out_of_range);
    EXPECT_THROW(loaded.store->entry(0, 52), std::out_of_range);

    ScriptedPrompter boxes;
    // The second load goes into the same store, so loadHelp itself has to clear it.
    ASSERT_TRUE(loadHelp(helpFile({"Generelt;1;G1;only this"}), *loaded.definition, *loaded.store).ok());
    EXPECT_EQ(loaded.text(1, 0), "only this");
    EXPECT_EQ(loaded.text(1, 1), "");  // the block and the group entry of the file before are gone
    EXPECT_EQ(loaded.text(1, 51), "");
}

TEST(LoadHelp, EntriesBeforeTheFirstSectionAndACommonBlockThereAreSkipped) {
    // Without a Generelt section the file may start with the first group. The * row before it
    // belongs to no section, and entry 1 of section 0 stays blank.
    const Loaded loaded = load(helpFile({"*;1;x;ignored", "Hovedvinduet;1;a;main", "CEN-1845;1;b;in order"}));
    ASSERT_TRUE(loaded.status.ok()) << loaded.status.message();
    EXPECT_EQ(loaded.text(1, 0), "");
    EXPECT_EQ(loaded.text(1, 2), "in order");
}

TEST(LoadHelp, AHeadingWordSkipsBlankLinesAndTheHeadingLine) {
    const Loaded loaded = load(helpFile({"", "   ", "", "Afsnit;Nr;N\xF8gle;Tekst;5;6;7;8;9", "Generelt;1;a;first body line"},
                                        "Hj\xE6lp til VURN_cenA;;;;H 1.0"));
    ASSERT_TRUE(loaded.status.ok());
    EXPECT_EQ(loaded.text(1, 0), "first body line");
    const Loaded quoted = load(helpFile({"Afsnit;Nr", "Generelt;1;a;b"}, "\"Hj\xE6lp\";;;;v"));
    EXPECT_EQ(quoted.text(1, 0), "b");
    const Loaded plain = load(helpFile({"Generelt;1;a;line 2 is a body line"}));
    EXPECT_EQ(plain.text(1, 0), "line 2 is a body line");
}

TEST(LoadHelp, AnOverlongTextIsStoredCutWithTwoWarnings) {
    // 300 and 300 characters with a space for the line break make 601, more than the store holds.
    // The text is cut to kHelpTextWidth; as its last character is not blank, trimming takes
    // nothing off.
    const std::string longText = "\"" + std::string(300, 'a') + "\r\n" + std::string(300, 'b') + "\"";
    const Loaded loaded = load(helpFile({"Hovedvinduet;1;k;" + longText}));
    ASSERT_TRUE(loaded.status.ok());
    ASSERT_EQ(loaded.warnings.size(), 2u);
    EXPECT_EQ(loaded.warnings[0].substr(0, 21), "Hj\xE6lpetekst for lang\r");
    EXPECT_EQ(loaded.warnings[1], "Felt #  1 for Hovedvinduet");
    EXPECT_EQ(loaded.text(1, 1).size(), kHelpTextWidth);
}

TEST(LoadHelp, LfAndCrLfFilesAndTheEndOfAFileInsideAQuote) {
    const Loaded lf = load("Tekster;;;;v\nGenerelt;1;a;\"over\nlinier\"\n");
    EXPECT_EQ(lf.text(1, 0), "over linier");
    // A file that ends inside a quote loads with a warning, and the text is replaced by question
    // marks; the part already read is lost.
    const Loaded open = load(helpFile({"Generelt;1;a;\"never closed"}));
    EXPECT_TRUE(open.status.ok());
    EXPECT_EQ(open.warnings, std::vector<std::string>{"Skemafejl - manglende g\xE5se\xF8jne"});
    EXPECT_EQ(open.text(1, 0), "????");
}

TEST(HelpWindowText, CaptionsByFieldAndGroup) {
    const Loaded loaded = load(helpFile({"Generelt;1;Indtastning;a", "Generelt;2;stopfelterne;b"}));
    const FormDefinition& d = *loaded.definition;
    // The arguments are field, then group. In group 0, fields 0 and 1 give the general caption and
    // field 2 its key; in group 3 the caption comes from the field's label, though the file has no
    // help for it.
    EXPECT_EQ(helpWindowText(*loaded.store, d, 1, 0).title, "Generelt vedr. indtastningsprogrammet");
    EXPECT_EQ(helpWindowText(*loaded.store, d, 0, 0).title, "Generelt vedr. indtastningsprogrammet");
    EXPECT_EQ(helpWindowText(*loaded.store, d, 2, 0).title, "Hj\xE6lp vedr. stopfelterne");
    EXPECT_EQ(helpWindowText(*loaded.store, d, 7, 3).title, "Hj\xE6lp vedr. Felt 7");
    EXPECT_EQ(helpWindowText(*loaded.store, d, 2, 0).fieldText, "b");
    // Numbers outside the store show blank texts and never reach outside it.
    for (const auto& [field, group] : {std::pair{61, 1}, {-1, 2}, {3, 52}, {5, -3}, {0, 51}}) {
        const HelpWindowText shown = helpWindowText(*loaded.store, d, field, group);
        EXPECT_EQ(shown.fieldText, "") << field << "," << group;
        EXPECT_EQ(shown.referenceText, "") << field << "," << group;
    }
}

TEST(HelpWindowText, ReferenceTextByKeyAndLineBreaks) {
    // The file marks a line break with two characters, a backslash and an n; the window text has a
    // carriage return in its place.
    const Loaded loaded = load(helpFile({
        "Generelt;1;Dato;Om datoer",
        "Hovedvinduet;1;Dato;Linie 1\\nLinie 2\\n\"\\n\" i egen tekst",
        "Hovedvinduet;2;;blank key",
        "Hovedvinduet;3;Sogn;sogn",
        " ---------",
        "Opslag;1;Sogn;F\xF8r\\nSkriv \"\\n\" for linieskift\\nefter",
        "Opslag;2;;blank reference key",
        "Opslag;3;Dato;Datoform",
    }));
    ASSERT_TRUE(loaded.status.ok()) << loaded.status.message();
    const FormDefinition& d = *loaded.definition;
    const HelpWindowText date = helpWindowText(*loaded.store, d, 1, 1);
    EXPECT_EQ(date.fieldText, "Linie 1\rLinie 2\r\"\r\" i egen tekst");  // in the field's own text every \n breaks
    // The reference is found by key, not by number: entry 1 has the key Dato, which is entry 3 of
    // the reference section. The general section has that key too but is not used while there is a
    // reference section.
    EXPECT_EQ(date.referenceText, "Datoform");
    // In a reference text the marks are replaced only up to the first one in quotes, so the mark
    // before efter stays as it is.
    EXPECT_EQ(helpWindowText(*loaded.store, d, 3, 1).referenceText, "F\xF8r\rSkriv \"\\n\" for linieskift\\nefter");
    // A blank key is matched like any other: the blank key of entry 2 finds the blank key in the
    // reference section.
    EXPECT_EQ(helpWindowText(*loaded.store, d, 2, 1).referenceText, "blank reference key");

    // Without a reference section the general section is looked up by key.
    const Loaded general = load(helpFile({"Generelt;1;Dato;Om datoer", "Hovedvinduet;1;Dato;dato"}));
    EXPECT_EQ(helpWindowText(*general.store, *general.definition, 1, 1).referenceText, "Om datoer");
}

TEST(LOAD_HELP, FindsTheFileBesideTheProgramAndReportsAMissingOne) {
    test::TempFolder folder;
    const auto definition = definitionOf(kTitles);
    auto store = std::make_unique<HelpStore>();
    ScriptedPrompter boxes;
    test::writeFile(folder / "VURN_cenAhlp.csv", helpFile({"Generelt;1;a;beside the program"}));
    EXPECT_TRUE(LOAD_HELP(test::programPath(folder.path()) + "/", "VURN_cenA", *definition, *store));
    EXPECT_EQ(store->HelpPath, test::programPath(folder / "VURN_cenAhlp.csv"));
    EXPECT_EQ(trimRight(store->entry(1, 0).text), "beside the program");

    // No such file exists, and HelpPath ends with the place in the current directory, which is the
    // path the message names. It is set although the load fails.
    EXPECT_FALSE(LOAD_HELP(test::programPath(folder.path()), "VURN_ingen", *definition, *store));
    EXPECT_EQ(boxes.texts().back(), "Jeg kan ikke finde Hj\xE6lpefilen: " + store->HelpPath);
    EXPECT_EQ(store->HelpPath, test::programPath(std::filesystem::current_path() / "VURN_ingenhlp.csv"));
}

}  // namespace
}  // namespace vurn
