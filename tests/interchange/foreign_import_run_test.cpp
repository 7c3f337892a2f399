// The foreign import's Qt-free half on a fake of the program: a semicolon file of four persons
// read from the disk, the new database written through the store on in-memory files, every box
// answered from a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "interchange/foreign_import.h"
#include "store/base_io.h"
#include "store/read_record.h"
#include "store/store_fixture.h"
#include "store/write_record.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

namespace fs = std::filesystem;

constexpr int kPersons = 2;
constexpr int kName = 1, kAge = 2, kBorn = 3, kTrade = 4;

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

// Group 1 with the transcription number, the persons (name and age obligatory, a date field),
// the documentation and the users.
FormDefinition personsForm() {
    FormDefinition form = makeForm({{"Hoved", {{"Nummer", "ZRV ", "Nummer"}}},
                                    {"Personer",
                                     {{"Navn", "", "Navn"},
                                      {"Alder", "", "Alder"},
                                      {"F\xF8" "dt", "", "F\xF8" "dt"},
                                      {"Erhverv", "", "Erhverv"}}}});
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
        settings.dataFolder = folder.path().string() + "/";
        settings.programName = "VURN_cenA";
        settings.transcriptionNumber = "K2000";
        prepare(kPersonsFile);
    }

    // The panel as its steps leave it: the file scanned, its four columns mapped onto the persons.
    void prepare(const std::string& bytes) {
        importFile = folder / "folk.csv";
        writeFile(importFile, bytes);
        run = ForeignImport{};
        run.importFilePath = importFile.string();
        run.sourceDescription = importFile.string();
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
    NewTranscription createDatabase() override {
        ++databasesMade;
        if (refuseDatabase || !OPEN_BASE(3, "K2000", false, "N")) return NewTranscription::NotCreated;
        FieldValues groupOne;
        groupOne.at(1) = "K2000";
        return appendToDatabaseBeingBuilt(store, 1, groupOne, 1) ? NewTranscription::Created
                                                                 : NewTranscription::GroupOneNotWritten;
    }
    // The project base made new with the documentation of K2000 when the test keeps one.
    std::optional<std::int32_t> openDocumentation() override {
        if (!keepsDocumentation) return std::nullopt;
        CLOSE_BASE(3);
        const int doc = host.formDefinition.docGroup;
        FieldValues values;
        values.at(1) = "K2000";
        if (!OPEN_BASE(3, host.projectBase, true, "N") || !appendToDatabaseBeingBuilt(store, doc, values, 2))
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

TEST_F(ForeignImportRun, EveryPersonIsWrittenIntoTheNewDatabaseAndCounted) {
    ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{
                                 "Importeret med 1 fejl\rDer skal foretages korrektur\rDetailler findes i logfilen",
                                 "4 poster er importeret til Personer"}));
    EXPECT_EQ(column(kName), (std::vector<std::string>{"S\xF8ren", "Bo", "\xC5se", "Carl"}));
    EXPECT_EQ(column(kAge), (std::vector<std::string>{"40", "??", "31", "5"}));
    EXPECT_EQ(column(kBorn), (std::vector<std::string>{"3 feb 1805", "", "31 flj 1801", ""}));
    EXPECT_EQ(column(kTrade), (std::vector<std::string>{"Smed", "", "Bager", ""}));
    EXPECT_EQ(partTexts(files.fileBytes(dataPath("K2000")), 1).size(), 1u);
    EXPECT_EQ(fileProblems(files.fileBytes(dataPath("K2000"))), "");

    EXPECT_EQ(phases, (std::vector<int>{6, 7}));
    EXPECT_EQ(writingEvents, "+-");
    EXPECT_EQ(progressMessages, std::vector<std::string>{"Import fra " + importFile.string()});
    EXPECT_EQ(progressCount, kDataLines);
    EXPECT_EQ(progressOpen, 0);
    EXPECT_TRUE(logged("Datofejl i feltet F\xF8" "dt i post nr. 3: 31 flj 1801"));
    EXPECT_TRUE(logged("4 poster importeret"));
    // Closed after its last record, made durable, and open again for the saves that follow.
    EXPECT_TRUE(store.database.isOpen);
    EXPECT_EQ(store.database.path, dataPath("K2000"));
    EXPECT_EQ(readFile(folder / "VURN_cenA.imp"),
              "02,Personer\r\n04,Navn;Alder;F\xF8" "dt;Erhverv;\r\n04,Navn;Alder;F\xF8" "dt;Erhverv;\r\n01,02,03,04,\r\n");
    EXPECT_TRUE(fs::exists(folder / "folk.imp"));
}

