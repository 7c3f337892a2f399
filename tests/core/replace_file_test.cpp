// Replacing a file through a temporary file and a rename: the old contents stay until the new
// ones are whole, whatever fails on the way.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/replace_file.h"
#include "core/system_path.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

TEST(ReplaceFile, NewFileAndReplacedFile) {
    test::TempFolder folder;
    const std::filesystem::path file = folder / "K1234.nam";
    const std::string path = test::programPath(file);
    ASSERT_TRUE(replaceFileContents(path, "first\r\n").ok());
    EXPECT_EQ(test::readFile(file), "first\r\n");
    ASSERT_TRUE(replaceFileContents(path, "second\r\n").ok());
    EXPECT_EQ(test::readFile(file), "second\r\n");
    EXPECT_FALSE(std::filesystem::exists(systemPath(temporaryPathFor(path))));
}

TEST(ReplaceFile, AFailureLeavesWhatWasThere) {
    test::TempFolder folder;
    // The folder of the file does not exist: nothing is written anywhere.
    EXPECT_FALSE(replaceFileContents(test::programPath(folder / "missing" / "K1234.nam"), "new").ok());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    // A folder stands where the file should be: the rename fails, the folder and what is in it
    // stay, and no temporary file is left behind.
    const std::filesystem::path taken = folder / "K5678.nam";
    std::filesystem::create_directory(taken);
    test::writeFile(taken / "inside", "kept");
    const Status status = replaceFileContents(test::programPath(taken), "new");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("K5678.nam"), std::string::npos);
    EXPECT_EQ(test::readFile(taken / "inside"), "kept");
    EXPECT_FALSE(std::filesystem::exists(systemPath(temporaryPathFor(test::programPath(taken)))));
}

// Contents written piece by piece, more than one piece of 64 KiB: the file has them all once
// committed, and until then holds what it held before; a replacement given up (here by its
// end without a commit) leaves the old file and no temporary file.
TEST(ReplaceFile, ContentsWrittenPieceByPieceReplaceTheFileOnlyWhenCommitted) {
    test::TempFolder folder;
    const std::filesystem::path file = folder / "dump.csv";
    const std::string path = test::programPath(file);
    test::writeFile(file, "old\r\n");
    std::string expected;
    {
        FileReplacement out(path);
        ASSERT_TRUE(out.open().ok());
        for (int k = 0; k < 20000; ++k) {
            const std::string line = ";Post " + std::to_string(k) + ";;\r\n";
            ASSERT_TRUE(out.write(line).ok());
            expected += line;
        }
        EXPECT_EQ(test::readFile(file), "old\r\n");
        ASSERT_TRUE(out.commit().ok());
    }
    EXPECT_GT(expected.size(), 3u * 64 * 1024);
    EXPECT_EQ(test::readFile(file), expected);
    EXPECT_FALSE(std::filesystem::exists(systemPath(temporaryPathFor(path))));

    {
        FileReplacement out(path);
        ASSERT_TRUE(out.open().ok());
        ASSERT_TRUE(out.write(std::string(100000, 'x')).ok());
    }
    EXPECT_EQ(test::readFile(file), expected);
    EXPECT_FALSE(std::filesystem::exists(systemPath(temporaryPathFor(path))));

    FileReplacement nowhere(test::programPath(folder / "missing" / "dump.csv"));
    EXPECT_FALSE(nowhere.open().ok());
    EXPECT_FALSE(nowhere.write("a").ok());
    EXPECT_FALSE(nowhere.commit().ok());
}

}  // namespace
}  // namespace vurn
