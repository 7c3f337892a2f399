// The import panel's OK at the end of a foreign-file import, on the shipped census edition with
// three persons' fields marked for the registration letter: the panel is left as its steps leave
// it (the file scanned, the columns mapped, a rule set up) and OK is clicked with the mouse.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "core/installed_state.h"
#include "core/text.h"
#include "dialogs/d142.h"
#include "dialogs/d160.h"
#include "entry/commands/documentation.h"
#include "entry/commands/rules_file_target.h"
#include "entry/entry_partner.h"
#include "entry_program.h"
#include "interchange/foreign_import_state.h"
#include "interchange/import_rules_state.h"
#include "interchange/rules_file.h"
#include "platform/dialog_layer.h"
#include "platform/progress_window.h"
#include "platform/window_handles.h"
#include "store/block_file.h"
#include "store/sync_at_close.h"
#include "support/modal_answer.h"
#include "support/temp_folder.h"
#include "support/this_program.h"

namespace vurn::test {
namespace {

namespace fs = std::filesystem;

constexpr int kPersons = 4;
constexpr int kName = 6, kSex = 7, kAge = 8, kTrade = 11, kBirthPlace = 12, kLetter = 13, kBorn = 14;
constexpr int kImportSource = 22, kImportRemark = 23;

// The persons of 1845 with a registration letter: "Erhverv" counts 1, "Fødested" 2, and the
// obligatory "Født i sognet" takes the letter.
std::string withLetterFields(std::string definition) {
    const std::vector<std::pair<std::string, std::string>> edits = {
        {"CEN-1845-Personer;11;Erhverv;;60;;;A:04;", "CEN-1845-Personer;11;Erhverv;;60;;;A:04,VTVB=1;"},
        {";60;;Ja;A:05;", ";60;;Ja;A:05,VTVB=2;"},
        {";2;;;CJaNe;", ";2;Ja;;CJaNe,VTVB=3;"},
    };
    for (const auto& [from, to] : edits) {
        const std::size_t at = definition.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) definition.replace(at, from.size(), to);
    }
    return definition;
}

// Four persons and two blank lines, the last line without a line end; one file with ";", one
// with ",". The third person's birth date does not read, the second's is "-" and its age blank.
struct SourceCase {
    const char* what;
    const char* bytes;
    const char* firstName;
};
const SourceCase kSources[] = {
    {"semicolon",
     "Navn;Alder;F\xF8" "dt;Erhverv;F\xF8" "dested;K\xF8n\r\n"
     "\"S\xF8rensen; \xC6gir\";40;3 feb 1805;Smed;Ribe;m\r\n"
     "\r\n"
     "Bo;;-;;\xC5rhus;k\r\n"
     "   \r\n"
     "\xC5se;31;31 flj 1801;Bager;;k\r\n"
     "Carl;5;;;;m",
     "S\xF8rensen; \xC6gir"},
    {"comma",
     "Navn,Alder,F\xF8" "dt,Erhverv,F\xF8" "dested,K\xF8n\n"
     "\"S\xF8rensen, \xC6gir\",40,3 feb 1805,Smed,Ribe,m\n"
     "\n"
     "Bo,,-,,\xC5rhus,k\n"
     "   \n"
     "\xC5se,31,31 flj 1801,Bager,,k\n"
     "Carl,5,,,,m",
     "S\xF8rensen, \xC6gir"},
};
constexpr int kDataLines = 4;
// The write that fails: the fourteenth block written after the file was made, which falls on the
// writing of one person's record (the test shows the import counts exactly one such record).
constexpr int kFailingWrite = 14;

// A disk in trouble for the new database: it cannot be made at all, or one of its writes fails
// (the n-th block written after it was made).
class TroubledDisk : public BlockFileSystem {
public:
    static TroubledDisk refusingNewFiles() { return TroubledDisk(0, true); }
    static TroubledDisk failingWrite(int n) { return TroubledDisk(n, false); }

    Status fileSize(const std::string& path, std::int64_t& bytes) override { return disk_.fileSize(path, bytes); }
    Status pathIdentity(const std::string& path, FileIdentity& id) override { return disk_.pathIdentity(path, id); }
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) override {
        if (mode != OpenMode::Replace) return disk_.open(path, mode, file);
        if (refuseNewFiles_) return Status::ioError(13, "open: Permission denied");
        std::unique_ptr<BlockFile> real;
        const Status opened = disk_.open(path, mode, real);
        if (opened.ok()) file = std::make_unique<File>(std::move(real), failingWrite_);
        return opened;
    }

private:
    TroubledDisk(int failingWrite, bool refuseNewFiles) : failingWrite_(failingWrite), refuseNewFiles_(refuseNewFiles) {}

