// The data files shipped beside the programs: the census edition's definition, help file and
// parish list, and the register edition's definition and help file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/definition/definition_reader.h"
#include "app/help/help_reader.h"
#include "app/help/help_window_text.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

using test::ScriptedPrompter;

std::string shippedFile(const std::string& name) {
    const std::string bytes = test::readFile(std::string(VURN_DATA_DIR) + "/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

struct Edition {
    std::unique_ptr<FormDefinition> definition = std::make_unique<FormDefinition>();
    std::unique_ptr<HelpStore> help = std::make_unique<HelpStore>();
    Status definitionStatus;
    Status helpStatus;
    std::vector<std::string> warnings;
};

Edition loadEdition(const std::string& programName) {
    ScriptedPrompter boxes;
    Edition edition;
    edition.definitionStatus = readDefinition(shippedFile(programName + "def.csv"), programName, *edition.definition);
    edition.helpStatus = loadHelp(shippedFile(programName + "hlp.csv"), *edition.definition, *edition.help);
    edition.warnings = boxes.texts();
    return edition;
}

// Every field of every group, for the vocabulary checks.
std::vector<const FieldDefinition*> allFields(const FormDefinition& definition) {
    std::vector<const FieldDefinition*> fields;
    for (int g = 1; g <= definition.groupCount; ++g) {
        for (int f = 1; f <= definition.group(g).fieldCount; ++f) fields.push_back(&definition.field(g, f));
    }
    return fields;
}

bool anyField(const FormDefinition& definition, const std::function<bool(const FieldDefinition&)>& test) {
    for (const FieldDefinition* field : allFields(definition)) {
        if (test(*field)) return true;
    }
    return false;
}

// How the program's code tests a field's keyword: the whole 50 characters, the first
// characters, or anywhere in it.
enum class Match { Is, Begins, Contains };

struct KeywordUse {
    Match match;
    const char* text;
};

bool keywordUsed(const FormDefinition& definition, const KeywordUse& use) {
    return anyField(definition, [&](const FieldDefinition& field) {
        switch (use.match) {
            case Match::Is:
                return sameText(field.keyword, use.text);
            case Match::Begins:
                return startsWith(field.keyword, use.text);
            case Match::Contains:
                return field.keyword.find(use.text) != std::string::npos;
        }
        return false;
    });
}

TEST(ShippedCensusEdition, DefinitionAndHelpLoadWithoutAWarning) {
    const Edition edition = loadEdition("VURN_cenA");
    ASSERT_TRUE(edition.definitionStatus.ok()) << edition.definitionStatus.message();
    ASSERT_TRUE(edition.helpStatus.ok()) << edition.helpStatus.message();
    EXPECT_TRUE(edition.warnings.empty()) << edition.warnings.front();

    const FormDefinition& d = *edition.definition;
    EXPECT_TRUE(d.CensusFormFlag);
    EXPECT_EQ(d.dataGroupCount, 4);
    EXPECT_EQ(d.groupCount, 7);
    EXPECT_EQ(d.userGroup, 5);
    EXPECT_EQ(d.docGroup, 6);
    EXPECT_EQ(d.importDocGroup, 7);
    EXPECT_EQ(trimRight(d.group(1).groupTitle), "Hovedvinduet");
    // Households and their persons are a linked parent/child pair.
    EXPECT_EQ(d.group(3).groupLink, 4);
    EXPECT_EQ(d.group(4).groupLink, -3);
    // The data folder is the documentation page's last field (the export relies on it).
    EXPECT_TRUE(sameText(d.field(d.docGroup, d.group(d.docGroup).fieldCount).keyword, "Sti"));
    // The import documentation pairs its fields with the documentation's by position and label.
    for (int f = 1; f <= d.group(d.docGroup).fieldCount; ++f) {
        EXPECT_EQ(d.field(d.importDocGroup, f).label, d.field(d.docGroup, f).label) << f;
    }
    EXPECT_FALSE(isBlank(d.NameWords));
    EXPECT_FALSE(isBlank(d.SexWordsM));
    EXPECT_FALSE(isBlank(d.SexWordsK));
    EXPECT_FALSE(isBlank(d.SexWordsU));
}

TEST(ShippedCensusEdition, DefinitionHoldsEveryTypeCodeAndKeywordTheProgramReactsTo) {
    const Edition edition = loadEdition("VURN_cenA");
    const FormDefinition& d = *edition.definition;
    // ("Alder   ", a date that falls back on this year, is not used: a person's birth date
    // without a year is queried, as the persons have no census year to give it)
    for (const char* type : {"Dato    ", "Tal     ", "Tekst   "}) {
        EXPECT_TRUE(anyField(d, [&](const FieldDefinition& field) { return field.typeCode == type; })) << type;
    }
    const KeywordUse keywords[] = {
        {Match::Begins, "Auto"},        {Match::Contains, "Autogenereres"}, {Match::Begins, "Kopi:"},
        {Match::Begins, "X+ref"},       {Match::Begins, "X-ref"},           {Match::Begins, "X+nr"},
        {Match::Begins, "X-nr"},        {Match::Contains, "T\xE6l op"},     {Match::Contains, "Huskes"},
        {Match::Is, "Kilde\xE5r"},      {Match::Begins, "Aar    "},         {Match::Is, "CMKU"},
        {Match::Is, "CMK"},             {Match::Begins, "Abc"},             {Match::Begins, "A:"},
        {Match::Begins, "CJa"},         {Match::Is, "Now"},                 {Match::Is, "Sti"},
        {Match::Is, "Sogn"},            {Match::Begins, "Sognekode"},       {Match::Is, "Herred"},
        {Match::Is, "Amt"},             {Match::Is, "Periode"},             {Match::Is, "Dele"},
        {Match::Is, "Del"},             {Match::Begins, "Skema "},          {Match::Begins, "DocID"},
        {Match::Is, "CorrID"},          {Match::Begins, "UserID"},          {Match::Begins, "AOopsl"},
        {Match::Begins, "AO    "},      {Match::Begins, "ZRV "},            {Match::Begins, "Import "},
        {Match::Begins, "Eksport"},     {Match::Begins, "Version"},         {Match::Is, "Version_def"},
        {Match::Is, "Version_VURN"},    {Match::Begins, "C HMB KMB"},       {Match::Is, "Arkivsignatur"},
        {Match::Begins, "Kildebem"},    {Match::Begins, "Indtasterbem"},    {Match::Is, "Eksporttidspunkt"},
        {Match::Is, "Poster"},          {Match::Is, "Gade"},                {Match::Is, "By"},
        {Match::Is, "Navn"},            {Match::Begins, "Husk"},            {Match::Begins, "Bem"},
        {Match::Begins, "C &I"},        {Match::Begins, "C "},              {Match::Contains, " &"},
        {Match::Is, "CU"},              {Match::Is, "Import source"},       {Match::Is, "Import bem"},
        {Match::Contains, ",VTVB=0"},   {Match::Contains, "X-ref"},         {Match::Contains, "prev"},
        {Match::Contains, "F7"},        {Match::Contains, ":0"},
    };
    for (const KeywordUse& use : keywords) EXPECT_TRUE(keywordUsed(d, use)) << use.text;
    // "X-" in field 2 is what links a group to the one before it.
    EXPECT_TRUE(startsWith(d.field(4, 2).keyword, "X-ref"));
    // "ZRV " counts only in field 1.
    EXPECT_TRUE(startsWith(d.field(1, 1).keyword, "ZRV "));
    // The export and import recognise these column names.
    for (const char* column : {"L\xF8" "be nr.", "Kildenavn", "Kilde side", "Kalender\xE5r", "T\xE6lling", "Navn", "UserID"}) {
        EXPECT_TRUE(anyField(d, [&](const FieldDefinition& field) { return sameText(field.columnName, column); }))
            << column;
    }
}

TEST(ShippedCensusEdition, EveryFieldHasHelpAndTheGeneralHelpOpens) {
    const Edition edition = loadEdition("VURN_cenA");
    const FormDefinition& d = *edition.definition;
    for (int g = 1; g <= d.groupCount; ++g) {
        for (int f = 1; f <= d.group(g).fieldCount; ++f) {
            EXPECT_FALSE(isBlank(edition.help->entry(f, g).text)) << "group " << g << " field " << f;
        }
    }
    EXPECT_EQ(helpWindowText(*edition.help, d, 1, 0).title, "Generelt vedr. indtastningsprogrammet");
    EXPECT_NE(helpWindowText(*edition.help, d, 1, 0).fieldText.find('\r'), std::string::npos);
    EXPECT_EQ(helpWindowText(*edition.help, d, 2, 0).title, "Hj\xE6lp vedr. stopfelterne");
    const HelpWindowText name = helpWindowText(*edition.help, d, 6, 4);
    EXPECT_EQ(name.title, "Hj\xE6lp vedr. Navn");
    EXPECT_FALSE(name.referenceText.empty());
    EXPECT_EQ(trimRight(edition.help->HelpVersion), "Hj\xE6lp 1.0 - 2025");
}

TEST(ShippedRegisterEdition, DefinitionAndHelpLoadWithoutAWarning) {
    const Edition edition = loadEdition("VURN_reg");
    ASSERT_TRUE(edition.definitionStatus.ok()) << edition.definitionStatus.message();
    ASSERT_TRUE(edition.helpStatus.ok()) << edition.helpStatus.message();
    EXPECT_TRUE(edition.warnings.empty()) << edition.warnings.front();
    const FormDefinition& d = *edition.definition;
    EXPECT_EQ(d.dataGroupCount, 4);
    EXPECT_NE(d.docGroup, 0);
    EXPECT_NE(d.userGroup, 0);
    for (const char* mark : {",VTVB=1", ",VTVB=2", ",VTVB=3"}) {
        EXPECT_TRUE(keywordUsed(d, {Match::Contains, mark})) << mark;
    }
    EXPECT_TRUE(keywordUsed(d, {Match::Is, "Dele"}));
}

// The parish list: a header naming the columns and ending with the list's version, one parish
// a line, the letter Å written AA (the lookup searches for it so).
TEST(ShippedParishList, HeaderColumnsVersionAndRows) {
    const std::string bytes = shippedFile("cenA_sogne.csv");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_GE(lines.size(), 250u);
    EXPECT_EQ(lines[0], "Sogn;Sognekode;Herred;Amt;Type;Sogneliste 1.0 - 2025");
    EXPECT_LT(lines[0].size(), 100u);  // the start page reads the version from the first 100 characters
    std::set<std::string> codes;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& row = lines[i];
        EXPECT_LT(row.size(), 200u) << row;
        EXPECT_EQ(std::count(row.begin(), row.end(), ';'), 4) << row;
        const std::string name = row.substr(0, row.find(';'));
        EXPECT_EQ(name.find('\xC5'), std::string::npos) << name;
        EXPECT_EQ(name.find('\xE5'), std::string::npos) << name;
        const std::string code = row.substr(name.size() + 1, 5);
        EXPECT_TRUE(codes.insert(code).second) << "code " << code << " twice";
    }
}

}  // namespace
}  // namespace vurn
