// The import panel's OK at the end of a foreign-file import, on the shipped census edition with
// three persons' fields marked for the registration letter: the panel is left as its steps leave
// it (the file scanned, the columns mapped, a rule set up) and OK is clicked with the mouse. What
// the program around the run does is tested here: the start page that follows, the database file
// another program holds, the check of a database whose writes the disk refused. The run itself is
// tested on a fake of the program (tests/interchange/foreign_import_run_test.cpp).
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <algorithm>

#include "core/installed_state.h"
#include "core/system_path.h"
#include "core/text.h"
#include "dialogs/d142.h"
#include "dialogs/d160.h"
#include "entry/commands/documentation.h"
#include "entry/entry_partner.h"
#include "entry_program.h"
#include "interchange/foreign_import_state.h"
#include "interchange/import_rules_state.h"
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

// Four persons and two blank lines, the last line without a line end. The third person's birth
// date does not read, the second's is "-" and its age blank.
constexpr const char* kSourceBytes = "Navn;Alder;F\xF8" "dt;Erhverv;F\xF8" "dested;K\xF8n\r\n"
                                     "\"S\xF8rensen; \xC6gir\";40;3 feb 1805;Smed;Ribe;m\r\n"
                                     "\r\n"
                                     "Bo;;-;;\xC5rhus;k\r\n"
                                     "   \r\n"
                                     "\xC5se;31;31 flj 1801;Bager;;k\r\n"
                                     "Carl;5;;;;m";
constexpr const char* kFirstName = "S\xF8rensen; \xC6gir";
constexpr int kDataLines = 4;

// Persons enough for several runs of the import's blocks, each a line of its own.
constexpr int kMany = 6000;
std::string manyPersons() {
    std::string source = "Navn;Alder;F\xF8" "dt;Erhverv;F\xF8" "dested;K\xF8n\r\n";
    for (int k = 1; k <= kMany; ++k) source += "Person " + std::to_string(k) + ";30;;Smed;Ribe;m\r\n";
    return source;
}
// A disk on which something happens to a new file once the import's writes reach block `block`:
// the disk refuses that write, once (a run of the records written together is lost, the runs
// before and after it are written), or another program renames a file of its own over the path.
class TroubledDisk : public BlockFileSystem {
public:
    static TroubledDisk refusingOnce(std::int32_t block) { return TroubledDisk(block, {}); }
    static TroubledDisk replacingWith(fs::path other, std::int32_t block) {
        return TroubledDisk(block, std::move(other));
    }

    Status fileSize(const std::string& path, std::int64_t& bytes) override { return disk_.fileSize(path, bytes); }
    Status pathIdentity(const std::string& path, FileIdentity& id) override { return disk_.pathIdentity(path, id); }
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<BlockFile>& file) override {
        if (mode != OpenMode::Replace) return disk_.open(path, mode, file);
        std::unique_ptr<BlockFile> real;
        const Status opened = disk_.open(path, mode, real);
        if (opened.ok()) file = std::make_unique<File>(std::move(real), *this, path);
        return opened;
    }
    bool happened = false;

