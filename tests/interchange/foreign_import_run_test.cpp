// The foreign import's Qt-free half on a fake of the program: a semicolon file of four persons
// read from the disk, the new database written through the store on in-memory files, every box
// answered from a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "interchange/foreign_import.h"
#include "interchange/package_output.h"
#include "interchange/rules_file.h"
#include "store/base_io.h"
#include "store/read_record.h"
#include "store/sync_at_close.h"
#include "store/store_fixture.h"
#include "store/write_record.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

namespace fs = std::filesystem;

constexpr int kPersons = 2;
constexpr int kName = 1, kAge = 2, kBorn = 3, kTrade = 4, kHousehold = 5;

// Four persons after the header and a blank line; the third's birth date does not read, the
// second's is "-" and its age blank; the last line has no line end.
constexpr const char* kPersonsFile =
    "Navn;Alder;F\xF8" "dt;Erhverv\r\n"
    "S\xF8ren;40;3 feb 1805;Smed\r\n"
    "\r\n"
    "Bo;;-;\r\n"
    "\xC5se;31;31 flj 1801;Bager\r\n"
    "Carl;5;;";
constexpr int kDataLines = 4;

// The same persons separated by ",", the first name quoted around the separator, with LF alone.
constexpr const char* kCommaFile =
    "Navn,Alder,F\xF8" "dt,Erhverv\n"
    "\"S\xF8ren, \xC6gir\",40,3 feb 1805,Smed\n"
    "\n"
    "Bo,,-,\n"
    "\xC5se,31,31 flj 1801,Bager\n"
    "Carl,5,,";

// Group 1 with the transcription number, the persons (name and age obligatory, a date field, a
// household link that a foreign import cannot fill), the documentation and the users.
FormDefinition personsForm() {
    FormDefinition form = makeForm({{"Hoved", {{"Nummer", "ZRV ", "Nummer"}}},
                                    {"Personer",
                                     {{"Navn", "", "Navn"},
                                      {"Alder", "", "Alder"},
                                      {"F\xF8" "dt", "", "F\xF8" "dt"},
                                      {"Erhverv", "", "Erhverv"},
                                      {"Husstand", "X-ref", "Husstand"}}}});
    GroupDefinition& persons = form.group(kPersons);
    persons.fields.at(kName).obligatory = "Ja";
    persons.fields.at(kAge).obligatory = "Ja";
    persons.fields.at(kBorn).typeCode = "Dato    ";
    return form;
}

class ForeignImportRun : public StoreTest, public ForeignImportHost {
protected:
    ForeignImportRun() {
        host.formDefinition = personsForm();
        settings.form = &host.formDefinition;
        settings.store = &store;
        settings.dataFolder = programPath(folder.path()) + "/";
        settings.programName = "VURN_cenA";
        settings.transcriptionNumber = "K2000";
        prepare(kPersonsFile);
    }

    // The panel as its steps leave it: the file scanned, its four columns mapped onto the persons.
    void prepare(const std::string& bytes) {
        importFile = folder / "folk.csv";
        writeFile(importFile, bytes);
        run = ForeignImport{};
        run.importFilePath = programPath(importFile);
        run.sourceDescription = programPath(importFile);
        run.worked = true;
        rules = ImportRuleSet{};
        MemberBuffer source{bytes};
        ASSERT_TRUE(scanForeignFile(source, rules, 0, run.scan, {}).ok());
        rules.dataType = kPersons;
        rules.fieldsInUse = run.scan.columnCount + 1;
        for (int k = 1; k <= run.scan.columnCount; ++k) rules.fieldNames.at(k) = run.scan.columnNames[k - 1];
        for (int f : {kName, kAge, kBorn, kTrade}) rules.mapping.at(f) = f;
    }

    bool import() { return runForeignImport(settings, *this, run, rules); }

