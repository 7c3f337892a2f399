// The values a foreign record gives its target group: the mapping, obligatory fields, dates,
// the calendar year and the letter field; and the question about unmapped obligatory fields.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/text.h"
#include "interchange/foreign_records.h"

namespace vurn::test {
namespace {

// Turns compact tables into group definitions, then checks value mapping one record at a time and
// the import over whole files held in memory. The person group and its column mapping are shared
// by both kinds of test, so they must keep the same seven fields in the same order. The import
// tests pass a sink that records accepted rows and log lines, which are then compared with the
// exact expected text. Danish letters are written as single-byte escapes.
struct FieldSpec {
    const char* label;
    const char* type;
    const char* obligatory;
    const char* keyword;
    const char* exportName;
};

// Field numbers start at 1 while the vector starts at 0, so the first spec becomes field 1. The
// field count follows the table's length, so adding a row is enough to add a field.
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
    // The index is the database field and the value its import column. Zero means nothing feeds
    // the field and -1 that its value is computed.
    OneBasedArray<int, kDatabaseFields> mapping;
    mapping.fill(0);
    const int columns[] = {1, 2, 3, 4, -1, 5, 6};
    // The computed field 5 takes no import column, so the later ones shift by one: database field
    // 6 reads column 5 and field 7 reads column 6.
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
    // The letter field is found through the field keywords; here the entry with VTVB=3 is field 5.
    EXPECT_EQ(flags.letterField, 5);
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a blank record, so no column keeps a value from the case before.
        ImportRecord record = blankImportRecord();
        for (std::size_t i = 0; i < c.columns.size(); ++i) {
            // Columns go in at the fixed import width, but the expected values carry no padding,
            // so the comparison also checks that it is removed.
            record.at(static_cast<int>(i) + 1) = fixedWidth(c.columns[i], kImportValueWidth);
        }
        FieldValues values;
        std::vector<std::string> dateErrors;
        // The 17 is the record number, which must reappear in the date error text.
        foreignRecordValues(kPersons, flags, personMapping(), record, 17, values, dateErrors);
        for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(values.at(static_cast<int>(i) + 1), c.want[i]) << i + 1;
        EXPECT_EQ(dateErrors.size(), c.dateErrors);
        if (!dateErrors.empty()) {
            // The literal is split after \xF8 because the following d is a hex digit and would
            // otherwise be read as part of the escape.
            EXPECT_EQ(dateErrors[0], "Datofejl i feltet F\xF8""dt i post nr. 17: 31 flj 1801");
        }
    }
}

// Field C is obligatory but has a keyword starting with "Auto", so it is not asked about; D is not
// obligatory. With only A mapped, that leaves 2, 5 and 6.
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
    // A computed field counts as supplied, so -1 takes field 2 off the list. With one field left
    // the text changes from "felterne" to "felt".
    mapping.at(2) = -1;
    mapping.at(5) = 2;
    EXPECT_EQ(missingObligatoryQuestion(group, mapping), "Der mangler obligatoriske data i felt 06 - forts\xE6t alligevel?");
    mapping.at(6) = 3;
    // An empty string means there is nothing to ask.
    EXPECT_EQ(missingObligatoryQuestion(group, mapping), "");
}

// Keeps what an import writes; the writes numbered in failWrites fail.
class RecordingSink : public ForeignRecordSink {
public:
    RecordWritten writeRecord(const FieldValues& values, int fieldCount) override {
        // Counted before the check, so failWrites is numbered from 1 and refused writes use up a
        // number too. With {2}, the first and third writes are kept.
        ++attempts;
        if (std::find(failWrites.begin(), failWrites.end(), attempts) != failWrites.end()) return RecordWritten::refused;
        std::vector<std::string> record;
        // Only the group's own fields are copied, not the whole value array.
        for (int f = 1; f <= fieldCount; ++f) record.push_back(values.at(f));
        records.push_back(record);
        return RecordWritten::taken;
    }
    void log(const std::string& line) override { logLines.push_back(line); }

    std::vector<int> failWrites;
    int attempts = 0;
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> logLines;
};