private:
    TroubledDisk(std::int32_t block, fs::path other) : block_(block), other_(std::move(other)) {}

    class File : public RunForwardingBlockFile {
    public:
        File(std::unique_ptr<BlockFile> real, TroubledDisk& disk, std::string path)
            : RunForwardingBlockFile(std::move(real)), disk_(disk), path_(std::move(path)) {}
        Status writeBlock(std::int32_t n, const BlockBytes& bytes) override {
            return refuses(n, 1) ? full() : inner().writeBlock(n, bytes);
        }
        Status writeBlocks(std::int32_t first, std::int32_t count, std::span<const unsigned char> bytes) override {
            return refuses(first, count) ? full() : inner().writeBlocks(first, count, bytes);
        }

    private:
        static Status full() { return Status::ioError(28, "write: No space left on device"); }
        // Whether this write is refused; a file put at the path is put there before the write.
        bool refuses(std::int32_t first, std::int32_t count) {
            if (disk_.happened || first + count <= disk_.block_) return false;
            disk_.happened = true;
            if (disk_.other_.empty()) return true;
            std::filesystem::rename(disk_.other_, systemPath(path_));
            return false;
        }
        TroubledDisk& disk_;
        std::string path_;
    };
    BlockFileSystem& disk_ = posixFileSystem();
    std::int32_t block_;
    fs::path other_;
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
    void prepare(const std::string& source, int records) {
        importFile = program.startFolderPath() / "folk.csv";
        writeFile(importFile, source);
        ForeignImport& run = installed<ForeignImport>();
        run = ForeignImport{};
        run.importFilePath = programPath(importFile);
        run.sourceDescription = programPath(importFile);
        run.partName = "CEN-1845-Personer";
        run.worked = true;
        run.importSourceField = kImportSource;
        run.importRemarkField = kImportRemark;
        run.importRemark = "Import af CEN-1845-Personer fra: " + programPath(importFile);
        ImportRuleSet& rules = installed<ImportRulesState>().rules;
        rules = ImportRuleSet{};
        MemberBuffer bytes{source};
        ASSERT_TRUE(scanForeignFile(bytes, rules, 0, run.scan, {}).ok());
        ASSERT_EQ(run.scan.recordCount, records);
        rules.dataType = kPersons;
        rules.fieldsInUse = run.scan.columnCount + 1;
        for (int k = 1; k <= run.scan.columnCount; ++k) rules.fieldNames.at(k) = run.scan.columnNames[k - 1];
        for (auto [field, column] : {std::pair{kName, 1}, {kAge, 2}, {kBorn, 3}, {kTrade, 4}, {kBirthPlace, 5}, {kSex, 6}}) {
            rules.mapping.at(field) = column;
        }
        rules.mapping.at(kLetter) = -1;
        rules.rule(6).type = kRuleTranslate;
        rules.rule(6).text = fixedWidth("|m=>M|k=>K| =>?", kRuleTextWidth);
        program.entry().ImportPhase = 5;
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

    // A person's stored values begin with field 4: the running number and the two household
    // links are no stored values.
    std::vector<std::string> column(int field) { return program.storedColumn("K2000.vdb", kPersons, field - 3); }
    bool shown(const std::string& text) {
        const std::vector<std::string> texts = program.boxes.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    EntryProgram program;
    std::string number;
    fs::path database;
    fs::path importFile;
};

// The records are in a sound database, the documentation names the import, and the start page
// follows, naming the imported transcription.
TEST_F(ForeignImportRun, TheStartPageFollowsAnImportIntoASoundDatabase) {
    prepare(kSourceBytes, kDataLines);
    program.boxes.answer(BoxAnswer::Ok);
    program.boxes.answer(BoxAnswer::Ok);
    clickOk();
    EXPECT_EQ(program.boxes.unscriptedCount(), 0) << ::testing::PrintToString(program.boxes.texts());
    EXPECT_TRUE(shown("Importeret med 1 fejl\rDer skal foretages korrektur\rDetailler findes i logfilen"));
    EXPECT_TRUE(shown("4 poster er importeret til CEN-1845-Personer")) << ::testing::PrintToString(program.boxes.texts());

    ASSERT_TRUE(fs::exists(database));
    EXPECT_TRUE(wholeFileIsSound(database, program.form()));
    EXPECT_EQ(column(kName), (std::vector<std::string>{kFirstName, "Bo", "\xC5se", "Carl"}));
    EXPECT_EQ(column(kSex), (std::vector<std::string>{"M", "K", "K", "M"}));
    EXPECT_EQ(column(kLetter), (std::vector<std::string>{"B", "V", "T", "V"}));
    const std::vector<StoredPost> main = program.storedPosts("K2000.vdb", 1);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0].values.at(0), "K2000");
    EXPECT_EQ(main[0].values.at(2), "Ribe");
    EXPECT_NE(program.logText().find(std::to_string(kDataLines) + " poster importeret"), std::string::npos);
    EXPECT_EQ(program.entry().ImportPhase, 7);
    EXPECT_FALSE(program.entry().ImportRunning);

    // The documentation names the source; the start page is back and names the transcription.
    ASSERT_TRUE(LOOKUPDOC(number));
    EXPECT_EQ(std::string(trimRight(program.store().values.current.at(kImportSource))), programPath(importFile));
    EXPECT_EQ(std::string(trimRight(program.store().values.current.at(kImportRemark))),
              "Import af CEN-1845-Personer fra: " + programPath(importFile));
    EXPECT_FALSE(dialogControl(panel(), dlg160::OK)->isVisible());
    EXPECT_TRUE(startsWith(program.caption(program.startPage(), dlg142::IndtastningEtc), "&Indtastning: K2000"));
    // As after a package import: the start page set up again, its commands ready for the
    // imported records, "Eksport" among them.
    for (const int id : {dlg142::IndtastningEtc, dlg142::Korrektur, dlg142::Statistik, dlg142::Eksport}) {
        EXPECT_TRUE(program.enabled(program.startPage(), id)) << id;
    }
    EXPECT_EQ(program.caption(program.startPage(), dlg142::Eksport), "&Eksport: K2000");
    EXPECT_EQ(program.caption(program.startPage(), dlg142::VRNnrVdb), programPath(database));
    EXPECT_EQ(program.entry().currentGroup, 0);
    EXPECT_TRUE(program.shell().formWindows.RebuildTabs);
}

