// The package import's Qt-free half on a package the export made of the church-register
// fixture: the question about a number already taken answered through a fake of the program,
// the new database written through the store on in-memory files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "app/definition/definition_reader.h"
#include "core/message_boxes.h"
#include "interchange/package_fixture.h"
#include "interchange/package_import.h"
#include "store/base_io.h"
#include "store/field_packing.h"
#include "store/store_fixture.h"
#include "store/write_record.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

class PackageImportRun : public StoreTest, public PackageImportHost {
protected:
    PackageImportRun() {
        // The documentation's second column names the kind of source, as the program's own
        // definitions have it.
        FieldDefinition& kind = fixture.form.group(fixture.form.docGroup).fields.at(2);
        kind.columnName = "Kirkebog";
        kind.label = "Kirkebog";
        fixture.settings.documentation.at(4) = "1814-1835";  // fits the period field
        host.formDefinition = fixture.form;
        EXPECT_TRUE(fixture.exportTo(folder / "K1234.zip", true).written);
        settings.form = &fixture.form;
        settings.store = &store;
        settings.programName = "VURN_regA";
        settings.partIds.at(2) = "dab";
    }

    bool import() {
        return readAndWritePackage(settings, *this, PackageChoice{programPath(folder / "K1234.zip"), true}, made);
    }
    // The values of the posts of group g in the database under its passing name.
    std::vector<std::string> passingPosts(int g) const { return partTexts(files.fileBytes(made.passingPath()), g); }

    void openDocumentation() override {}
    bool documentationExists(const std::string& number) override { return known.count(number) != 0; }
    bool mayReplace(const std::string& number) override {
        asked.push_back(number);
        return replace;
    }
    std::vector<std::string> userIds() override { return {}; }
    bool userProfile(const std::string&, FieldValues&) override { return false; }
    NewTranscription createDatabase(const std::string& folderPath, const std::string& fileName,
                                    const std::string& number, const FieldValues&, std::string& period) override {
        host.data = folderPath;
        period = "1814-1835";
        if (!openBase(store, 3, fileName, false, "N")) return NewTranscription::NotCreated;
        FieldValues groupOne;
        groupOne.at(1) = number;
        return appendToDatabaseBeingBuilt(store, 1, groupOne, 3) ? NewTranscription::Created
                                                                  : NewTranscription::GroupOneNotWritten;
    }
    void progressStart() override {
        if (beforeWriting) beforeWriting();
    }
    void progressPhase(const std::string&, const std::string&) override {}
    void progressStep(std::int32_t, std::int32_t) override {}
    void progressEnd() override {}
    void log(const std::string& line) override { logLines.push_back(line); }

    TempFolder folder;
    PackageFixture fixture;
    PackageImportSettings settings;
    ImportedPackage made;
    std::set<std::string> known;  // transcriptions the project base holds
    bool replace = false;         // the answer to "may it be replaced?"
    std::vector<std::string> asked;
    std::vector<std::string> logLines;
    std::function<void()> beforeWriting;  // runs when a part's records begin to be written
};

void replaceIn(const std::filesystem::path& path, const std::string& from, const std::string& to) {
    std::string text = readFile(path);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    writeFile(path, text);
}

TEST_F(PackageImportRun, AFreeNumberIsTakenWithoutAQuestion) {
    ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(made.importNumber, "K1234");
    EXPECT_FALSE(made.replaceExisting);
    EXPECT_EQ(made.documentation.at(1), "K1234");
    ASSERT_EQ(made.newProfiles.size(), 1u);
    EXPECT_EQ(made.newProfiles[0].id, "AB");
    const std::vector<std::string> baptisms = passingPosts(2);
    ASSERT_EQ(baptisms.size(), 3u);
    EXPECT_NE(baptisms[0].find("Maren \"Lille\" Hansdatter"), std::string::npos);
    EXPECT_NE(baptisms[1].find("a\\b;c"), std::string::npos);
}

