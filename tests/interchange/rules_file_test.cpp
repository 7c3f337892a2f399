// The rules file: a round trip that keeps every rule, the checks of transcription and data
// type, and hostile files that must leave the current rules as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/text.h"
#include "interchange/rules_file.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

// The transcription K1234 with two groups: 3, whose field names a test can replace to play a group
// that has changed, and 4. Any other number gives nothing, which stands for a data type without a
// group.
RulesFileTarget target(std::vector<std::string> exportNames = {"Navn", "Alder", "K\xF8n"}) {
    RulesFileTarget t;
    t.transcriptionNumber = "K1234";
    // The names are copied into the lambda, because it is called after the parameter is gone.
    t.group = [exportNames](int group) -> std::optional<RulesFileGroup> {
        if (group == 3) return RulesFileGroup{"Personer (FT)", exportNames};
        if (group == 4) return RulesFileGroup{"Huse", {"Nr"}};
        return std::nullopt;
    };
    return t;
}

// Three columns, a split of column 2 into helper fields 4 and 5, a translation of column 3, a
// merge of 1 with 3, a skip flag and a mapping.
ImportRuleSet sampleRules() {
    ImportRuleSet rules;
    rules.dataType = 3;
    rules.recordsToSkip = 2;
    // One more than the six named fields; the file writes 6. Fields 1 to 3 are the columns and 4
    // to 6 the helper fields.
    rules.fieldsInUse = 7;
    const char* names[] = {"Nr", "Navn", "Alder", "Fornavn= Navn f\xF8r [og/,]", "Efternavn= Navn efter [og/,]", "Hele"};
    for (int k = 1; k <= 6; ++k) rules.fieldNames.at(k) = fixedWidth(names[k - 1], kRuleNameWidth);
    ImportRule& split = rules.rule(2);
    split.type = kRuleSplit;
    // For a split, a1 and a2 are the helper fields that take the two parts. For the merge below,
    // a1 is the partner field and a2 the helper field for the result.
    split.a1 = 4;
    split.a2 = 5;
    split.text = fixedWidth("og/,", kRuleTextWidth);
    split.name1 = fixedWidth("Fornavn", kRuleNameWidth);
    split.name2 = fixedWidth("Efternavn", kRuleNameWidth);
    split.skipIfBlank = true;
    ImportRule& translate = rules.rule(3);
    translate.type = kRuleTranslate;
    translate.text = fixedWidth("|ja=>J|nej=>N| =>?", kRuleTextWidth);
    ImportRule& merge = rules.rule(1);
    merge.type = kRuleMerge;
    merge.a1 = 3;
    merge.a2 = 6;
    merge.text = fixedWidth("\"\"", kRuleTextWidth);
    merge.name1 = fixedWidth("Hele", kRuleNameWidth);
    rules.rule(6).skipIfBlank = true;  // a skip flag on a field without a rule
    // The index is the database field and the value the import field that feeds it, 0 for none:
    // database field 1 is filled from helper field 4, Fornavn.
    rules.mapping.at(1) = 4;
    rules.mapping.at(2) = 3;
    return rules;
}

std::string compose(const ImportRuleSet& rules) {
    std::string bytes;
    EXPECT_TRUE(composeRulesFile(rules, target(), bytes).ok());
    return bytes;
}

// Compares the slots beyond fieldsInUse too, so a leftover in an unused field shows up, and the
// names with their padding. EXPECT rather than ASSERT lets one run report all the differences.
void expectSameRules(const ImportRuleSet& got, const ImportRuleSet& want) {
    EXPECT_EQ(got.fieldsInUse, want.fieldsInUse);
    EXPECT_EQ(got.recordsToSkip, want.recordsToSkip);
    EXPECT_EQ(got.dataType, want.dataType);
    for (int k = 1; k <= kRuleFields; ++k) EXPECT_TRUE(got.rule(k) == want.rule(k)) << "rule of field " << k;
    for (int k = 1; k <= kImportFields; ++k) EXPECT_EQ(got.fieldNames.at(k), want.fieldNames.at(k)) << "name " << k;
    for (int k = 1; k <= kDatabaseFields; ++k) EXPECT_EQ(got.mapping.at(k), want.mapping.at(k)) << "mapping " << k;
}