    // Field f of every person the new database holds, in their order.
    std::vector<std::string> column(int field) const {
        std::vector<std::string> values;
        for (const std::string& post : partTexts(files.fileBytes(dataPath("K2000")), kPersons)) {
            std::size_t start = 0;
            for (int f = 1; f < field; ++f) start = post.find('\0', start) + 1;
            values.push_back(std::string(trimRight(post.substr(start, post.find('\0', start) - start))));
        }
        return values;
    }
    bool shown(const std::string& text) const {
        const std::vector<std::string> texts = boxes.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    bool logged(const std::string& text) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    void phaseReached(int phase) override { phases.push_back(phase); }
    std::optional<std::string> transcriptionFile() override { return dataPath("K2000"); }
    NewTranscription createDatabase(const std::string& fileName) override {
        ++databasesMade;
        if (refuseDatabase || !openBase(store, 3, fileName, false, "N")) return NewTranscription::NotCreated;
        FieldValues groupOne;
        groupOne.at(1) = "K2000";
        return appendToDatabaseBeingBuilt(store, 1, groupOne, 1) ? NewTranscription::Created
                                                                 : NewTranscription::GroupOneNotWritten;
    }
    // The project base made new with the documentation of K2000 when the test keeps one.
    std::optional<std::int32_t> openDocumentation() override {
        if (!keepsDocumentation) return std::nullopt;
        closeBase(store);
        const int doc = host.formDefinition.docGroup;
        FieldValues values;
        values.at(1) = "K2000";
        if (!openBase(store, 3, host.projectBase, true, "N") || !appendToDatabaseBeingBuilt(store, doc, values, 2))
            return std::nullopt;
        return store.cursors.at(doc).currentPost;
    }
    void writingRecords(bool writing) override { writingEvents += writing ? '+' : '-'; }
    void progressStart(const std::string& message, int recordCount) override {
        progressMessages.push_back(message);
        progressCount = recordCount;
        ++progressOpen;
    }
    void progressStep(std::size_t done, std::size_t total) override {
        if (onStep) onStep(done, total);
    }
    void progressEnd() override { --progressOpen; }
    void log(const std::string& line) override { logLines.push_back(line); }

    TempFolder folder;
    fs::path importFile;
    ForeignImportSettings settings;
    ForeignImport run;
    ImportRuleSet rules;

    std::vector<int> phases;
    int databasesMade = 0;
    bool refuseDatabase = false;
    bool keepsDocumentation = false;
    std::string writingEvents;
    std::vector<std::string> progressMessages;
    int progressCount = -1;
    int progressOpen = 0;
    std::function<void(std::size_t, std::size_t)> onStep;  // called at every line read
    std::vector<std::string> logLines;
};

// The same persons from a file separated by ";" and from one separated by ",", a rule that
// translates the trades applied on the way; the second import replaces the first one's database,
// as the user agreed, and each appends its four lines to the set-up log.
TEST_F(ForeignImportRun, EveryPersonIsWrittenIntoTheNewDatabaseAndCounted) {
    struct SourceCase {
        const char* what;
        const char* bytes;
        const char* firstName;
    };
    const SourceCase sources[] = {{"semicolon", kPersonsFile, "S\xF8ren"}, {"comma", kCommaFile, "S\xF8ren, \xC6gir"}};
    for (const SourceCase& source : sources) {
        SCOPED_TRACE(source.what);
        prepare(source.bytes);
        rules.rule(kTrade).type = kRuleTranslate;
        rules.rule(kTrade).text = fixedWidth("|Smed=>smed| =>?", kRuleTextWidth);  // anything else: "?"
        boxes.clear();
        phases.clear();
        writingEvents.clear();
        progressMessages.clear();
        if (&source != &sources[0]) boxes.answer(BoxAnswer::Yes);  // the first import's database
        ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
        EXPECT_EQ(boxes.unscriptedCount(), 2) << ::testing::PrintToString(boxes.texts());
        EXPECT_TRUE(shown("Importeret med 1 fejl\rDer skal foretages korrektur\rDetailler findes i logfilen"));
        EXPECT_TRUE(shown("4 poster er importeret til Personer"));
        EXPECT_EQ(column(kName), (std::vector<std::string>{source.firstName, "Bo", "\xC5se", "Carl"}));
        EXPECT_EQ(column(kAge), (std::vector<std::string>{"40", "??", "31", "5"}));
        EXPECT_EQ(column(kBorn), (std::vector<std::string>{"3 feb 1805", "", "31 flj 1801", ""}));
        EXPECT_EQ(column(kTrade), (std::vector<std::string>{"smed", "?", "?", "?"}));
        EXPECT_EQ(partTexts(files.fileBytes(dataPath("K2000")), 1).size(), 1u);
        EXPECT_EQ(fileProblems(files.fileBytes(dataPath("K2000"))), "");

        EXPECT_EQ(phases, (std::vector<int>{6, 7}));
        EXPECT_EQ(writingEvents, "+-");
        EXPECT_EQ(progressMessages, std::vector<std::string>{"Import fra " + programPath(importFile)});
        EXPECT_EQ(progressCount, kDataLines);
        EXPECT_EQ(progressOpen, 0);
        EXPECT_TRUE(logged("Datofejl i feltet F\xF8" "dt i post nr. 3: 31 flj 1801"));
        EXPECT_TRUE(logged("4 poster importeret"));
        // Closed after its last record, made durable, and open again for the saves that follow.
        EXPECT_TRUE(store.database.isOpen);
        EXPECT_EQ(store.database.path, dataPath("K2000"));
        EXPECT_TRUE(fs::exists(folder / "folk.imp"));
    }
    const std::string lines = "02,Personer\r\n04,Navn;Alder;F\xF8" "dt;Erhverv;\r\n05,Navn;Alder;F\xF8" "dt;Erhverv;Husstand;\r\n"
                              "01,02,03,04,00,\r\n";
    EXPECT_EQ(readFile(folder / "VURN_cenA.imp"), lines + lines);
}

// The records the user chose to leave out ("Drop last" lowers the count) are not imported, and
// the count says so.
TEST_F(ForeignImportRun, ALoweredRecordCountImportsTheFirstRecordsAndSaysSo) {
    run.scan.recordCount = 3;
    ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
    EXPECT_EQ(column(kName), (std::vector<std::string>{"S\xF8ren", "Bo", "\xC5se"}));
    EXPECT_TRUE(shown("3 poster er importeret til Personer\rDe sidste 1 poster er udeladt, som antallet af poster siger"))
        << ::testing::PrintToString(boxes.texts());
    EXPECT_TRUE(logged("3 poster importeret - de sidste 1 er udeladt")) << ::testing::PrintToString(logLines);
}

// The documentation of the imported transcription names the import in its remark field, and
// in its source field when it has one.
TEST_F(ForeignImportRun, TheDocumentationNamesTheImport) {
    keepsDocumentation = true;
    const int doc = host.formDefinition.docGroup;
    run.importRemarkField = 2;
    run.importRemark = "Import af Personer fra: " + programPath(importFile);
    ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
    readRecordAndReport(store, store.ioStatus, doc, store.cursors.at(doc).currentPost);
    ASSERT_EQ(store.ioStatus, 0);
    EXPECT_EQ(store.values.current.at(1), "K2000");
    EXPECT_EQ(std::string(trimRight(store.values.current.at(2))), run.importRemark);

    run.importSourceField = 1;
    run.sourceDescription = "folk.csv i pakken " + programPath(folder / "pakke.zip");
    run.replaceAgreed = dataPath("K2000");
    ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
    readRecordAndReport(store, store.ioStatus, doc, store.cursors.at(doc).currentPost);
    EXPECT_EQ(std::string(trimRight(store.values.current.at(1))), run.sourceDescription);
    EXPECT_EQ(std::string(trimRight(store.values.current.at(2))), run.importRemark);
}

// Lines the reader cannot take as they stand: each is imported as it is read and counted as an
// error, and the log names it; a file that ends before its header imports nothing.
TEST_F(ForeignImportRun, AnOddLineIsCountedAndAFileWithoutItsHeaderIsRefused) {
    prepare("Navn;Alder;F\xF8" "dt;Erhverv\r\nS\xF8ren;40;;Smed\r\nBo,31,,Bager\r\n");
    ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{
                                 "Importeret med 1 fejl\rDer skal foretages korrektur\rDetailler findes i logfilen",
                                 "2 poster er importeret til Personer"}));
    EXPECT_EQ(column(kName), (std::vector<std::string>{"S\xF8ren", "Bo,31,,Bager"}));
    EXPECT_TRUE(logged("linier med andet skilletegn")) << ::testing::PrintToString(logLines);

    // The file shrank to its skipped lines since the scan: the transcription stays as it was.
    closeBase(store);
    boxes.clear();
    run.replaceAgreed = dataPath("K2000");
    rules.recordsToSkip = 3;
    EXPECT_FALSE(import());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Fejl ved l\xE6sning af import-data: L\xE6sefejl - importen opgives\r"
                                                      "Intet er importeret - " + dataPath("K2000") + " er, som den var"});
    EXPECT_EQ(column(kName), (std::vector<std::string>{"S\xF8ren", "Bo,31,,Bager"}));
    EXPECT_FALSE(files.exists(dataPath("K2000.import")));
    EXPECT_EQ(progressOpen, 0);
}