// A file separated by ";" with quotes, blank lines (one in the middle), Danish letters and no
// line end after its last line: every data line becomes a record, and the log's count says so.
TEST(ForeignRecordImport, ImportsEveryDataLineAndCountsIt) {
    ImportRuleSet rules;
    rules.fieldsInUse = 7;
    rules.mapping = personMapping();
    // The quoted separator must stay inside the name and the doubled quotes must become single
    // ones. Both the empty line and the line of spaces are skipped.
    MemberBuffer source{"Navn;F\xF8""dt;Vielse;Begr;\xC5r;Bem\r\n"
                        "\"S\xF8rensen; \xC6gir\";1801-05-10;x;;1801;\"sagde \"\"ja\"\"\"\r\n"
                        "\r\n"
                        "Bo;31 flj 1801;;y;-;\r\n"
                        "   \r\n"
                        "\xC5se;;x;y;ca. 1850;sidst"};
    ForeignScan scan;
    ASSERT_TRUE(scanForeignFile(source, rules, 0, scan, {}).ok());
    RecordingSink sink;
    // The second write is the record with the unreadable date. It is refused, yet its date error
    // is still counted and logged.
    sink.failWrites = {2};
    RecordImportResult result;
    // The import reads the same source the scan has already gone through, and must still deliver
    // the records from the first one on.
    ASSERT_TRUE(importForeignRecords(rules, 0, kEveryRecord, kPersons, source, sink, result, {}).ok());
    EXPECT_EQ(scan.recordCount, 3);
    EXPECT_EQ(result.written + result.writeErrors, scan.recordCount);
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(result.writeErrors, 1);
    EXPECT_EQ(result.dateErrors, 1);
    EXPECT_EQ(sink.records,
              (std::vector<std::vector<std::string>>{
                  {"S\xF8rensen; \xC6gir", "10 maj 1801", "x", "", "T", "1801", "sagde \"ja\""},
                  {"\xC5se", "", "x", "y", "B", "1850", "sidst"}}));
    EXPECT_EQ(sink.logLines, (std::vector<std::string>{"Datofejl i feltet F\xF8""dt i post nr. 2: 31 flj 1801",
                                                       "2 poster importeret - 1 kunne ikke skrives"}));
}

// A count the user lowered ("Drop last") takes the first records only, the blank line between
// them not counted, and the log says how many were left out.
TEST(ForeignRecordImport, ALoweredCountTakesTheFirstRecordsAndSaysHowManyAreLeftOut) {
    ImportRuleSet rules;
    rules.fieldsInUse = 7;
    rules.mapping = personMapping();
    // The lines have just two columns although the mapping refers to six; the import must still
    // succeed.
    const std::string bytes = "Navn;F\xF8""dt\r\nAnna;\r\n\r\nBo;\r\nCarl;\r\nDorte;";
    struct LimitCase {
        int limit;
        std::vector<std::string> names;
        int leftOut;
        const char* summary;
    };
    const std::vector<LimitCase> cases = {
        {kEveryRecord, {"Anna", "Bo", "Carl", "Dorte"}, 0, "4 poster importeret"},
        {4, {"Anna", "Bo", "Carl", "Dorte"}, 0, "4 poster importeret"},
        {2, {"Anna", "Bo"}, 2, "2 poster importeret - de sidste 2 er udeladt"},
        {0, {}, 4, "0 poster importeret - de sidste 4 er udeladt"},
    };
    // A limit equal to the record count leaves nothing out and gives the same summary as no limit.
    // With limit 2 of 4 records, two are left out; with limit 0 all four are still counted.
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.limit);
        // Source, sink and result are new for each limit, so no reading position, row or count
        // carries over.
        MemberBuffer source{bytes};
        RecordingSink sink;
        RecordImportResult result;
        ASSERT_TRUE(importForeignRecords(rules, 0, c.limit, kPersons, source, sink, result, {}).ok());
        std::vector<std::string> names;
        for (const auto& record : sink.records) names.push_back(record.front());
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(result.leftOut, c.leftOut);
        // The summary is the last line logged.
        EXPECT_EQ(sink.logLines.back(), c.summary);
    }
}