    class File : public ForwardingBlockFile {
    public:
        File(std::unique_ptr<BlockFile> real, int failing) : ForwardingBlockFile(std::move(real)), failing_(failing) {}
        Status writeBlock(std::int32_t n, const BlockBytes& bytes) override {
            if (++writes_ == failing_) return Status::ioError(28, "write: No space left on device");
            return ForwardingBlockFile::writeBlock(n, bytes);
        }

    private:
        int failing_;
        int writes_ = 0;
    };
    BlockFileSystem& disk_ = posixFileSystem();
    int failingWrite_;
    bool refuseNewFiles_;
};

// The new files' handles watched on the real disk: what happened to each, in order ('w' a write,
// 's' a sync, 'c' its close), and how many message boxes had been shown when it closed. Every
// sync of a new file fails when told to.
class WatchedDisk : public BlockFileSystem {
public:
    struct Handle {
        std::string events;
        std::size_t boxesAtClose = 0;
    };

    WatchedDisk(std::function<std::size_t()> boxesShown, bool failingSync)
        : boxesShown_(std::move(boxesShown)), failingSync_(failingSync) {}
    Status fileSize(const std::string& path, std::int64_t& bytes) override { return disk_.fileSize(path, bytes); }
    Status pathIdentity(const std::string& path, FileIdentity& id) override { return disk_.pathIdentity(path, id); }
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) override {
        if (mode != OpenMode::Replace) return disk_.open(path, mode, file);
        std::unique_ptr<BlockFile> real;
        const Status opened = disk_.open(path, mode, real);
        if (!opened.ok()) return opened;
        made.emplace_back();
        file = std::make_unique<File>(std::move(real), *this, made.size() - 1);
        return opened;
    }

    std::vector<Handle> made;

private:
    class File : public RunForwardingBlockFile {
    public:
        File(std::unique_ptr<BlockFile> real, WatchedDisk& disk, std::size_t handle)
            : RunForwardingBlockFile(std::move(real)), disk_(disk), handle_(handle) {}
        Status writeBlock(std::int32_t n, const BlockBytes& bytes) override {
            note('w');
            return inner().writeBlock(n, bytes);
        }
        Status writeBlocks(std::int32_t first, std::int32_t count, std::span<const unsigned char> bytes) override {
            note('w');
            return inner().writeBlocks(first, count, bytes);
        }
        Status sync() override {
            note('s');
            return disk_.failingSync_ ? Status::ioError(5, "fsync: Input/output error") : inner().sync();
        }
        Status close() override {
            note('c');
            disk_.made[handle_].boxesAtClose = disk_.boxesShown_();
            return inner().close();
        }

    private:
        void note(char event) { disk_.made[handle_].events += event; }
        WatchedDisk& disk_;
        std::size_t handle_;
    };

    BlockFileSystem& disk_ = posixFileSystem();
    std::function<std::size_t()> boxesShown_;
    bool failingSync_;
};