// What stops an import before its first record is told, and nothing is written: the source
// cannot be read, the set-up log cannot be written, the database cannot be made.
TEST_F(ForeignImportRun, AFaultBeforeTheFirstRecordIsToldAndWritesNothing) {
    struct StopCase {
        const char* what;
        std::function<void()> arrange;
        std::function<std::string()> message;  // the start of the one message told
        std::vector<int> phases;
        int databasesMade;
    };
    const std::vector<StopCase> cases = {
        {"the import file is gone", [this] { fs::remove(importFile); },
         [this] { return "Jeg kan ikke l\xE6se " + programPath(importFile) + ": "; }, {}, 0},
        {"the import file is a folder now",
         [this] {
             fs::remove(importFile);
             fs::create_directory(importFile);
         },
         [this] { return "Jeg kan ikke l\xE6se " + programPath(importFile) + ": "; }, {}, 0},
        {"the set-up log cannot be written", [this] { fs::create_directory(folder / "VURN_cenA.imp"); },
         [] { return std::string("Jeg kan ikke gemme ops\xE6tningen"); }, {6}, 0},
        {"the database cannot be made", [this] { refuseDatabase = true; },
         [this] { return "Jeg kan ikke oprette en ny database \"" + dataPath("K2000.import") + "\"\rIntet er importeret"; },
         {6, 7}, 1},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(kPersonsFile);
        boxes.clear();
        phases.clear();
        databasesMade = 0;
        writingEvents.clear();
        c.arrange();
        EXPECT_FALSE(import());
        const std::vector<std::string> texts = boxes.texts();
        ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
        EXPECT_TRUE(startsWith(texts[0], c.message())) << texts[0];
        EXPECT_EQ(phases, c.phases);
        EXPECT_EQ(databasesMade, c.databasesMade);
        EXPECT_EQ(writingEvents.find('+'), std::string::npos);
        EXPECT_TRUE(column(kName).empty());
        std::error_code error;
        fs::remove_all(importFile, error);
        fs::remove_all(folder / "VURN_cenA.imp", error);
        refuseDatabase = false;
    }
}

