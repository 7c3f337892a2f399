// The conversion to the current layout: an older file whose parts lie in another order, at
// format level 1, with a part the form no longer has; the census remapping and the "CEN-1"
// hyphen; and a failure at every write and every file operation of the conversion.
#include <gtest/gtest.h>

#include <cerrno>

#include "core/text.h"
#include "store/backup.h"
#include "store/base_io.h"
#include "store/convert_base.h"
#include "store/data_check.h"
#include "store/read_record.h"
#include "store/store_fixture.h"

namespace vurn {
namespace {

using test::postText;
using test::StoreFileBuilder;

class Convert : public test::StoreTest {
protected:
    Convert() {
        host.formDefinition = test::makeForm(
            {{"Hus", {{"Nr", "Auto", ""}, {"Boern", "X+nr", ""}, {"Foerste", "X+ref", ""}, {"Adresse", "", ""}}, 2},
             {"Person",
              {{"Nr", "Auto", ""}, {"Hus", "X-ref", ""}, {"Plads", "X-nr", ""}, {"Navn", "", ""}, {"Alder", "", ""}},
              -1},
             {"Noter", {{"Tekst", "", ""}}, 0}});
        host.ids = {"HUS", "PER", "NOT"};
        store.log = &log;
        store.statusLine = &status;
        store.converter = &converter;
    }

    std::string path(const std::string& extension) const { return host.data + "12345678" + extension; }

    // The older layout: part 1 "PER" (persons Ane and Bo in blocks 5, 6, both of house 7),
    // part 2 "HUS" (Ribe in block 7 with a continuation in block 8, Varde in block 9), part 3
    // "GML", which no group has (block 10); format level 1, every field stored.
    std::string oldFile() const {
        StoreFileBuilder f(3);
        f.head(1).setText("PER - ????");
        f.head(2).setText("HUS - ????");
        f.head(3).setText("GML - ????");
        f.list(1, {5, 6}, {postText({"1", "7", "1", "Ane", "34"}), postText({"2", "7", "2", "Bo", "40"})});
        f.list(2, {7, 9}, {ribe(), postText({"2", "0", "---", "Varde"})});
        f.list(3, {10}, {postText({"Gammel"})});
        f.block(7).lkData() = 8;
        f.continuation(8, 7, 0, ribe().substr(kBlockTextSize));
        f.block(7).lkX() = 5;
        f.block(7).nrX() = 2;
        for (std::int32_t b : {5, 6}) {
            f.block(b).lkX() = 7;
            f.block(b).nrX() = b - 4;
        }
        return f.bytes();
    }
    static std::string address() { return "Ribe " + std::string(600, 'r'); }
    static std::string ribe() { return postText({"1", "2", "1", address()}); }