class ForeignImportRun : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path definition = program.programFolderPath() / "VURN_cenAdef.csv";
        writeFile(definition, withLetterFields(readFile(definition)));
        ASSERT_TRUE(program.start());
        program.createUserAndDocumentation("k2000", "CEN-1845-Personer");
        number = std::string(trim(program.entry().TranscriptionNumber));
        ASSERT_EQ(number, "K2000");
        database = program.startFolderPath() / "K2000.vdb";
        std::error_code error;
        fs::remove(database, error);
        program.boxes.clear();
    }
    // Every progress window a run opened is closed when it ends.
    void TearDown() override { EXPECT_EQ(progressLevels(), 0); }

    // The panel as its steps leave it: the file scanned, the documentation saved, the columns
    // mapped onto the persons' fields, the letter field computed, and a rule that translates
    // the sex column.
    void prepare(const SourceCase& source, int phase) {
        importFile = program.startFolderPath() / "folk.csv";
        writeFile(importFile, source.bytes);
        ForeignImport& run = installed<ForeignImport>();
        run = ForeignImport{};
        run.importFilePath = importFile.string();
        run.sourceDescription = importFile.string();
        run.partName = "CEN-1845-Personer";
        run.worked = true;
        run.importSourceField = kImportSource;
        run.importRemarkField = kImportRemark;
        run.importRemark = "Import af CEN-1845-Personer fra: " + importFile.string();
        ImportRuleSet& rules = installed<ImportRulesState>().rules;
        rules = ImportRuleSet{};
        MemberBuffer bytes{source.bytes};
        ASSERT_TRUE(scanForeignFile(bytes, rules, 0, run.scan, {}).ok());
        ASSERT_EQ(run.scan.recordCount, kDataLines);
        rules.dataType = kPersons;
        rules.fieldsInUse = run.scan.columnCount + 1;
        for (int k = 1; k <= run.scan.columnCount; ++k) rules.fieldNames.at(k) = run.scan.columnNames[k - 1];
        for (auto [field, column] : {std::pair{kName, 1}, {kAge, 2}, {kBorn, 3}, {kTrade, 4}, {kBirthPlace, 5}, {kSex, 6}}) {
            rules.mapping.at(field) = column;
        }
        rules.mapping.at(kLetter) = -1;
        rules.rule(6).type = kRuleTranslate;
        rules.rule(6).text = fixedWidth("|m=>M|k=>K| =>?", kRuleTextWidth);
        program.entry().ImportPhase = phase;
        showWindow(panel().window, true);
    }

    DialogRecord& panel() { return program.shell().dialogs.importPanel; }

    // OK clicked with the mouse through the program's message loop and its filters.
    void clickOk() {
        ASSERT_TRUE(program.runMessageLoop());
        QWidget* ok = dialogControl(panel(), dlg160::OK);
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(ok->isVisible()) << "the panel is not shown";
        QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(4, 4));
    }
    // The same with the store's files on `disk` while the import runs, the program's own after.
    void clickOkOn(BlockFileSystem& disk) {
        const FileSystemSwap swap(program.store(), disk);
        clickOk();
    }

    // OK clicked once more and the question answered Yes: it was asked first, and every record
    // is imported.
    void okAnsweredYes(const std::string& question) {
        program.boxes.clear();
        program.boxes.answer(BoxAnswer::Yes);
        clickOk();
        ASSERT_FALSE(program.boxes.texts().empty());
        EXPECT_EQ(program.boxes.texts().front(), question);
        EXPECT_EQ(column(kName).size(), static_cast<std::size_t>(kDataLines));
    }

    // A person's stored values begin with field 4: the running number and the two household
    // links are no stored values.
    std::vector<std::string> column(int field) { return program.storedColumn("K2000.vdb", kPersons, field - 3); }
    std::string logText() { return readFile(program.shell().identity.LogPath); }
    bool shown(const std::string& text) {
        const std::vector<std::string> texts = program.boxes.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    EntryProgram program;
    std::string number;
    fs::path database;
    fs::path importFile;
};