// A question answered No stops the import before anything is read or written; Yes goes on.
// The questions: obligatory fields no column fills, and a column on a field that links the
// persons, which this import cannot fill (each record is appended on its own).
TEST_F(ForeignImportRun, AQuestionBeforeTheImportAnsweredNoWritesNothing) {
    const std::string unlinkable =
        "Kolonnen \"Erhverv\" er lagt p\xE5 feltet Husstand, men denne import kan ikke l\xE6nke posterne til de "
        "l\xE6nkede poster - de importeres uden l\xE6nke";
    struct QuestionCase {
        const char* what;
        std::vector<std::pair<int, int>> mapping;  // field, column
        std::string question;
        std::function<void()> afterYes;
    };
    const std::vector<QuestionCase> cases = {
        {"one obligatory field", {{kAge, 0}}, "Der mangler obligatoriske data i felt 02 - forts\xE6t alligevel?",
         [this] { EXPECT_EQ(column(kAge), std::vector<std::string>(kDataLines, "??")); }},
        {"two obligatory fields", {{kName, 0}, {kAge, 0}},
         "Der mangler obligatoriske data i felterne 01 og 02 - forts\xE6t alligevel?",
         [this] { EXPECT_EQ(column(kName), std::vector<std::string>(kDataLines, "??")); }},
        {"a household link", {{kHousehold, 4}},
         unlinkable + "\rFjern kolonnen fra feltet med [Reset], eller importer posterne med deres l\xE6nker fra en pakke, "
                      "som programmet har eksporteret\rForts\xE6t alligevel?",
         [&] {
             EXPECT_EQ(column(kName).size(), static_cast<std::size_t>(kDataLines));
             EXPECT_TRUE(logged(unlinkable)) << ::testing::PrintToString(logLines);
         }},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder / "folk.imp");  // the rules file the case before saved
        prepare(kPersonsFile);
        for (const auto& [field, column] : c.mapping) rules.mapping.at(field) = column;
        run.replaceAgreed = dataPath("K2000");
        boxes.clear();
        phases.clear();
        databasesMade = 0;
        logLines.clear();
        boxes.answer(BoxAnswer::No);
        EXPECT_FALSE(import());
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.question});
        EXPECT_TRUE(phases.empty());
        EXPECT_EQ(databasesMade, 0);
        EXPECT_TRUE(logLines.empty());

        boxes.clear();
        boxes.answer(BoxAnswer::Yes);
        ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
        EXPECT_EQ(boxes.texts().front(), c.question);
        c.afterYes();
        closeBase(store);
    }
}