    test::LogCollector log;
    test::StatusSpy status;
    CurrentLayoutConverter converter;
};

TEST_F(Convert, AnOlderFileKeepsEveryValueInItsNewPart) {
    const std::string old = oldFile();
    files.putFile(dataPath(), old);
    // An earlier conversion's copy is never replaced: this one keeps the old file as .vdx2.
    files.putFile(path(".vdx"), "an earlier conversion");
    const std::string keptNote = partNotConvertedMessage("GML", 1, path(".vdx2"));
    EXPECT_EQ(keptNote, "Delen \"GML\" passer ikke til skemaet - dens ene post er ikke overf\xF8rt, men findes stadig i "
                        "/data/12345678.vdx2");

    // The whole-file check opens the file for update; the open offers the conversion.
    boxes.answer(BoxAnswer::Ok);
    EXPECT_TRUE(dataCheck(store, host.transcription));
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Databasen konverteres", keptNote, "Databasen er konverteret"}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Database conversion", keptNote,
                                                   "Datarecord 7 saved as record: 5 - with long data @ 6",
                                                   "Datarecord 9 saved as record: 7", "Datarecord 5 saved as record: 8",
                                                   "Datarecord 6 saved as record: 9"}));
    EXPECT_EQ(status.shown.back(), "Databasen 12345678 er godkendt");

    EXPECT_EQ(files.fileBytes(path(".vdx")), "an earlier conversion");
    EXPECT_EQ(files.fileBytes(path(".vdx2")), old);
    EXPECT_EQ(files.fileBytes(path(".vd1")), old);
    EXPECT_FALSE(files.exists(path(".vd$")));
    const std::string converted = fileBytes();
    EXPECT_EQ(test::fileProblems(converted), "");
    EXPECT_EQ(test::partTexts(converted, 1), (std::vector<std::string>{postText({address()}), postText({"Varde"})}));
    EXPECT_EQ(test::partTexts(converted, 2), (std::vector<std::string>{postText({"Ane", "34"}), postText({"Bo", "40"})}));
    EXPECT_EQ(test::partTexts(converted, 3), std::vector<std::string>{});

    // Read through the store: the values and the links between the houses and their people.
    ASSERT_TRUE(openBase(store, 3, host.transcription, false, "O"));
    EXPECT_EQ(store.database.formatLevel, 3);
    EXPECT_EQ(readValues(1, 1), (std::vector<std::string>{"1", "2", "1", address()}));
    EXPECT_EQ(readValues(1, 2), (std::vector<std::string>{"2", "0", "---", "Varde"}));
    EXPECT_EQ(readValues(2, 1), (std::vector<std::string>{"1", "1", "1", "Ane", "34"}));
    EXPECT_EQ(readValues(2, 2), (std::vector<std::string>{"2", "1", "2", "Bo", "40"}));
    closeBase(store);
}

TEST_F(Convert, AChildWhoseParentPartWasDroppedLosesItsLink) {
    StoreFileBuilder f(1);
    f.head(1).setText(std::string("PER - Navn") + '\0');
    f.list(1, {3}, {postText({"Ane", "34"})});
    f.block(3).lkX() = 99;
    f.block(3).nrX() = 1;
    files.putFile(dataPath(), f.bytes());
    bool converted = false;
    Notices notices;
    ASSERT_TRUE(convertDatabase(store, host.transcription, "REG", converted, notices).ok());
    EXPECT_TRUE(converted);
    EXPECT_TRUE(notices.empty());
    const std::vector<RecordBlock> blocks = test::decodeFile(fileBytes());
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[4].lkX(), 0);
    EXPECT_EQ(blocks[4].nrX(), 0);
    EXPECT_EQ(test::partTexts(fileBytes(), 2), std::vector<std::string>{postText({"Ane", "34"})});
}

TEST_F(Convert, ACensusPartTypedUnderAnotherCensusAlsoGoesToItsCensus) {
    host.formDefinition = test::makeForm({{"Kilde", {{"Sogn", "", "Sogn:"}, {"Kilde", "", "Kilde: T\xE6lling:"}}, 0},
                                          {"Folketaelling 1845", {{"Navn", "", ""}}, 0},
                                          {"Folketaelling 1860", {{"Navn", "", ""}}, 0}});
    host.ids = {"KIL", "45 ", "60 "};
    StoreFileBuilder f(2);
    f.head(1).setText(std::string("KIL - Sogn|Kilde") + '\0');
    f.head(2).setText(std::string("45  - Navn") + '\0');
    f.list(1, {4}, {postText({"Ribe", "CEN1860"})});
    f.list(2, {5}, {postText({"Ane"})});
    files.putFile(dataPath(), f.bytes());
    bool converted = false;
    Notices notices;
    ASSERT_TRUE(convertDatabase(store, host.transcription, "60", converted, notices).ok());
    EXPECT_TRUE(converted);
    EXPECT_EQ(test::partTexts(fileBytes(), 1), std::vector<std::string>{postText({"Ribe", "CEN-1860"})});
    EXPECT_EQ(test::partTexts(fileBytes(), 2), std::vector<std::string>{postText({"Ane"})});
    EXPECT_EQ(test::partTexts(fileBytes(), 3), std::vector<std::string>{postText({"Ane"})});
}

