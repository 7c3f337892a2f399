// Paths cross between the programs' cp1252 and the file system's UTF-8 at every call that hands
// one to the system: a folder with Danish letters is the same folder on both sides.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/file_exists.h"
#include "core/replace_file.h"
#include "core/system_path.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

TEST(SystemPath, EachSpellingIsTheOtherOnesAndAsciiStaysAsItIs) {
    struct Case {
        std::string program;
        std::string system;
    };
    const Case cases[] = {
        {"/data/K1845.vdb", "/data/K1845.vdb"},
        {"/data/\xE6" "blegr\xF8" "d/\xE5/K1845.vdb", "/data/\xC3\xA6" "blegr\xC3\xB8" "d/\xC3\xA5/K1845.vdb"},
        {"/data/\xC6\xD8\xC5 med blank", "/data/\xC3\x86\xC3\x98\xC3\x85 med blank"},
        {"/data/\x80", "/data/\xE2\x82\xAC"},  // the euro sign lies in cp1252's typographic bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(systemPath(c.program), c.system) << c.program;
        EXPECT_EQ(pathFromSystem(c.system), c.program) << c.program;
        EXPECT_TRUE(canNameEverything(c.system)) << c.program;
    }
}

TEST(SystemPath, ANameCp1252CannotHoldComesBackWithAQuestionMarkAndIsTold) {
    struct Case {
        std::string system;
        std::string program;
    };
    const Case cases[] = {
        {"/data/\xE4\xB8\xAD", "/data/?"},        // a CJK sign
        {"/data/\xE6" "bler", "/data/?bler"},     // Latin-1 bytes, no UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pathFromSystem(c.system), c.program);
        EXPECT_FALSE(canNameEverything(c.system)) << c.program;
    }
}

TEST(SystemPath, AFileUnderAFolderWithDanishLettersIsWrittenAndFoundThere) {
    test::TempFolder folder;
    const std::filesystem::path danish = folder / "\xC3\xA6" "blegr\xC3\xB8" "d";
    std::filesystem::create_directory(danish);
    const std::string programFolder = test::programPath(danish);
    ASSERT_NE(programFolder.find("\xE6" "blegr\xF8" "d"), std::string::npos);

    ASSERT_TRUE(replaceFileContents(programFolder + "/K1845.nam", "Hansen\r\n").ok());
    EXPECT_EQ(test::readFile(danish / "K1845.nam"), "Hansen\r\n");
    EXPECT_TRUE(fileExists(programFolder + "/K1845.nam"));
    EXPECT_FALSE(fileExists(programFolder + "/K1801.nam"));
}

}  // namespace
}  // namespace vurn