// A database of the transcription's number is replaced only when the user agrees; it is kept as
// its newest backup copy.
TEST_F(ForeignImportRun, AnExistingDatabaseIsReplacedOnlyWhenTheUserAgrees) {
    files.putFile(dataPath("K2000"), "the user's own transcription");
    const std::string question = dataPath("K2000") + " findes allerede - m\xE5 den overskrives";
    boxes.answer(BoxAnswer::No);
    EXPECT_FALSE(import());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{question});
    EXPECT_EQ(files.fileBytes(dataPath("K2000")), "the user's own transcription");
    EXPECT_EQ(databasesMade, 0);

    boxes.clear();
    boxes.answer(BoxAnswer::Yes);
    ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
    EXPECT_EQ(boxes.texts().front(), question);
    EXPECT_EQ(files.fileBytes(host.data + "K2000.vd1"), "the user's own transcription");
    EXPECT_EQ(column(kName).size(), static_cast<std::size_t>(kDataLines));
}

// Persons enough for several runs of blocks: "P00001" to "P<count>", each a line of its own.
std::string manyPersons(int count) {
    std::string bytes = "Navn;Alder;F\xF8" "dt;Erhverv\r\n";
    for (int k = 1; k <= count; ++k) {
        std::string name = std::to_string(k);
        bytes += "P" + std::string(5 - std::min<std::size_t>(5, name.size()), '0') + name + ";30;;Smed\r\n";
    }
    return bytes;
}