TEST_F(ForeignImportRun, EveryDataLineIsImportedIntoASoundDatabase) {
    for (const SourceCase& source : kSources) {
        SCOPED_TRACE(source.what);
        std::error_code error;
        fs::remove(database, error);
        prepare(source, 5);
        program.boxes.clear();
        if (&source != &kSources[0]) program.boxes.answer(BoxAnswer::Yes);  // the first run's database
        program.boxes.answer(BoxAnswer::Ok);
        program.boxes.answer(BoxAnswer::Ok);
        clickOk();
        EXPECT_EQ(program.boxes.unscriptedCount(), 0) << ::testing::PrintToString(program.boxes.texts());
        EXPECT_TRUE(shown("Importeret med 1 fejl\rDer skal foretages korrektur\rDetailler findes i logfilen"));
        EXPECT_TRUE(shown("4 poster er importeret til CEN-1845-Personer")) << ::testing::PrintToString(program.boxes.texts());

        ASSERT_TRUE(fs::exists(database));
        EXPECT_TRUE(wholeFileIsSound(database, program.form()));
        EXPECT_EQ(column(kName), (std::vector<std::string>{source.firstName, "Bo", "\xC5se", "Carl"}));
        EXPECT_EQ(column(kAge), (std::vector<std::string>{"40", "??", "31", "5"}));
        EXPECT_EQ(column(kBorn), (std::vector<std::string>{"3 feb 1805", "", "31 flj 1801", ""}));
        EXPECT_EQ(column(kSex), (std::vector<std::string>{"M", "K", "K", "M"}));
        EXPECT_EQ(column(kLetter), (std::vector<std::string>{"B", "V", "T", "V"}));
        const std::vector<StoredPost> main = program.storedPosts("K2000.vdb", 1);
        ASSERT_EQ(main.size(), 1u);
        EXPECT_EQ(main[0].values.at(0), "K2000");
        EXPECT_EQ(main[0].values.at(2), "Ribe");

        const std::string log = logText();
        EXPECT_NE(log.find("Datofejl i feltet F\xF8" "dt:dato: i post nr. 3: 31 flj 1801"), std::string::npos);
        EXPECT_NE(log.find(std::to_string(kDataLines) + " poster importeret"), std::string::npos);
        EXPECT_EQ(program.entry().ImportPhase, 7);

        // The documentation names the source; the start page is back and names the transcription.
        ASSERT_TRUE(LOOKUPDOC(number));
        EXPECT_EQ(std::string(trimRight(program.store().values.current.at(kImportSource))), importFile.string());
        EXPECT_EQ(std::string(trimRight(program.store().values.current.at(kImportRemark))),
                  "Import af CEN-1845-Personer fra: " + importFile.string());
        EXPECT_FALSE(dialogControl(panel(), dlg160::OK)->isVisible());
        EXPECT_TRUE(startsWith(program.caption(program.startPage(), dlg142::IndtastningEtc), "&Indtastning: K2000"));
        // As after a package import: the start page set up again, its commands ready for the
        // imported records, "Eksport" among them.
        for (const int id : {dlg142::IndtastningEtc, dlg142::Korrektur, dlg142::Statistik, dlg142::Eksport}) {
            EXPECT_TRUE(program.enabled(program.startPage(), id)) << id;
        }
        EXPECT_EQ(program.caption(program.startPage(), dlg142::Eksport), "&Eksport: K2000");
        EXPECT_EQ(program.caption(program.startPage(), dlg142::VRNnrVdb), database.string());
        EXPECT_EQ(program.entry().currentGroup, 0);
        EXPECT_TRUE(program.shell().formWindows.RebuildTabs);
    }
    // Each import appended its four lines to the set-up log of the data folder.
    const std::string setupLog = readFile(program.startFolderPath() / "VURN_cenA.imp");
    EXPECT_EQ(std::count(setupLog.begin(), setupLog.end(), '\n'), 8);
    EXPECT_TRUE(startsWith(setupLog, "04,CEN-1845-Personer\r\n06,Navn;Alder;F\xF8" "dt;Erhverv;F\xF8" "dested;K\xF8n;\r\n"));
}

TEST_F(ForeignImportRun, UnmappedObligatoryFieldsAreAskedAboutAndNoKeepsTheMapping) {
    struct QuestionCase {
        std::vector<int> unmapped;
        const char* question;
    };
    const std::vector<QuestionCase> cases = {
        {{kAge}, "Der mangler obligatoriske data i felt 08 - forts\xE6t alligevel?"},
        {{kName, kAge, kLetter}, "Der mangler obligatoriske data i felterne 06, 08 og 13 - forts\xE6t alligevel?"},
    };
    prepare(kSources[0], 5);
    const OneBasedArray<int, kDatabaseFields> mapped = installed<ImportRulesState>().rules.mapping;
    for (const QuestionCase& c : cases) {
        installed<ImportRulesState>().rules.mapping = mapped;
        for (int field : c.unmapped) installed<ImportRulesState>().rules.mapping.at(field) = 0;
        program.boxes.clear();
        program.boxes.answer(BoxAnswer::No);
        clickOk();
        EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{c.question});
        EXPECT_EQ(program.entry().ImportPhase, 5);
        EXPECT_FALSE(fs::exists(database));
    }
    // Yes goes on: the unmapped obligatory name and age are "??" in every record.
    program.boxes.clear();
    program.boxes.answer(BoxAnswer::Yes);
    clickOk();
    EXPECT_EQ(column(kName), std::vector<std::string>(kDataLines, "??"));
    EXPECT_EQ(column(kAge), std::vector<std::string>(kDataLines, "??"));
}

