// Replacing a file through a temporary file and a rename: the old contents stay until the new
// ones are whole, whatever fails on the way.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/replace_file.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

TEST(ReplaceFile, NewFileAndReplacedFile) {
    test::TempFolder folder;
    const std::string path = (folder / "K1234.nam").string();
    ASSERT_TRUE(replaceFileContents(path, "first\r\n").ok());
    EXPECT_EQ(test::readFile(path), "first\r\n");
    ASSERT_TRUE(replaceFileContents(path, "second\r\n").ok());
    EXPECT_EQ(test::readFile(path), "second\r\n");
    EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(path)));
}

TEST(ReplaceFile, AFailureLeavesWhatWasThere) {
    test::TempFolder folder;
    // The folder of the file does not exist: nothing is written anywhere.
    EXPECT_FALSE(replaceFileContents((folder / "missing" / "K1234.nam").string(), "new").ok());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    // A folder stands where the file should be: the rename fails, the folder and what is in it
    // stay, and no temporary file is left behind.
    const std::filesystem::path taken = folder / "K5678.nam";
    std::filesystem::create_directory(taken);
    test::writeFile(taken / "inside", "kept");
    const Status status = replaceFileContents(taken.string(), "new");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("K5678.nam"), std::string::npos);
    EXPECT_EQ(test::readFile(taken / "inside"), "kept");
    EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(taken.string())));
}

}  // namespace
}  // namespace vurn