// Whatever the disk refuses - the backup copy of the transcription the import replaces, a write
// of the first run, of a run halfway through the file or of every run after it, the one sync at
// the close - nothing replaces the transcription: it holds its persons, whole, the new database
// is gone, and the user is told once why and that nothing was imported.
TEST_F(ForeignImportRun, AnImportTheDiskRefusesLeavesTheTranscriptionAsItWas) {
    ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
    const std::vector<std::string> before = column(kName);
    ASSERT_EQ(before.size(), static_cast<std::size_t>(kDataLines));
    closeBase(store);
    const std::string oldFile = files.fileBytes(dataPath("K2000"));
    const std::string writeRefused = "Fejl ved skrivning af importerede data - disken svarer med en l\xE6se- eller skrivefejl";
    struct RefusalCase {
        const char* what;
        FaultPlan plan;      // from the start of the import
        bool midway;         // planned when half the source is read instead
        std::string headline;
    };
    const std::vector<RefusalCase> cases = {
        {"the backup copy", {.failFileOperation = 1}, false, "Problemer med sikkerhedskopien"},
        {"the first run", {.failWrite = 1, .failLaterWrites = true}, false, "Fejl ved skrivning af importerede data"},
        {"a run midway, once", {.failWrite = 1}, true, writeRefused},
        {"every run from midway", {.failWrite = 1, .failLaterWrites = true}, true, writeRefused},
        {"the sync at the close", {.failSync = true}, false, "Fejl ved skrivning af importerede data - den nye database"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(manyPersons(3000));
        run.replaceAgreed = dataPath("K2000");
        boxes.clear();
        bool planned = false;
        onStep = [&](std::size_t done, std::size_t total) {
            if (!c.midway || planned || done < total / 2) return;
            files.plan(c.plan);
            planned = true;
        };
        if (!c.midway) files.plan(c.plan);
        EXPECT_FALSE(import());
        files.plan({});
        const std::vector<std::string> texts = boxes.texts();
        ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
        EXPECT_TRUE(startsWith(texts[0], c.headline)) << texts[0];
        EXPECT_NE(texts[0].find(dataPath("K2000")), std::string::npos) << texts[0];
        EXPECT_EQ(files.fileBytes(dataPath("K2000")), oldFile);
        EXPECT_EQ(column(kName), before);
        EXPECT_FALSE(files.exists(dataPath("K2000.import")));
        EXPECT_FALSE(store.database.isOpen);
        EXPECT_EQ(progressOpen, 0);
        onStep = nullptr;
    }
}

// Lines too long for a record (five full values of 1000 characters) are refused one by one and
// the import goes on: the first is told in its box, the rest counted, and the count told is the
// count in the file.
TEST_F(ForeignImportRun, ManyLinesTooLongForARecordShowOneBoxAndAreCounted) {
    constexpr int kLong = 10;
    GroupDefinition& persons = host.formDefinition.group(kPersons);
    persons.fields.at(kBorn).typeCode.clear();
    persons.fields.at(kHousehold).keyword.clear();
    const std::string full(kImportValueWidth, 'x');
    std::string bytes = manyPersons(5);
    for (int k = 1; k <= kLong; ++k) bytes += full + ";" + full + ";" + full + ";" + full + ";" + full + "\r\n";
    prepare(bytes);
    rules.mapping.at(kHousehold) = 5;
    ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
    const std::vector<std::string> texts = boxes.texts();
    ASSERT_EQ(texts.size(), 4u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[1], "Fejl ved skrivning af importerede data - " + std::to_string(kLong) + " poster kunne ikke skrives");
    EXPECT_EQ(texts[3], "5 poster er importeret til Personer");
    EXPECT_EQ(column(kName).size(), 5u);
    EXPECT_TRUE(logged("5 poster importeret - " + std::to_string(kLong) + " kunne ikke skrives"));
    EXPECT_EQ(fileProblems(files.fileBytes(dataPath("K2000"))), "");
}

// The conversion writes the file with the rules applied, separated by ";", beside the source,
// whatever separator the source has; an earlier conversion is replaced only when the user agrees.
TEST_F(ForeignImportRun, TheConversionWritesTheRulesAppliedBesideTheSource) {
    const std::string converted = "Navn;Alder;F\xF8" "dt;Erhverv\r\n"
                                  "S\xF8ren, \xC6gir;40;3 feb 1805;smed\r\n"
                                  "Bo;;-;?\r\n"
                                  "\xC5se;31;31 flj 1801;?\r\n"
                                  "Carl;5;;?\r\n";
    prepare(kCommaFile);
    rules.rule(kTrade).type = kRuleTranslate;
    rules.rule(kTrade).text = fixedWidth("|Smed=>smed| =>?", kRuleTextWidth);  // anything else: "?"
    runForeignConversion(settings, *this, run, rules);
    const fs::path target = folder / "folk[ny].csv";
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"4 poster er konverteret til " + programPath(target)});
    EXPECT_EQ(readFile(target), converted);
    EXPECT_EQ(progressMessages, std::vector<std::string>{"Konverterer filen " + programPath(importFile)});
    EXPECT_EQ(progressOpen, 0);
    EXPECT_TRUE(run.rulesFileSaved);
    EXPECT_TRUE(phases.empty());
    EXPECT_EQ(databasesMade, 0);

    writeFile(target, "older");
    const std::string question = programPath(target) + " findes allerede - m\xE5 den overskrives";
    for (const BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
        boxes.clear();
        boxes.answer(answer);
        runForeignConversion(settings, *this, run, rules);
        EXPECT_EQ(boxes.texts().front(), question);
        EXPECT_EQ(readFile(target), answer == BoxAnswer::No ? std::string("older") : converted);
    }
}