TEST_F(ForeignImportRun, AnExistingDatabaseAnotherProgramWritesIsNotReplaced) {
    writeFile(database, "the user's own transcription");
    std::unique_ptr<BlockFile> otherProgram;
    ASSERT_TRUE(posixFileSystem().open(programPath(database), OpenMode::ReadWrite, otherProgram).ok());
    prepare(kSourceBytes, kDataLines);
    program.boxes.answer(BoxAnswer::Yes);  // may it be replaced: yes
    clickOk();
    EXPECT_TRUE(shown("Databasen " + programPath(database) + " er i brug af et andet program (" + thisProgramAsHolder() +
                      ").\rDen kan ikke erstattes, f\xF8r det andet program har lukket den."))
        << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(readFile(database), "the user's own transcription");
    EXPECT_EQ(program.entry().ImportPhase, 7);
    EXPECT_TRUE(dialogControl(panel(), dlg160::OK)->isVisible());
}

// The disk refuses one run of the records, halfway through an import that replaces the
// transcription: nothing is imported, the user is told so once, and the transcription's file is
// as it was, sound, with its persons; the new database is gone and the panel stays.
TEST_F(ForeignImportRun, ARefusedRunLeavesTheTranscriptionAsItWas) {
    prepare(kSourceBytes, kDataLines);
    program.boxes.answer(BoxAnswer::Ok);
    program.boxes.answer(BoxAnswer::Ok);
    clickOk();
    ASSERT_TRUE(shown("4 poster er importeret til CEN-1845-Personer")) << ::testing::PrintToString(program.boxes.texts());
    const std::string before = readFile(database);

    prepare(manyPersons(), kMany);
    program.boxes.clear();
    program.boxes.answer(BoxAnswer::Yes);  // may K2000.vdb be replaced: yes
    TroubledDisk failing = TroubledDisk::refusingOnce(kMany / 2);
    clickOkOn(failing);
    ASSERT_TRUE(failing.happened);
    EXPECT_TRUE(shown("Fejl ved skrivning af importerede data - disken er fuld\rIntet er importeret - " + programPath(database) +
                      " er, som den var"))
        << ::testing::PrintToString(program.boxes.texts());
    EXPECT_EQ(readFile(database), before);
    EXPECT_TRUE(wholeFileIsSound(database, program.form()));
    EXPECT_EQ(column(kName), (std::vector<std::string>{kFirstName, "Bo", "\xC5se", "Carl"}));
    EXPECT_FALSE(fs::exists(program.startFolderPath() / "K2000.import.vdb"));
    EXPECT_EQ(readFile(program.startFolderPath() / "K2000.vd1"), before);
    EXPECT_TRUE(dialogControl(panel(), dlg160::OK)->isVisible());
    EXPECT_FALSE(program.entry().ImportRunning);
}

// Another program puts a file of its own at the path of the database the import builds: the look
// at the next run finds it, keeps it as a backup copy, puts the import's file back and says so;
// every record reaches the transcription's file.
TEST_F(ForeignImportRun, ADatabaseReplacedDuringTheImportIsPutBackAtTheNextRun) {
    prepare(manyPersons(), kMany);
    const fs::path other = program.startFolderPath() / "other.vdb";
    writeFile(other, "another program's file");
    const fs::path building = program.startFolderPath() / "K2000.import.vdb";
    TroubledDisk replacing = TroubledDisk::replacingWith(other, kMany / 2);
    clickOkOn(replacing);
    ASSERT_TRUE(replacing.happened);
    const std::vector<std::string> texts = program.boxes.texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&building](const std::string& text) {
        return startsWith(text, "Databasen " + programPath(building) + " er blevet erstattet af en anden fil");
    })) << ::testing::PrintToString(texts);
    EXPECT_TRUE(shown(std::to_string(kMany) + " poster er importeret til CEN-1845-Personer"))
        << ::testing::PrintToString(texts);
    EXPECT_EQ(readFile(program.startFolderPath() / "K2000.import.vd1"), "another program's file");
    EXPECT_TRUE(wholeFileIsSound(database, program.form()));
    EXPECT_EQ(column(kName).size(), static_cast<std::size_t>(kMany));
}

}  // namespace
}  // namespace vurn::test