// The documentation of the imported transcription names the import in its remark field, and
// in its source field when it has one.
TEST_F(ForeignImportRun, TheDocumentationNamesTheImport) {
    keepsDocumentation = true;
    const int doc = host.formDefinition.docGroup;
    run.importRemarkField = 2;
    run.importRemark = "Import af Personer fra: " + importFile.string();
    ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
    readRecordAndReport(store.ioStatus, doc, store.cursors.at(doc).currentPost);
    ASSERT_EQ(store.ioStatus, 0);
    EXPECT_EQ(store.values.current.at(1), "K2000");
    EXPECT_EQ(std::string(trimRight(store.values.current.at(2))), run.importRemark);

    run.importSourceField = 1;
    run.sourceDescription = "folk.csv i pakken " + (folder / "pakke.zip").string();
    ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
    readRecordAndReport(store.ioStatus, doc, store.cursors.at(doc).currentPost);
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

    // The file shrank to its skipped lines since the scan.
    CLOSE_BASE(3);
    boxes.clear();
    rules.recordsToSkip = 3;
    EXPECT_FALSE(import());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Fejl ved l\xE6sning af import-data: L\xE6sefejl - importen opgives"});
    EXPECT_TRUE(column(kName).empty());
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
         [this] { return "Jeg kan ikke l\xE6se " + importFile.string() + ": "; }, {}, 0},
        {"the import file is a folder now",
         [this] {
             fs::remove(importFile);
             fs::create_directory(importFile);
         },
         [this] { return "Jeg kan ikke l\xE6se " + importFile.string() + ": "; }, {}, 0},
        {"the set-up log cannot be written", [this] { fs::create_directory(folder / "VURN_cenA.imp"); },
         [] { return std::string("Jeg kan ikke gemme ops\xE6tningen"); }, {6}, 0},
        {"the database cannot be made", [this] { refuseDatabase = true; },
         [this] { return "Jeg kan ikke oprette en ny database \"" + dataPath("K2000") + "\""; }, {6, 7}, 1},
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

// A question answered No stops the import before anything is read or written.
TEST_F(ForeignImportRun, AnUnmappedObligatoryFieldIsAskedAboutFirst) {
    rules.mapping.at(kAge) = 0;
    boxes.answer(BoxAnswer::No);
    EXPECT_FALSE(import());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Der mangler obligatoriske data i felt 02 - forts\xE6t alligevel?"});
    EXPECT_TRUE(phases.empty());
    EXPECT_EQ(databasesMade, 0);

    boxes.clear();
    boxes.answer(BoxAnswer::Yes);
    ASSERT_TRUE(import());
    EXPECT_EQ(column(kAge), std::vector<std::string>(kDataLines, "??"));
}

// The disk goes away halfway through the file: the records written before it stay, each one
// after it is counted as not written, and the count says so. A database whose one sync fails is
// not told as imported: what it holds may not be on the disk.
TEST_F(ForeignImportRun, TheDiskGoneMidwayKeepsWhatWasWrittenAndTellsTheRest) {
    bool planned = false;
    onStep = [&](std::size_t done, std::size_t total) {
        if (planned || done < total / 2) return;
        files.plan({.failWrite = 1, .failLaterWrites = true});
        planned = true;
    };
    ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
    ASSERT_TRUE(planned);
    EXPECT_TRUE(shown("Fejl ved skrivning af importerede data - 3 poster kunne ikke skrives"))
        << ::testing::PrintToString(boxes.texts());
    EXPECT_TRUE(shown("Importeret med 4 fejl\rDer skal foretages korrektur\rDetailler findes i logfilen"));
    EXPECT_TRUE(shown("1 poster er importeret til Personer"));
    EXPECT_TRUE(logged("1 poster importeret - 3 kunne ikke skrives")) << ::testing::PrintToString(logLines);
    const std::vector<std::string> told = boxes.texts();
    EXPECT_EQ(std::count_if(told.begin(), told.end(),
                            [](const std::string& text) { return text.find("ikke gemt") != std::string::npos; }),
              1)
        << "the first refused record is told, the rest only counted: " << ::testing::PrintToString(told);
    files.plan({});
    EXPECT_EQ(column(kName), std::vector<std::string>{"S\xF8ren"});
    EXPECT_EQ(fileProblems(files.fileBytes(dataPath("K2000"))), "");
    EXPECT_EQ(writingEvents, "+-");
    EXPECT_EQ(progressOpen, 0);

    CLOSE_BASE(3);
    boxes.clear();
    onStep = nullptr;
    files.plan({.failSync = true});
    EXPECT_FALSE(import());
    const std::vector<std::string> texts = boxes.texts();
    EXPECT_TRUE(shown("Fejl ved skrivning af importerede data - den nye database " + dataPath("K2000") +
                      " kunne ikke skrives f\xE6rdig"))
        << ::testing::PrintToString(texts);
    EXPECT_TRUE(std::none_of(texts.begin(), texts.end(), [](const std::string& text) {
        return text.find("er importeret til") != std::string::npos;
    })) << ::testing::PrintToString(texts);
    EXPECT_FALSE(store.database.isOpen);
}

TEST_F(ForeignImportRun, TheConversionWritesTheRulesAppliedBesideTheSource) {
    rules.rule(4).type = kRuleTranslate;
    rules.rule(4).text = fixedWidth("|Smed=>smed| =>?", kRuleTextWidth);  // anything else: "?"
    runForeignConversion(settings, *this, run, rules);
    const fs::path converted = folder / "folk[ny].csv";
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"4 poster er konverteret til " + converted.string()});
    EXPECT_EQ(readFile(converted), "Navn;Alder;F\xF8" "dt;Erhverv\r\n"
                                   "S\xF8ren;40;3 feb 1805;smed\r\n"
                                   "Bo;;-;?\r\n"
                                   "\xC5se;31;31 flj 1801;?\r\n"
                                   "Carl;5;;?\r\n");
    EXPECT_EQ(progressMessages, std::vector<std::string>{"Konverterer filen " + importFile.string()});
    EXPECT_TRUE(run.rulesFileSaved);
    EXPECT_TRUE(phases.empty());
    EXPECT_EQ(databasesMade, 0);
}

}  // namespace
}  // namespace vurn::test