// The package's number is taken (by a documentation in the project base, or by a database file
// beside the package): a yes lets the package replace that transcription, a no sends it in
// under the next number free, which the user is told.
TEST_F(PackageImportRun, ATakenNumberIsReplacedOrStepsOn) {
    struct Case {
        std::set<std::string> known;
        std::string fileOnDisk;  // a database file beside the package ("" none)
        bool replace;
        std::vector<std::string> asked;
        std::string number;
        bool replaceExisting;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {{"K1234"}, "", true, {"K1234"}, "K1234", true, {}},
        {{"K1234"}, "", false, {"K1234"}, "K1234a", false, {"K1234 importeres som K1234a"}},
        {{"K1234", "K1234a"}, "", false, {"K1234", "K1234a"}, "K1234b", false, {"K1234 importeres som K1234b"}},
        {{"K1234", "K1234a"}, "", true, {"K1234"}, "K1234", true, {}},
        {{"K1234"}, "K1234a.vdb", false, {"K1234", "K1234a"}, "K1234b", false, {"K1234 importeres som K1234b"}},
        {{}, "K1234.vdb", false, {"K1234"}, "K1234a", false, {"K1234 importeres som K1234a"}},
    };
    for (const Case& c : cases) {
        if (store.database.isOpen) closeBase(store);
        boxes.clear();
        boxes.answer(BoxAnswer::Ok);
        known = c.known;
        if (!c.fileOnDisk.empty()) std::ofstream(folder / c.fileOnDisk) << "taken";
        replace = c.replace;
        asked.clear();
        ASSERT_TRUE(import()) << c.number << ::testing::PrintToString(boxes.texts());
        EXPECT_EQ(asked, c.asked) << c.number;
        EXPECT_EQ(made.importNumber, c.number);
        EXPECT_EQ(made.replaceExisting, c.replaceExisting) << c.number;
        EXPECT_EQ(made.documentation.at(1), c.number);
        EXPECT_EQ(boxes.texts(), c.boxes) << c.number;
        EXPECT_EQ(made.passingPath(), programPath(folder / (c.number + ".import.vdb")));
        EXPECT_EQ(passingPosts(2).size(), 3u) << c.number;
        if (!c.fileOnDisk.empty()) std::filesystem::remove(folder / c.fileOnDisk);
    }
}

// A package of single files whose data file another program changes on the disk after the
// import has checked its records and before it writes them: one name, every number and the
// line's shape kept. The import stops with the message and makes no transcription: no record of
// the changed file reaches the new database, and the import fails, so that database is dropped.
TEST_F(PackageImportRun, ADataFileChangedOnTheDiskAfterItsCheckIsNotImported) {
    const std::filesystem::path single = folder / "enkelt";
    std::filesystem::create_directory(single);
    ASSERT_TRUE(fixture.exportTo(single, false).written);
    const std::filesystem::path data = single / "K1234dab.csv";
    ASSERT_TRUE(std::filesystem::exists(data));
    boxes.answer(BoxAnswer::Ok);
    beforeWriting = [&data] { replaceIn(data, "Maren", "Karen"); };
    EXPECT_FALSE(readAndWritePackage(settings, *this, PackageChoice{programPath(single / "K1234dok.csv"), false}, made));
    const std::vector<std::string> texts = boxes.texts();
    ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0].rfind("Datafilen ", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("K1234dab.csv blev \xE6ndret under importen - importen opgives"), std::string::npos) << texts[0];
    ASSERT_TRUE(made.databaseMade);
    for (const std::string& post : passingPosts(2)) EXPECT_EQ(post.find("Karen"), std::string::npos);
    EXPECT_FALSE(files.exists(made.finalPath()));

    // The same file unchanged is imported whole.
    if (store.database.isOpen) closeBase(store);
    boxes.clear();
    replaceIn(data, "Karen", "Maren");
    beforeWriting = nullptr;
    ASSERT_TRUE(readAndWritePackage(settings, *this, PackageChoice{programPath(single / "K1234dok.csv"), false}, made))
        << ::testing::PrintToString(boxes.texts());
    EXPECT_EQ(passingPosts(2).size(), 3u);
}