// A column mapped onto the persons' household (or their place in it) cannot link them: each
// record is appended on its own. OK says so before anything is written; No keeps the panel, Yes
// imports the persons unlinked and the log says the same.
TEST_F(ForeignImportRun, AColumnOnAHouseholdLinkIsToldBeforeTheImportAndLogged) {
    constexpr int kHousehold = 2, kPlaceInHousehold = 3;
    const std::string question =
        "Kolonnen \"Alder\" er lagt p\xE5 feltet Husstand, men denne import kan ikke l\xE6nke posterne til CEN-1845 - "
        "de importeres uden l\xE6nke\r"
        "Kolonnen \"Erhverv\" er lagt p\xE5 feltet Nr. i husstanden, men denne import kan ikke l\xE6nke posterne til "
        "CEN-1845 - de importeres uden l\xE6nke\r"
        "Fjern kolonnen fra feltet med [Reset], eller importer posterne med deres l\xE6nker fra en pakke, som "
        "programmet har eksporteret\rForts\xE6t alligevel?";
    prepare(kSources[0], 5);
    installed<ImportRulesState>().rules.mapping.at(kHousehold) = 2;
    installed<ImportRulesState>().rules.mapping.at(kPlaceInHousehold) = 4;
    program.boxes.answer(BoxAnswer::No);
    clickOk();
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{question});
    EXPECT_EQ(program.entry().ImportPhase, 5);
    EXPECT_FALSE(fs::exists(database));

    okAnsweredYes(question);
    EXPECT_NE(logText().find("Kolonnen \"Alder\" er lagt p\xE5 feltet Husstand, men denne import kan ikke l\xE6nke "
                             "posterne til CEN-1845 - de importeres uden l\xE6nke"),
              std::string::npos);
}

TEST_F(ForeignImportRun, AnExistingDatabaseIsReplacedOnlyWhenTheUserAgrees) {
    writeFile(database, "the user's own transcription");
    prepare(kSources[0], 5);
    const std::string question = database.string() + " findes allerede - m\xE5 den overskrives";
    program.boxes.answer(BoxAnswer::No);
    clickOk();
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{question});
    EXPECT_EQ(readFile(database), "the user's own transcription");

    okAnsweredYes(question);
    EXPECT_EQ(readFile(program.startFolderPath() / "K2000.vd1"), "the user's own transcription");
}

TEST_F(ForeignImportRun, AnExistingDatabaseAnotherProgramWritesIsNotReplaced) {
    writeFile(database, "the user's own transcription");
    std::unique_ptr<BlockFile> otherProgram;
    ASSERT_TRUE(posixFileSystem().open(database.string(), OpenMode::ReadWrite, otherProgram).ok());
    prepare(kSources[0], 5);
    program.boxes.answer(BoxAnswer::Yes);  // may it be replaced: yes
    clickOk();
    EXPECT_TRUE(shown("Databasen " + database.string() + " er i brug af et andet program (" + thisProgramAsHolder() +
                      ").\rDen kan ikke erstattes, f\xF8r det andet program har lukket den."))
        << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(readFile(database), "the user's own transcription");
}

TEST_F(ForeignImportRun, ALoweredRecordCountImportsTheFirstRecordsAndSaysSo) {
    prepare(kSources[0], 5);
    installed<ForeignImport>().scan.recordCount = 3;  // "Drop last"
    clickOk();
    EXPECT_EQ(column(kName), (std::vector<std::string>{"S\xF8rensen; \xC6gir", "Bo", "\xC5se"}));
    EXPECT_TRUE(shown("3 poster er importeret til CEN-1845-Personer\rDe sidste 1 poster er udeladt, som antallet af poster siger"))
        << ::testing::PrintToString(program.boxes.texts());
}

TEST_F(ForeignImportRun, AWriteErrorIsCountedAndTold) {
    prepare(kSources[0], 5);
    TroubledDisk failing = TroubledDisk::failingWrite(kFailingWrite);
    clickOkOn(failing);
    EXPECT_TRUE(shown("Fejl ved skrivning af importerede data - 1 poster kunne ikke skrives"))
        << ::testing::PrintToString(program.boxes.texts());
    EXPECT_TRUE(shown("Importeret med 2 fejl\rDer skal foretages korrektur\rDetailler findes i logfilen"));
    EXPECT_NE(logText().find("3 poster importeret - 1 kunne ikke skrives"), std::string::npos);
    // The start page set up again checks the new database whole: the record whose failed write
    // left it outside its part's list is put last, and the check says so.
    EXPECT_TRUE(shown("DataCheck - gennemf\xF8rt med rettelser")) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(column(kName), (std::vector<std::string>{"Bo", "\xC5se", "Carl", "S\xF8rensen; \xC6gir"}));
    EXPECT_TRUE(wholeFileIsSound(database, program.form()));
}