// SAVE_RULES is given the path of the import file and works out the name of the rules file itself,
// which is why the load asks for folk.imp.
TEST(RulesFile, SavedRulesLoadBackUnchanged) {
    TempFolder folder;
    const std::string importPath = programPath(folder / "folk.csv");
    const ImportRuleSet saved = sampleRules();
    ScriptedPrompter boxes;
    SAVE_RULES(importPath, saved, target());
    EXPECT_TRUE(boxes.texts().empty());

    ImportRuleSet loaded;
    // With the type left at 0 the load would take over the file's type and warn about it, and the
    // check for no boxes would fail.
    loaded.dataType = 3;
    EXPECT_TRUE(LOAD_RULES(programPath(folder / "folk.imp"), loaded, target()));
    EXPECT_TRUE(boxes.texts().empty());
    expectSameRules(loaded, saved);
}

TEST(RulesFile, TheFileIsWrittenInItsLineFormats) {
    const std::string bytes = compose(sampleRules());
    // A fieldsInUse of 7 is written as 6 fields. A rule line holds field, type, a1, a2 and name,
    // so 1, 2, 3, 6 is field 1 with a merge, partner 3 and the result in 6.
    EXPECT_TRUE(startsWith(bytes, "Importregler for K1234   \r\n 3 Personer (FT)\r\n 2 post(er) skippes inden import\r\n"
                                  " 6 felter (incl. hj\xE6lpefelter) er i brug\r\nNr Type A1  A2 Navn\r\n"
                                  " 1   2   3   6 Nr\r\n"));
    // One flag for each of the six fields, T at 2 and 6. Then come the data type with its group,
    // the group's field names at the time of saving, and the mappings as database field, import
    // field and the import field's name. A line with 0 closes the list.
    EXPECT_NE(bytes.find("\r\n F T F F F T\r\n 3,Personer (FT)\r\n 3,Navn;Alder;K\xF8n;\r\n 1, 4,Fornavn= Navn f\xF8r [og/,]\r\n"
                         " 2, 3,Alder\r\n 0\r\n"),
              std::string::npos);
}

// Sixty names make a line of about 400 characters; fieldsMatch would fail if the writer or the
// reader cut it short.
TEST(RulesFile, AGroupOfManyFieldsWritesEveryName) {
    std::vector<std::string> many;
    for (int k = 1; k <= 60; ++k) many.push_back("Felt" + decimal(k));
    ImportRuleSet rules = sampleRules();
    std::string bytes;
    ASSERT_TRUE(composeRulesFile(rules, target(many), bytes).ok());
    const RulesFileReading reading = readRulesFile(bytes, rules, target(many));
    EXPECT_TRUE(reading.complete);
    EXPECT_TRUE(reading.fieldsMatch);
}

TEST(RulesFile, AFileWithoutTheCaptionLineLoads) {
    std::string bytes = compose(sampleRules());
    const std::string caption = "Nr Type A1  A2 Navn\r\n";
    bytes.erase(bytes.find(caption), caption.size());
    ImportRuleSet current;
    current.dataType = 3;
    const RulesFileReading reading = readRulesFile(bytes, current, target());
    EXPECT_TRUE(reading.complete && reading.fieldsMatch);
    expectSameRules(reading.rules, sampleRules());
}

TEST(RulesFile, TranscriptionAndDataTypeAreChecked) {
    const std::string bytes = compose(sampleRules());
    ImportRuleSet current;
    current.dataType = 3;

    RulesFileTarget other = target();
    other.transcriptionNumber = "k1234";  // case does not count
    EXPECT_TRUE(readRulesFile(bytes, current, other).complete);
    other.transcriptionNumber = "K9999";
    RulesFileReading refused = readRulesFile(bytes, current, other);
    EXPECT_FALSE(refused.complete);
    EXPECT_EQ(refused.warnings, std::vector<std::string>{"Filen indeholder Importregler for K1234 og ikke et regels\xE6t for K9999"});

    current.dataType = 0;  // none chosen: the file's type is taken
    RulesFileReading adopted = readRulesFile(bytes, current, target());
    EXPECT_TRUE(adopted.complete && adopted.fieldsMatch);
    EXPECT_EQ(adopted.rules.dataType, 3);
    EXPECT_EQ(adopted.warnings, std::vector<std::string>{"Imports\xE6ttet h\xF8rer til datatypen:  Personer (FT)"});

    // Group 4 exists, but the file is for group 3, and a type that is already chosen is not
    // replaced by the file's.
    current.dataType = 4;
    EXPECT_FALSE(readRulesFile(bytes, current, target()).complete);
}

TEST(RulesFile, AGroupThatGainedAFieldIsToldAndChangesNothing) {
    TempFolder folder;
    ScriptedPrompter boxes;
    SAVE_RULES(programPath(folder / "folk.csv"), sampleRules(), target());
    ImportRuleSet current;
    current.dataType = 3;
    // A mark that neither an empty rule set nor the file has, since the file's rule 1 is a merge.
    // A reset or a half-done load would therefore show in the comparison.
    current.rule(1).type = kRuleFixedText;
    const ImportRuleSet before = current;
    EXPECT_FALSE(LOAD_RULES(programPath(folder / "folk.imp"), current, target({"Navn", "Alder", "K\xF8n", "Stilling"})));
    EXPECT_EQ(boxes.texts().size(), 1u);
    expectSameRules(current, before);
}