// A data file on the disk whose check line of values was cut short (a copy that stopped inside
// it): the import compares what can be read, says the lines are damaged, and goes on.
TEST_F(PackageImportRun, ADataFileWithACutCheckLineIsImportedAndToldDamaged) {
    const std::filesystem::path single = folder / "enkelt";
    std::filesystem::create_directory(single);
    ASSERT_TRUE(fixture.exportTo(single, false).written);
    const std::filesystem::path data = single / "K1234dab.csv";
    std::string text = readFile(data);
    ASSERT_GE(text.size(), 12u);
    text.resize(text.size() - 8);  // the last value loses its end and its closing quote
    writeFile(data, text);
    boxes.answer(BoxAnswer::Ok);
    ASSERT_TRUE(readAndWritePackage(settings, *this, PackageChoice{programPath(single / "K1234dok.csv"), false}, made))
        << ::testing::PrintToString(boxes.texts());
    const std::vector<std::string> texts = boxes.texts();
    ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
    EXPECT_NE(texts[0].find("K1234dab.csv er beskadigede - kun de f\xF8rste "), std::string::npos) << texts[0];
    EXPECT_EQ(passingPosts(2).size(), 3u);
}

// A package made of what an import stored is the package it came from: values that held blanks
// before their first character are written as the import reads them back (every value
// trimmed), so a second export of the imported transcription gives the same bytes.
TEST_F(PackageImportRun, ExportImportExportGivesTheSameFiles) {
    fixture.records[2].push_back({{1, "4"}, {3, " Gert"}, {5, "  12a"}});
    fixture.records[2].push_back({{1, "5"}, {3, "  Ane Kirstine"}, {5, " linje 1\r\nlinje 2 "}});
    std::filesystem::remove(folder / "K1234.zip");
    ASSERT_TRUE(fixture.exportTo(folder / "K1234.zip", true).written);
    const ZipContents first = readZip(folder / "K1234.zip");
    ASSERT_TRUE(first.readable);
    ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());

    // The imported baptisms become the records the second export reads.
    const std::vector<std::string> posts = passingPosts(2);
    ASSERT_EQ(posts.size(), fixture.records[2].size());
    std::vector<std::map<int, std::string>> imported;
    for (std::size_t k = 0; k < posts.size(); ++k) {
        FieldValues values;
        std::int32_t count = 0;
        unpackFields(posts[k], fixture.form, 2, 3, static_cast<std::int32_t>(k + 1), values, count);
        std::map<int, std::string>& record = imported.emplace_back();
        for (int f = 1; f <= count; ++f) record[f] = values.at(f);
    }
    EXPECT_EQ(imported[3].at(3), "Gert");
    fixture.records[2] = imported;
    std::filesystem::create_directory(folder / "igen");
    ASSERT_TRUE(fixture.exportTo(folder / "igen" / "K1234.zip", true).written);
    const ZipContents second = readZip(folder / "igen" / "K1234.zip");
    ASSERT_TRUE(second.readable);
    ASSERT_EQ(second.members.size(), first.members.size());
    for (std::size_t m = 0; m < first.members.size(); ++m) {
        EXPECT_EQ(second.members[m].name, first.members[m].name);
        EXPECT_EQ(second.members[m].bytes, first.members[m].bytes) << first.members[m].name;
    }
}

// A register package of an earlier version named its parts column "Dele" and carried no
// remarks; the form names it "Kirkebog" now and keeps "Dele" as its earlier name. The package
// goes in without a question about its labels, with its parts and its records.
TEST_F(PackageImportRun, ARegisterPackageOfAnEarlierVersionStillImports) {
    PackageFixture earlier;
    earlier.settings.documentation.at(4) = "1814-1835";
    const std::filesystem::path package = folder / "tidligere" / "K1234.zip";
    std::filesystem::create_directory(package.parent_path());
    ASSERT_TRUE(earlier.exportTo(package, true).written);
    fixture.form.group(fixture.form.docGroup).fields.at(2).altColumnName = "Dele";
    ASSERT_TRUE(readAndWritePackage(settings, *this, PackageChoice{programPath(package), true}, made))
        << ::testing::PrintToString(boxes.texts());
    EXPECT_TRUE(boxes.texts().empty()) << ::testing::PrintToString(boxes.texts());
    EXPECT_EQ(made.documentation.at(2), "D\xE5" "b");
    EXPECT_EQ(made.documentation.at(3), "Ribe");
    EXPECT_EQ(partTexts(files.fileBytes(made.passingPath()), 2).size(), 3u);
}

