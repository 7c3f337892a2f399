// The values a foreign record gives its target group: the mapping, obligatory fields, dates,
// the calendar year and the letter field; and the question about unmapped obligatory fields.
#include <gtest/gtest.h>

#include "core/text.h"
#include "interchange/foreign_records.h"

namespace vurn::test {
namespace {

struct FieldSpec {
    const char* label;
    const char* type;
    const char* obligatory;
    const char* keyword;
    const char* exportName;
};

GroupDefinition groupOf(const std::vector<FieldSpec>& specs) {
    GroupDefinition group;
    group.fieldCount = static_cast<int>(specs.size());
    for (int f = 1; f <= group.fieldCount; ++f) {
        const FieldSpec& s = specs[static_cast<std::size_t>(f - 1)];
        FieldDefinition& field = group.fields.at(f);
        field.label = s.label;
        field.typeCode = fixedWidth(s.type, 8);
        field.obligatory = s.obligatory;
        field.keyword = s.keyword;
        field.columnName = s.exportName;
    }
    return group;
}

// Fields: 1 name (obligatory), 2 birth date, 3 and 4 the two marked fields, 5 the letter field
// (computed), 6 the calendar year, 7 a remark.
const GroupDefinition kPersons = groupOf({
    {"Navn", "Tekst", "Ja", "Navn", "Navn"},
    {"F\xF8""dt", "Dato", "", "Foedt", "F\xF8""dt"},
    {"Vielse", "Tekst", "", "Vielse,VTVB=1", "Vielse"},
    {"Begravelse", "Tekst", "", "Begr,VTVB=2", "Begravelse"},
    {"Type", "Tekst", "Ja", "Type,VTVB=3", "Type"},
    {"\xC5r", "Tekst", "", "Aar", "Kalender\xE5r"},
    {"Bem", "Tekst", "", "Bem", "Bem"},
});

// Import fields 1..6 feed database fields 1, 2, 3, 4, 6, 7; field 5 is computed.
OneBasedArray<int, kDatabaseFields> personMapping() {
    OneBasedArray<int, kDatabaseFields> mapping;
    mapping.fill(0);
    const int columns[] = {1, 2, 3, 4, -1, 5, 6};
    for (int f = 1; f <= 7; ++f) mapping.at(f) = columns[f - 1];
    return mapping;
}

struct RecordCase {
    const char* what;
    std::vector<const char*> columns;  // import fields 1..6
    std::vector<const char*> want;     // database fields 1..7
    std::size_t dateErrors;
};

TEST(ForeignRecordValues, MapsEachFieldByItsRules) {
    const std::vector<RecordCase> cases = {
        {"no marked field: V", {"Anna", "1801-05-10", "", "", "ca. 1845 oplyst", ""},
         {"Anna", "10 maj 1801", "", "", "V", "1845", ""}, 0},
        {"first marked only: T", {"Anna", "", "x", "", "", ""}, {"Anna", "", "x", "", "T", "", ""}, 0},
        {"second marked only: V", {"Anna", "", "", "y", "", ""}, {"Anna", "", "", "y", "V", "", ""}, 0},
        {"both: B", {"Anna", "", "x", "y", "", ""}, {"Anna", "", "x", "y", "B", "", ""}, 0},
        {"blank and \"-\" in obligatory and other fields", {"-", "-", "", "", "", "-"},
         {"??", "", "", "", "V", "", ""}, 0},
        {"an unreadable date stays and is counted", {"", "31 flj 1801", "", "", "uden \xE5r", ""},
         {"??", "31 flj 1801", "", "", "V", "uden \xE5r", ""}, 1},
    };
    const ForeignFieldFlags flags = foreignFieldFlags(kPersons);
    EXPECT_EQ(flags.letterField, 5);
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        ImportRecord record = blankImportRecord();
        for (std::size_t i = 0; i < c.columns.size(); ++i) {
            record.at(static_cast<int>(i) + 1) = fixedWidth(c.columns[i], kImportValueWidth);
        }
        FieldValues values;
        std::vector<std::string> dateErrors;
        foreignRecordValues(kPersons, flags, personMapping(), record, 17, values, dateErrors);
        for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(values.at(static_cast<int>(i) + 1), c.want[i]) << i + 1;
        EXPECT_EQ(dateErrors.size(), c.dateErrors);
        if (!dateErrors.empty()) {
            EXPECT_EQ(dateErrors[0], "Datofejl i feltet F\xF8""dt i post nr. 17: 31 flj 1801");
        }
    }
}

TEST(ForeignRecordValues, MissingObligatoryQuestion) {
    const GroupDefinition group = groupOf({
        {"A", "Tekst", "Ja", "A", "A"}, {"B", "Tekst", "Ja", "B", "B"}, {"C", "Tekst", "Ja", "Auto C", "C"},
        {"D", "Tekst", "", "D", "D"}, {"E", "Tekst", "Ja", "E", "E"}, {"F", "Tekst", "Ja", "F", "F"},
    });
    OneBasedArray<int, kDatabaseFields> mapping;
    mapping.fill(0);
    mapping.at(1) = 1;
    EXPECT_EQ(missingObligatoryQuestion(group, mapping),
              "Der mangler obligatoriske data i felterne 02, 05 og 06 - forts\xE6t alligevel?");
    mapping.at(2) = -1;
    mapping.at(5) = 2;
    EXPECT_EQ(missingObligatoryQuestion(group, mapping), "Der mangler obligatoriske data i felt 06 - forts\xE6t alligevel?");
    mapping.at(6) = 3;
    EXPECT_EQ(missingObligatoryQuestion(group, mapping), "");
}

// A group of 60 fields and 60 columns is written whole: every name and every pair.
TEST(ForeignSetupLog, WritesEveryNameAndPair) {
    GroupDefinition persons = kPersons;
    persons.groupTitle = "Personer   ";
    ImportRuleSet rules;
    rules.fieldNames.at(1) = fixedWidth("Navn", kRuleNameWidth);
    rules.fieldNames.at(2) = fixedWidth("F\xF8""dt", kRuleNameWidth);
    rules.mapping = personMapping();
    EXPECT_EQ(setupLogLines(3, persons, rules, 2),
              (std::vector<std::string>{"03,Personer", "02,Navn;F\xF8""dt;",
                                        "07,Navn;F\xF8""dt;Vielse;Begravelse;Type;Kalender\xE5r;Bem;",
                                        "01,02,03,04,-1,05,06,"}));

    GroupDefinition wide;
    wide.fieldCount = kDatabaseFields;
    for (int f = 1; f <= kDatabaseFields; ++f) {
        wide.fields.at(f).columnName = "F" + std::to_string(f);
        rules.fieldNames.at(f) = fixedWidth("K" + std::to_string(f), kRuleNameWidth);
        rules.mapping.at(f) = f;
    }
    const std::vector<std::string> lines = setupLogLines(2, wide, rules, kDatabaseFields);
    EXPECT_TRUE(lines[1].ends_with(";K59;K60;"));
    EXPECT_TRUE(lines[2].ends_with(";F59;F60;"));
    EXPECT_TRUE(lines[3].ends_with(",59,60,"));
}

}  // namespace
}  // namespace vurn::test