// The new database is nobody's while the import writes it: it is synced once, after its last
// record, and closed before the count is told, so that every record told as imported is on the
// disk, and no save after the import goes through a handle whose syncs wait for a close.
TEST_F(ForeignImportRun, TheNewDatabaseIsSyncedOnceAfterItsLastRecordBeforeTheCountIsTold) {
    prepare(kSources[0], 5);
    WatchedDisk watched([this] { return program.boxes.texts().size(); }, false);
    clickOkOn(watched);
    const std::vector<std::string> texts = program.boxes.texts();
    const auto told = std::find(texts.begin(), texts.end(), "4 poster er importeret til CEN-1845-Personer");
    ASSERT_NE(told, texts.end()) << ::testing::PrintToString(texts);
    ASSERT_EQ(watched.made.size(), 1u);
    const WatchedDisk::Handle& made = watched.made[0];
    EXPECT_EQ(std::count(made.events.begin(), made.events.end(), 's'), 1) << made.events;
    EXPECT_EQ(made.events.substr(made.events.find('s') - 1), "wsc") << made.events;
    EXPECT_LE(made.boxesAtClose, static_cast<std::size_t>(told - texts.begin()));
    EXPECT_EQ(column(kName), (std::vector<std::string>{kSources[0].firstName, "Bo", "\xC5se", "Carl"}));
    EXPECT_TRUE(wholeFileIsSound(database, program.form()));
}

// A new database whose one sync fails is not told as imported: what it holds may not be on the
// disk.
TEST_F(ForeignImportRun, ANewDatabaseThatCannotBeMadeDurableIsToldAndNothingCounted) {
    prepare(kSources[0], 5);
    WatchedDisk watched([this] { return program.boxes.texts().size(); }, true);
    clickOkOn(watched);
    const std::vector<std::string> texts = program.boxes.texts();
    EXPECT_TRUE(shown("Fejl ved skrivning af importerede data - den nye database " + database.string() +
                      " kunne ikke skrives f\xE6rdig"))
        << ::testing::PrintToString(texts);
    EXPECT_TRUE(std::none_of(texts.begin(), texts.end(), [](const std::string& text) {
        return text.find("er importeret til") != std::string::npos;
    })) << ::testing::PrintToString(texts);
    EXPECT_FALSE(program.store().database.isOpen);
}

TEST_F(ForeignImportRun, TheConversionWritesANewFileAndAsksBeforeReplacingIt) {
    prepare(kSources[1], 8);
    const fs::path converted = program.startFolderPath() / "folk[ny].csv";
    clickOk();
    const std::string want = "Navn;Alder;F\xF8" "dt;Erhverv;F\xF8" "dested;K\xF8n\r\n"
                             "S\xF8rensen, \xC6gir;40;3 feb 1805;Smed;Ribe;M\r\n"
                             "Bo;;-;;\xC5rhus;K\r\n"
                             "\xC5se;31;31 flj 1801;Bager;;K\r\n"
                             "Carl;5;;;;M\r\n";
    EXPECT_EQ(readFile(converted), want);
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"4 poster er konverteret til " + converted.string()});
    EXPECT_EQ(program.entry().ImportPhase, 8);

    // Converting again asks first: No leaves the file as it is, Yes writes it anew.
    writeFile(converted, "older");
    const std::string question = converted.string() + " findes allerede - m\xE5 den overskrives";
    program.boxes.clear();
    program.boxes.answer(BoxAnswer::No);
    clickOk();
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{question});
    EXPECT_EQ(readFile(converted), "older");
    program.boxes.clear();
    program.boxes.answer(BoxAnswer::Yes);
    clickOk();
    EXPECT_EQ(readFile(converted), want);
}