// Single files: a register data file chosen in place of the documentation begins as the
// documentation does ("Indtastningsnr;Kirkebog;"); the documentation file beside it is read.
TEST_F(PackageImportRun, AChosenRegisterDataFileLeadsToTheDocumentationBesideIt) {
    const std::filesystem::path single = folder / "enkeltfiler";
    std::filesystem::create_directory(single);
    ASSERT_TRUE(fixture.exportTo(single, false).written);
    ASSERT_TRUE(readAndWritePackage(settings, *this, PackageChoice{programPath(single / "K1234dab.csv"), false}, made))
        << ::testing::PrintToString(boxes.texts());
    EXPECT_TRUE(boxes.texts().empty()) << ::testing::PrintToString(boxes.texts());
    EXPECT_EQ(made.documentation.at(3), "Ribe");
    EXPECT_EQ(passingPosts(2).size(), 3u);
}

// A register transcription on the shipped form whose documentation chose three parts, of which
// only the baptisms hold records yet: the package carries every chosen part (the two empty ones
// as data files without records), and the parts chosen and both remarks come back.
TEST_F(PackageImportRun, EveryChosenPartAndTheRemarksOfARegisterComeBack) {
    FormDefinition shipped;
    const Status read = readDefinition(readFile(std::string(VURN_DATA_DIR) + "/VURN_regdef.csv"), "VURN_reg", shipped);
    ASSERT_TRUE(read.ok()) << read.message();
    fixture.form = shipped;
    constexpr int kParts = 2, kParish = 3, kPeriod = 7, kArchive = 8, kTranscriber = 10, kSourceRemarks = 14,
                  kTranscriberRemarks = 15;
    const std::string parts = "D\xE5" "b Vielser Begravelser";
    const std::string remarks = "Kilde; \"god\", 'ok'\r\nside 3 mangler";
    FieldValues& doc = fixture.settings.documentation;
    doc.fill(std::string());
    doc.at(1) = "K1234";
    doc.at(kParts) = parts;
    doc.at(kParish) = "Ribe";
    doc.at(kPeriod) = "1814-1835";
    doc.at(kArchive) = "KB Ribe 3";
    doc.at(kTranscriber) = "AMB";
    doc.at(kSourceRemarks) = remarks;
    doc.at(kTranscriberRemarks) = "Indtastet fra mikrofilm";
    fixture.settings.partIds.at(2) = "dab";
    fixture.settings.partIds.at(3) = "vie";
    fixture.settings.partIds.at(4) = "beg";
    settings.partIds = fixture.settings.partIds;
    fixture.records = {{1, {{{1, "K1234"}, {2, parts}}}}, {2, {{{1, "1"}, {2, "3 okt 1820"}, {3, "Maren"}, {4, "K"}}}}};
    std::filesystem::remove(folder / "K1234.zip");
    ASSERT_TRUE(fixture.exportTo(folder / "K1234.zip", true).written);
    const ZipContents package = readZip(folder / "K1234.zip");
    std::vector<std::string> names;
    for (const auto& member : package.members) names.push_back(member.name);
    EXPECT_EQ(names, (std::vector<std::string>{"K1234dok.csv", "K1234dabXY.csv", "K1234vieXY.csv", "K1234begXY.csv"}));

    ASSERT_TRUE(import()) << ::testing::PrintToString(boxes.texts());
    EXPECT_TRUE(boxes.texts().empty()) << ::testing::PrintToString(boxes.texts());
    EXPECT_EQ(made.documentation.at(kParts), parts);
    EXPECT_EQ(made.documentation.at(kSourceRemarks), remarks);
    EXPECT_EQ(made.documentation.at(kTranscriberRemarks), "Indtastet fra mikrofilm");
    EXPECT_EQ(passingPosts(2).size(), 1u);
    EXPECT_TRUE(passingPosts(3).empty());
    EXPECT_TRUE(passingPosts(4).empty());
}

}  // namespace
}  // namespace vurn::test