TEST_F(Convert, AFailedWriteAtAnyPointLeavesTheOldFileAsItWas) {
    const std::string old = oldFile();
    for (int failing = 1;; ++failing) {
        SCOPED_TRACE(failing);
        files.putFile(dataPath(), old);
        files.removeFile(path(".vd1")).ignoreError();  // the backup of the round before, if any
        files.plan(test::FaultPlan{.failWrite = failing, .failLaterWrites = true});
        bool converted = false;
        Notices notices;
        const Status s = convertDatabase(store, host.transcription, "REG", converted, notices);
        EXPECT_EQ(s.ok(), converted);
        const bool failed = files.writeCount() >= failing;
        files.plan(test::FaultPlan{});
        files.crash();  // the machine stops: what was not synced is lost
        ASSERT_TRUE(files.exists(dataPath()));
        if (!failed) {
            EXPECT_TRUE(converted);
            EXPECT_EQ(test::fileProblems(fileBytes()), "");
            EXPECT_EQ(test::partTexts(fileBytes(), 2).size(), 2u);
            break;
        }
        EXPECT_FALSE(converted);
        EXPECT_EQ(fileBytes(), old);
        EXPECT_FALSE(files.exists(path(".vd$")));
        EXPECT_EQ(notices.back(),
                  std::string(message::kConversionProblem) + ": disken svarer med en l\xE6se- eller skrivefejl");
    }
}

TEST_F(Convert, AFailedCopyOrRenameNeverLeavesTheUserWithoutADatabase) {
    const std::string old = oldFile();
    // The backup's copy aside and its rename, the copy to .vdx, the rename of .vd$ to .vdb.
    for (int failing = 1; failing <= 5; ++failing) {
        SCOPED_TRACE(failing);
        files.putFile(dataPath(), old);
        // The files of the round before, if any.
        files.removeFile(path(".vd1")).ignoreError();
        files.removeFile(path(".vdx")).ignoreError();
        files.plan(test::FaultPlan{.failFileOperation = failing});
        bool converted = false;
        Notices notices;
        const Status s = convertDatabase(store, host.transcription, "REG", converted, notices);
        EXPECT_EQ(s.ok(), converted);
        files.plan(test::FaultPlan{});
        files.crash();
        if (converted) {
            EXPECT_EQ(test::fileProblems(fileBytes()), "");
            EXPECT_EQ(files.fileBytes(path(".vdx")), old);
        } else {
            EXPECT_EQ(fileBytes(), old);
        }
        if (failing == 4) {
            // The swap itself failed: the new file stays beside the old one.
            EXPECT_FALSE(converted);
            EXPECT_EQ(notices.back(), std::string(message::kOldDatabaseInTheWay));
            EXPECT_EQ(test::fileProblems(files.fileBytes(path(".vd$"))), "");
        }
    }
}

// The conversion's outcome reaches the user and the shared status word: a full disk says so.
TEST_F(Convert, AFailedConversionSaysWhyAndSetsTheStatusWord) {
    files.putFile(dataPath(), oldFile());
    files.plan(test::FaultPlan{.failWrite = 1, .failLaterWrites = true, .ioStatus = ENOSPC});
    EXPECT_FALSE(convertBaseAndReport(store, host.transcription, "REG"));
    EXPECT_EQ(store.ioStatus, ENOSPC);
    ASSERT_FALSE(boxes.texts().empty());
    EXPECT_EQ(boxes.texts().back(), std::string(message::kConversionProblem) + ": disken er fuld");
}

TEST_F(Convert, AnOldFileThatCannotBeReadIsNotConverted) {
    StoreFileBuilder f(3);
    f.header().nParts() = 70;
    files.putFile(dataPath(), f.bytes());
    bool converted = false;
    Notices notices;
    EXPECT_FALSE(convertDatabase(store, host.transcription, "REG", converted, notices).ok());
    EXPECT_FALSE(converted);
    EXPECT_EQ(notices, Notices{std::string(message::kConversionProblem)});
    EXPECT_EQ(fileBytes(), f.bytes());
    EXPECT_FALSE(files.exists(path(".vd$")));
}

}  // namespace
}  // namespace vurn