// A line that uses the other separator than the header lands whole in the first column: the
// log names it by its line, and the result counts it.
TEST(ForeignRecordImport, ALineWithTheOtherSeparatorIsLoggedAndCounted) {
    ImportRuleSet rules;
    rules.fieldsInUse = 7;
    rules.mapping = personMapping();
    MemberBuffer source{"Navn;F\xF8""dt\r\nAnna;\r\nBo,1801-05-10\r\nCarl;\r\nHansen, Peder\r\n"};
    RecordingSink sink;
    RecordImportResult result;
    ASSERT_TRUE(importForeignRecords(rules, 0, kEveryRecord, kPersons, source, sink, result, {}).ok());
    // Lines with the other separator are still written, so they are part of the four.
    EXPECT_EQ(result.written, 4);
    EXPECT_EQ(result.otherSeparator, 2);
    EXPECT_EQ(sink.logLines, (std::vector<std::string>{
                                 "Linie 3 har ikke overskriftens skilletegn \";\" - hele linien er l\xE6st ind i f\xF8rste kolonne",
                                 "Linie 5 har ikke overskriftens skilletegn \";\" - hele linien er l\xE6st ind i f\xF8rste kolonne",
                                 "4 poster importeret - 2 linier med andet skilletegn"}));
}

// An empty source has no header to read: the import returns a failed status with its message, and
// the sink receives no record.
TEST(ForeignRecordImport, SourceWithoutHeaderWritesNothing) {
    MemberBuffer source{""};
    RecordingSink sink;
    RecordImportResult result;
    const Status status = importForeignRecords(ImportRuleSet{}, 0, kEveryRecord, kPersons, source, sink, result, {});
    EXPECT_EQ(status.message(), "L\xE6sefejl - importen opgives");
    EXPECT_TRUE(sink.records.empty());
}

// A group of 60 fields and 60 columns is written whole: every name and every pair.
TEST(ForeignSetupLog, WritesEveryNameAndPair) {
    // A copy, because the shared group is constant and this test needs a title. The title's
    // trailing blanks must not reach the log.
    GroupDefinition persons = kPersons;
    persons.groupTitle = "Personer   ";
    ImportRuleSet rules;
    rules.fieldNames.at(1) = fixedWidth("Navn", kRuleNameWidth);
    rules.fieldNames.at(2) = fixedWidth("F\xF8""dt", kRuleNameWidth);
    rules.mapping = personMapping();
    // The four lines are the group number with title, the import column names, the database column
    // names, and the mapping. Numbers have two digits, but -1 is written as it is. The database
    // names are the export names, so field 6 appears as Kalenderår and not by its label.
    EXPECT_EQ(setupLogLines(3, persons, rules, 2),
              (std::vector<std::string>{"03,Personer", "02,Navn;F\xF8""dt;",
                                        "07,Navn;F\xF8""dt;Vielse;Begravelse;Type;Kalender\xE5r;Bem;",
                                        "01,02,03,04,-1,05,06,"}));

    GroupDefinition wide;
    wide.fieldCount = kDatabaseFields;
    for (int f = 1; f <= kDatabaseFields; ++f) {
        wide.fields.at(f).columnName = "F" + std::to_string(f);
        rules.fieldNames.at(f) = fixedWidth("K" + std::to_string(f), kRuleNameWidth);
        // The rules are reused from above, so every position is overwritten, including the earlier
        // -1.
        rules.mapping.at(f) = f;
    }
    const std::vector<std::string> lines = setupLogLines(2, wide, rules, kDatabaseFields);
    // A line cut short would lose its end first, so checking the last two entries is enough to
    // show that it was written to the end.
    EXPECT_TRUE(lines[1].ends_with(";K59;K60;"));
    EXPECT_TRUE(lines[2].ends_with(";F59;F60;"));
    EXPECT_TRUE(lines[3].ends_with(",59,60,"));
}

}  // namespace
}  // namespace vurn::test