TEST(RulesFile, AMappingWhoseNameNoLongerMatchesIsIgnored) {
    std::string bytes = compose(sampleRules());
    const std::size_t at = bytes.find(" 2, 3,Alder");
    // The new text is as long as the old one and differs only in the name, so the line is still
    // well formed. Just this mapping falls back to 0; the one for database field 1 stays.
    bytes.replace(at, 11, " 2, 3,Alter");
    ImportRuleSet current;
    current.dataType = 3;
    const RulesFileReading reading = readRulesFile(bytes, current, target());
    EXPECT_TRUE(reading.complete);
    EXPECT_EQ(reading.rules.mapping.at(1), 4);
    EXPECT_EQ(reading.rules.mapping.at(2), 0);
}

// One way to spoil a good file: change gets the bytes of a correct one and returns the damaged
// ones, and the first box shown must begin with warningStart.
struct Damage {
    const char* what;
    std::function<std::string(std::string)> change;
    const char* warningStart;
};

TEST(RulesFile, HostileFilesAreToldAndLeaveTheRulesAsTheyWere) {
    // Builds a change that swaps the first place where from occurs. Both texts are captured by
    // value, as the change is called later, from the table. A text that is not found fails the
    // test, so no case runs unnoticed on an undamaged file.
    const auto replace = [](std::string from, std::string to) {
        return [from, to](std::string bytes) {
            const std::size_t at = bytes.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            return bytes.replace(at, from.size(), to);
        };
    };
    // These strings must live as long as the table, which keeps only pointers to their characters.
    const std::string incomplete = "Regels\xE6ttet for K1234 er ukomplet - revid\xE9r og gem p\xE5ny";
    const std::string readError = "L\xE6sefejl i regels\xE6ttet for K1234 ved linien\r";
    const std::vector<Damage> damages = {
        {"empty", [](std::string) { return std::string(); }, incomplete.c_str()},
        {"cut before the closing line", [](std::string b) { return b.substr(0, b.rfind(" 0\r\n")); }, incomplete.c_str()},
        {"cut in the rules", [](std::string b) { return b.substr(0, b.find("Import filtre")); }, incomplete.c_str()},
        {"field count above 60", replace(" 6 felter", "61 felter"), readError.c_str()},
        {"field count not a number", replace(" 6 felter", "xx felter"), readError.c_str()},
        {"rule number out of turn", replace(" 2   1   4   5 Navn", " 3   1   4   5 Navn"), readError.c_str()},
        {"unknown rule type", replace(" 2   1   4   5 Navn", " 2  99   4   5 Navn"), readError.c_str()},
        {"merge partner beyond the fields", replace(" 1   2   3   6 Nr", " 1   2  77   6 Nr"), readError.c_str()},
        {"multiple split of 40 pieces", replace(" 1   2   3   6 Nr", " 1   9  40   6 Nr"), readError.c_str()},
        {"missing numbered line", replace(" 3   5   0   0 Alder\r\n", ""), readError.c_str()},
        {"over-long rule text", replace(" 2 og/,", " 2 " + std::string(5000, 'x')), readError.c_str()},
        {"over-long name", replace("Navn\r\n", std::string(100, 'n') + "\r\n"), readError.c_str()},
        {"bad skip flag", replace(" F T F F F T", " F T F X F T"), readError.c_str()},
        {"mapping to database field 61", replace(" 2, 3,Alder", "61, 3,Alder"), readError.c_str()},
        {"mapping from field 121", replace(" 2, 3,Alder", " 2,121,Alder"), readError.c_str()},
        {"mapping line without commas", replace(" 2, 3,Alder", " 2 3 Alder"), readError.c_str()},
        {"data type of no group", replace(" 3 Personer (FT)\r\n", "77 Personer (FT)\r\n"), "Imports\xE6ttet"},
    };
    for (const Damage& d : damages) {
        ImportRuleSet current;
        // With type 3 chosen, a file of type 77 would already be refused for the mismatch. Type 0
        // makes the reader turn to the file's own type, and then the group lookup finds nothing.
        current.dataType = d.what == std::string("data type of no group") ? 0 : 3;
        current.rule(1).type = kRuleFixedText;
        current.fieldNames.at(1) = fixedWidth("f\xF8r", kRuleNameWidth);
        const ImportRuleSet before = current;
        TempFolder folder;
        // The stream is a temporary that closes at the end of this statement, so the load finds
        // the whole file on disk.
        std::ofstream(folder / "folk.imp", std::ios::binary) << d.change(compose(sampleRules()));
        ScriptedPrompter boxes;
        EXPECT_FALSE(LOAD_RULES(programPath(folder / "folk.imp"), current, target())) << d.what;
        ASSERT_FALSE(boxes.texts().empty()) << d.what;
        EXPECT_TRUE(startsWith(boxes.texts().front(), d.warningStart)) << d.what << ": " << boxes.texts().front();
        // Holds for the rule text of 5000 characters as well, so a box may not carry a whole line
        // of the file.
        EXPECT_LE(boxes.texts().back().size(), 300u) << d.what;
        expectSameRules(current, before);
    }
}

