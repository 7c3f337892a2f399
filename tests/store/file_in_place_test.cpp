// A database removed under the open file when it cannot be put back (its whole folder is gone):
// nothing more is written to a file that no folder holds, and the user is told why.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/installed_state.h"
#include "store/base_io.h"
#include "store/file_in_place.h"
#include "store/store_fixture.h"
#include "store/write_record.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

namespace fs = std::filesystem;

class DatabaseInPlace : public ::testing::Test {
protected:
    void SetUp() override {
        host.data = (folder / "data").string() + "/";
        fs::create_directory(folder / "data");
        store.host = &host;
        previous_ = install<StoreState>(&store);
        test::writeFile(path(), test::StoreFileBuilder(3).bytes());
        ASSERT_TRUE(OPEN_BASE(3, host.transcription, false, "O"));
    }
    void TearDown() override {
        CLOSE_BASE(3);
        install<StoreState>(previous_);
    }
    std::string path() const { return host.data + "12345678.vdb"; }
    std::int64_t openFileSize() {
        std::int64_t bytes = 0;
        EXPECT_TRUE(store.database.file->size(bytes).ok());
        return bytes;
    }

    test::TempFolder folder;
    test::TestHost host;
    StoreState store;
    test::ScriptedPrompter boxes;

private:
    StoreState* previous_ = nullptr;
};

TEST_F(DatabaseInPlace, ASaveIsRefusedUntilTheFileCanBePutBack) {
    const std::int64_t before = openFileSize();
    fs::remove_all(folder / "data");
    store.values.current.at(1) = "Hans";
    store.values.currentCount = 1;
    std::int32_t status = 0;
    status = test::saveCurrentValues(store, 1, SaveKind::append);

    EXPECT_NE(status, 0);
    EXPECT_EQ(openFileSize(), before);  // nothing appended to the removed file
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{
                                 "Databasen " + path() +
                                 " er blevet slettet, mens programmet havde den \xE5" "ben, og jeg kan ikke l\xE6gge den "
                                 "tilbage: mappen findes ikke.\rDet gemte findes nu kun i programmet: afslut det ikke, "
                                 "men ret fejlen og gem igen, eller kald p\xE5 hj\xE6lp."});

    // The folder is back: the next save puts the file back and is made.
    fs::create_directory(folder / "data");
    boxes.clear();
    status = test::saveCurrentValues(store, 1, SaveKind::append);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(boxes.texts().size() == 1 && boxes.texts()[0].find("Jeg har lagt den tilbage") != std::string::npos);
    EXPECT_EQ(test::partTexts(test::readFile(path()), 1).size(), 1u);
}

TEST_F(DatabaseInPlace, AFileThatCannotBePutBackAtTheCloseIsSaidToBeLost) {
    fs::remove_all(folder / "data");
    CLOSE_BASE(3);
    EXPECT_FALSE(store.database.isOpen);
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[1], std::string(message::kClosedUnkept));
}

}  // namespace
}  // namespace vurn
