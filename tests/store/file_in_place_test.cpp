// A database removed under the open file, when it cannot be put back: nothing more is written
// to a file that no folder holds, and the user is told why.
#include <gtest/gtest.h>

#include <filesystem>

#include "store/base_io.h"
#include "store/file_in_place.h"
#include "store/store_fixture.h"
#include "store/write_record.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

namespace fs = std::filesystem;

TEST(DatabaseInPlace, AFileThatCannotBePutBackTakesNoMoreWritesAndSaysWhy) {
    test::TempFolder folder;
    test::TestHost host;
    host.data = (folder / "data").string() + "/";
    fs::create_directory(folder / "data");
    StoreState store;
    store.host = &host;
    StoreState* previous = installStoreState(&store);
    test::ScriptedPrompter boxes;
    const std::string path = host.data + "12345678.vdb";
    test::writeFile(path, test::StoreFileBuilder(3).bytes());
    ASSERT_TRUE(OPEN_BASE(3, host.transcription, false, "O"));
    std::int64_t before = 0;
    ASSERT_TRUE(store.database.file->size(before).ok());

    fs::remove_all(folder / "data");  // the whole folder: there is nowhere to put the file back
    store.values.current.at(1) = "Hans";
    store.values.currentCount = 1;
    std::int32_t status = 0;
    WRITERECORD(status, 0);

    EXPECT_NE(status, 0);
    std::int64_t after = 0;
    ASSERT_TRUE(store.database.file->size(after).ok());
    EXPECT_EQ(after, before);  // nothing appended to the removed file
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{
                                 "Databasen " + path +
                                 " er blevet slettet, mens programmet havde den \xE5" "ben, og jeg kan ikke l\xE6gge den "
                                 "tilbage: mappen findes ikke.\rDet gemte findes nu kun i programmet: afslut det ikke, "
                                 "men ret fejlen og gem igen, eller kald p\xE5 hj\xE6lp."});

    // The folder is back: the next save puts the file back and is made.
    fs::create_directory(folder / "data");
    boxes.clear();
    WRITERECORD(status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(test::partTexts(test::readFile(path), 1).size(), 1u);
    CLOSE_BASE(3);
    installStoreState(previous);
}

}  // namespace
}  // namespace vurn