// A member of a package is converted to a file named after the member, beside the package (not
// "pakke[ny].zip"), and the source is named as the member in the package from then on.
TEST_F(ForeignImportRun, AMemberOfAPackageIsConvertedBesideThePackage) {
    const fs::path package = folder / "pakke.zip";
    {
        const std::unique_ptr<PackageOutput> out = PackageOutput::zip(programPath(package), ExportTime{2026, 1, 2, 3, 4});
        ASSERT_TRUE(out->open().ok());
        ASSERT_TRUE(out->beginFile("data/folk.csv").ok());
        ASSERT_TRUE(out->writeLine("Navn;Alder;F\xF8" "dt;Erhverv").ok());
        ASSERT_TRUE(out->writeLine("S\xF8ren;40;3 feb 1805;Smed").ok());
        ASSERT_TRUE(out->endFile().ok());
        ASSERT_TRUE(out->commit("").ok());
    }
    fs::remove(importFile);
    run.importFilePath = programPath(package);
    run.zip = true;
    run.memberName = "data/folk.csv";
    run.scan.recordCount = 1;
    runForeignConversion(settings, *this, run, rules);
    EXPECT_EQ(run.sourceDescription, "data/folk.csv i pakken " + programPath(package));
    const fs::path converted = folder / "folk[ny].csv";
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"1 poster er konverteret til " + programPath(converted)});
    EXPECT_EQ(readFile(converted), "Navn;Alder;F\xF8" "dt;Erhverv\r\nS\xF8ren;40;3 feb 1805;Smed\r\n");
    EXPECT_FALSE(fs::exists(folder / "pakke[ny].zip"));
}

// The rules file beside the source that this import did not write (the user declined to load
// it) is replaced by the rules the run starts with only when the user agrees; once this import
// has written it, later runs save over it unasked.
TEST_F(ForeignImportRun, TheRulesFileIsReplacedOnlyWhenTheUserAgrees) {
    const fs::path rulesFile = folder / "folk.imp";
    const std::string older = "Importregler for K2000   \r\n the rules of last week\r\n";
    writeFile(rulesFile, older);
    rules.rule(kTrade).type = kRuleTranslate;
    rules.rule(kTrade).text = fixedWidth("|Smed=>smed|", kRuleTextWidth);
    const std::string question =
        "Filen " + programPath(rulesFile) + " indeholder andre importregler - m\xE5 de erstattes af de nuv\xE6rende?";
    boxes.answer(BoxAnswer::No);
    runForeignConversion(settings, *this, run, rules);
    ASSERT_FALSE(boxes.texts().empty());
    EXPECT_EQ(boxes.texts().front(), question);
    EXPECT_EQ(readFile(rulesFile), older);
    EXPECT_FALSE(run.rulesFileSaved);
    EXPECT_TRUE(fs::exists(folder / "folk[ny].csv"));

    fs::remove(folder / "folk[ny].csv");
    boxes.clear();
    boxes.answer(BoxAnswer::Yes);
    runForeignConversion(settings, *this, run, rules);
    EXPECT_EQ(boxes.texts().front(), question);
    EXPECT_TRUE(run.rulesFileSaved);
    ImportRuleSet loaded;
    loaded.dataType = kPersons;
    EXPECT_TRUE(LOAD_RULES(programPath(rulesFile), loaded, rulesFileTargetOf(host.formDefinition, "K2000")));
    EXPECT_EQ(loaded.rule(kTrade).type, kRuleTranslate);
    EXPECT_EQ(loaded.mapping.at(kTrade), kTrade);

    boxes.clear();
    rules.rule(kTrade).text = fixedWidth("|Smed=>SMED|", kRuleTextWidth);
    ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
    EXPECT_FALSE(shown(question)) << ::testing::PrintToString(boxes.texts());
    ASSERT_TRUE(LOAD_RULES(programPath(rulesFile), loaded, rulesFileTargetOf(host.formDefinition, "K2000")));
    EXPECT_EQ(std::string(trimRight(loaded.rule(kTrade).text)), "|Smed=>SMED|");
}