// The user declined to load the rules file that lies beside the import file: the run may not
// replace it with the rules on the panel unless the user agrees.
TEST_F(ForeignImportRun, TheRulesFileIsReplacedOnlyWhenTheUserAgrees) {
    prepare(kSources[0], 8);
    const fs::path rulesFile = program.startFolderPath() / "folk.imp";
    writeFile(rulesFile, "Importregler for K2000   \r\n the rules of last week\r\n");
    program.boxes.answer(BoxAnswer::No);
    clickOk();
    ASSERT_FALSE(program.boxes.texts().empty());
    EXPECT_EQ(program.boxes.texts().front(),
              "Filen " + rulesFile.string() + " indeholder andre importregler - m\xE5 de erstattes af de nuv\xE6rende?");
    EXPECT_EQ(readFile(rulesFile), "Importregler for K2000   \r\n the rules of last week\r\n");
    EXPECT_TRUE(fs::exists(program.startFolderPath() / "folk[ny].csv"));

    // Yes saves the panel's rules, which load back as they are.
    fs::remove(program.startFolderPath() / "folk[ny].csv");
    program.boxes.clear();
    program.boxes.answer(BoxAnswer::Yes);
    clickOk();
    ImportRuleSet loaded;
    loaded.dataType = kPersons;
    EXPECT_TRUE(LOAD_RULES(rulesFile.string(), loaded, rulesFileTarget()));
    EXPECT_EQ(loaded.rule(6).type, kRuleTranslate);
    EXPECT_EQ(loaded.mapping.at(kSex), 6);
}

// What stops an import before its first record: each is told, and the transcription's database
// is not made, or holds nothing imported.
TEST_F(ForeignImportRun, AStepThatCannotBeDoneIsToldAndImportsNothing) {
    struct StopCase {
        const char* what;
        std::function<void()> arrange;
        std::function<std::string()> message;  // the start of the message told
        int phase;
    };
    TroubledDisk noNewFiles = TroubledDisk::refusingNewFiles();
    const std::vector<StopCase> cases = {
        {"the set-up log cannot be written",
         [this] { fs::create_directory(program.startFolderPath() / "VURN_cenA.imp"); },
         [] { return std::string("Jeg kan ikke gemme ops\xE6tningen"); }, 6},
        {"the import file is gone", [this] { fs::remove(importFile); },
         [this] { return "Jeg kan ikke l\xE6se " + importFile.string() + ": "; }, 5},
        {"the database cannot be made", [&] { program.store().fileSystem = &noNewFiles; },
         [this] { return "Jeg kan ikke oprette en ny database \"" + database.string() + "\""; }, 7},
    };
    BlockFileSystem* disk = program.store().fileSystem;
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(kSources[0], 5);
        c.arrange();
        program.boxes.clear();
        clickOk();
        program.store().fileSystem = disk;
        const std::vector<std::string> texts = program.boxes.texts();
        const std::string message = c.message();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return startsWith(t, message); }))
            << ::testing::PrintToString(texts);
        EXPECT_EQ(program.entry().ImportPhase, c.phase);
        EXPECT_FALSE(fs::exists(database));
        std::error_code error;
        fs::remove_all(program.startFolderPath() / "VURN_cenA.imp", error);
    }
}

// A member of a package is converted to a file named after the member, beside the package, and
// the source is then named as the member in the package.
TEST_F(ForeignImportRun, AMemberOfAPackageIsConvertedBesideThePackage) {
    prepare(kSources[0], 8);
    const fs::path package = program.startFolderPath() / "pakke.zip";
    writeZip(package, {{"data/folk.csv", kSources[0].bytes}});
    ForeignImport& run = installed<ForeignImport>();
    run.importFilePath = package.string();
    run.zip = true;
    run.memberName = "data/folk.csv";
    clickOk();
    EXPECT_EQ(run.sourceDescription, "data/folk.csv i pakken " + package.string());
    const fs::path converted = program.startFolderPath() / "folk[ny].csv";
    EXPECT_EQ(program.boxes.texts(), std::vector<std::string>{"4 poster er konverteret til " + converted.string()});
    EXPECT_TRUE(startsWith(readFile(converted), "Navn;Alder;F\xF8" "dt;Erhverv;F\xF8" "dested;K\xF8n\r\n"));
    EXPECT_FALSE(fs::exists(program.startFolderPath() / "pakke[ny].zip"));
}

}  // namespace
}  // namespace vurn::test