TEST(RulesFile, MissingAndHugeFilesAreTold) {
    TempFolder folder;
    ScriptedPrompter boxes;
    ImportRuleSet current;
    EXPECT_FALSE(LOAD_RULES(programPath(folder / "none.imp"), current, target()));
    // Three megabytes of x must be refused with the same words as a missing file, and not as a
    // misread line.
    std::ofstream(folder / "huge.imp", std::ios::binary) << std::string(3 * 1024 * 1024, 'x');
    EXPECT_FALSE(LOAD_RULES(programPath(folder / "huge.imp"), current, target()));
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>(2, "Det lykkedes ikke at l\xE6se regels\xE6ttet")));
}

TEST(RulesFile, ASaveThatCannotBeWrittenIsToldAndKeepsTheOldFile) {
    TempFolder folder;
    ScriptedPrompter boxes;
    SAVE_RULES(programPath(folder / "missing-folder/folk.csv"), sampleRules(), target());
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_TRUE(startsWith(boxes.texts()[0], "Jeg kan ikke gemme regels\xE6ttet - (iostat="));
}

// The save as a run starts: the user may have declined to load the rules file that is there,
// so a file with other rules is replaced only on Yes; one with these rules is left alone.
TEST(RulesFile, TheSaveAtARunsStartAsksBeforeReplacingOtherRules) {
    TempFolder folder;
    const std::string importPath = programPath(folder / "folk.csv");
    const std::filesystem::path rulesPath = folder / "folk.imp";
    const std::string question = "Filen " + programPath(rulesPath) + " indeholder andre importregler - m\xE5 de erstattes af de nuv\xE6rende?";
    ImportRuleSet other = sampleRules();
    // The only difference from sampleRules, 5 records to skip in place of 2, is enough to make
    // these other rules.
    other.recordsToSkip = 5;
    struct StartCase {
        const char* what;
        bool fileThere;
        std::optional<BoxAnswer> answer;  // nothing: no question
        bool replaced;
    };
    const std::vector<StartCase> cases = {
        {"no file: written", false, std::nullopt, true},
        {"other rules, No: kept", true, BoxAnswer::No, false},
        {"other rules, Yes: replaced", true, BoxAnswer::Yes, true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before leaves its file behind; removing it lets each case start from what
        // fileThere says.
        std::filesystem::remove(rulesPath);
        if (c.fileThere) std::ofstream(rulesPath, std::ios::binary) << compose(other);
        ScriptedPrompter boxes;
        if (c.answer) boxes.answer(*c.answer);
        saveRulesAtStart(importPath, sampleRules(), target());
        EXPECT_EQ(boxes.texts(), c.answer ? std::vector<std::string>{question} : std::vector<std::string>{});
        const std::string stored = readFile(rulesPath);
        EXPECT_EQ(stored, c.replaced ? compose(sampleRules()) : compose(other));
    }
    // A file that holds these rules already: no question, nothing written.
    ScriptedPrompter boxes;
    // Relies on the last case above, where Yes left the file holding sampleRules; with another
    // order of cases this call could ask.
    saveRulesAtStart(importPath, sampleRules(), target());
    EXPECT_TRUE(boxes.texts().empty());
}

// Only the part after the last dot of the file name is replaced, whatever its case: the dot in the
// folder data.d does not count, and a.b.CSV keeps its .b.
TEST(RulesFile, TheNameReplacesTheExtension) {
    EXPECT_EQ(rulesFileName("/data/b.csv"), "/data/b.imp");
    EXPECT_EQ(rulesFileName("/data/b"), "/data/b.imp");
    EXPECT_EQ(rulesFileName("/data.d/b"), "/data.d/b.imp");
    EXPECT_EQ(rulesFileName("/data/a.b.CSV"), "/data/a.b.imp");
}

}  // namespace
}  // namespace vurn::test