// The new database's handle watched on the in-memory disk: what happened to it, in order ('w' a
// write, 's' a sync, 'c' its close), and how many boxes had been shown when it closed.
class WatchedDisk : public BlockFileSystem {
public:
    WatchedDisk(BlockFileSystem& disk, std::function<std::size_t()> boxesShown)
        : disk_(disk), boxesShown_(std::move(boxesShown)) {}
    Status fileSize(const std::string& path, std::int64_t& bytes) override { return disk_.fileSize(path, bytes); }
    Status pathIdentity(const std::string& path, FileIdentity& id) override { return disk_.pathIdentity(path, id); }
    std::string writerOf(const std::string& path) override { return disk_.writerOf(path); }
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) override {
        if (mode != OpenMode::Replace) return disk_.open(path, mode, file);
        std::unique_ptr<BlockFile> real;
        const Status opened = disk_.open(path, mode, real);
        if (!opened.ok()) return opened;
        ++made;
        file = std::make_unique<File>(std::move(real), *this);
        return opened;
    }

    int made = 0;
    std::string events;
    std::size_t boxesAtClose = 0;

private:
    class File : public RunForwardingBlockFile {
    public:
        File(std::unique_ptr<BlockFile> real, WatchedDisk& disk) : RunForwardingBlockFile(std::move(real)), disk_(disk) {}
        Status writeBlock(std::int32_t n, const BlockBytes& bytes) override {
            disk_.events += 'w';
            return inner().writeBlock(n, bytes);
        }
        Status writeBlocks(std::int32_t first, std::int32_t count, std::span<const unsigned char> bytes) override {
            disk_.events += 'w';
            return inner().writeBlocks(first, count, bytes);
        }
        Status sync() override {
            disk_.events += 's';
            return inner().sync();
        }
        Status close() override {
            disk_.events += 'c';
            disk_.boxesAtClose = disk_.boxesShown_();
            return inner().close();
        }

    private:
        WatchedDisk& disk_;
    };

    BlockFileSystem& disk_;
    std::function<std::size_t()> boxesShown_;
};

// The new database is nobody's while the import writes it: it is synced once, after its last
// record, and closed before the count is told, so that every record told as imported is on the
// disk, and no save after the import goes through a handle whose syncs wait for a close. Its
// records go out in a few large writes, not one for each.
TEST_F(ForeignImportRun, TheNewDatabaseIsSyncedOnceAfterItsLastRecordBeforeTheCountIsTold) {
    constexpr int kMany = 5000;
    prepare(manyPersons(kMany));
    WatchedDisk watched(files, [this] { return boxes.texts().size(); });
    {
        const FileSystemSwap swap(store, watched);
        ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
    }
    const std::vector<std::string> texts = boxes.texts();
    const auto told = std::find(texts.begin(), texts.end(), std::to_string(kMany) + " poster er importeret til Personer");
    ASSERT_NE(told, texts.end()) << ::testing::PrintToString(texts);
    ASSERT_EQ(watched.made, 1);
    const std::string& events = watched.events;
    EXPECT_EQ(std::count(events.begin(), events.end(), 's'), 1) << events;
    EXPECT_EQ(events.substr(events.find('s') - 1), "wsc") << events;
    EXPECT_LT(std::count(events.begin(), events.end(), 'w'), kMany / 100) << events;
    EXPECT_LE(watched.boxesAtClose, static_cast<std::size_t>(told - texts.begin()));
    EXPECT_EQ(column(kName).size(), static_cast<std::size_t>(kMany));
    EXPECT_EQ(fileProblems(files.fileBytes(dataPath("K2000"))), "");
}

}  // namespace
}  // namespace vurn::test
