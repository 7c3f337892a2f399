/*
 * Checks how the text that a record stores for its image leads to a file on disk.
 * resolveImagePath, resolveImageFolder and recordImageOf are run against real files in a temporary
 * folder made per test, and give an empty result when nothing fits. The extension, drive and image
 * root rules are checked on plain strings. Expected paths go through programPath too, so both
 * sides of a comparison have the same form.
 */
#include <gtest/gtest.h>

#include "imagestrip/image_paths.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

// Gives a path the look of one stored on Windows: "/tmp/b1/x.jpg" becomes "C:\tmp\b1\x.jpg". Pass
// an absolute path, since the drive is put straight in front of it.
std::string windowsStyle(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return "C:" + path;
}

TEST(ImagePaths, StoredPathsAreFoundWhateverTheirCaseAndSeparators) {
    test::TempFolder folder;
    std::filesystem::create_directories(folder / "Data" / "B1");
    test::writeFile(folder / "Data" / "B1" / "img0012.jpg", "x");
    const std::string real = test::programPath(folder / "Data" / "B1" / "img0012.jpg");
    // Folders and file name all differ in case from the disk, so matching the last part alone
    // would not find the file.
    const std::string upper = test::programPath(folder / "data" / "b1" / "IMG0012.JPG");
    EXPECT_EQ(resolveImagePath(real), real);
    EXPECT_EQ(resolveImagePath(upper), real);
    EXPECT_EQ(resolveImagePath(windowsStyle(upper)), real);
    EXPECT_EQ(resolveImagePath(upper + "   "), real);
    EXPECT_FALSE(resolveImagePath(test::programPath(folder / "data" / "b1" / "IMG0013.JPG")));
    EXPECT_FALSE(resolveImagePath(test::programPath(folder / "data" / "b1")));  // a folder is no image
    EXPECT_TRUE(resolveImageFolder(windowsStyle(test::programPath(folder / "DATA" / "b1"))));
    EXPECT_FALSE(resolveImagePath(""));
}

TEST(ImagePaths, ARecordsImageIsItsReferenceUpToThePositionBlanksInFoldersIncluded) {
    test::TempFolder folder;
    std::filesystem::create_directories(folder / "mine scan" / "data");
    test::writeFile(folder / "mine scan" / "data" / "IMG0001.jpg", "x");
    // The folder name holds a blank: a reference cut at its first blank would lose the file name.
    const std::string root = test::programPath(folder / "mine scan" / "data") + "/";
    const std::string file = root + "IMG0001.jpg";
    const struct {
        std::string reference;
        std::string position;
    } cases[] = {{file, ""}, {file + " [400,80]", "[400,80]"}, {"  " + file + " [0,12]   ", "[0,12]"}};
    for (const auto& c : cases) {
        const auto image = recordImageOf(c.reference, root);
        ASSERT_TRUE(image) << c.reference;
        EXPECT_EQ(image->file, file) << c.reference;
        EXPECT_EQ(image->position, c.position) << c.reference;
    }
    EXPECT_FALSE(recordImageOf(root + "IMG0002.jpg [1,1]", root));
}

// Asked in both directions, so a lookup that takes the first match whatever its case fails one of
// them. Both files exist only where the file system tells case apart.
TEST(ImagePaths, ExactNameWinsOverOneThatDiffersInCase) {
    test::TempFolder folder;
    test::writeFile(folder / "a.jpg", "lower");
    test::writeFile(folder / "A.jpg", "upper");
    EXPECT_EQ(resolveImagePath(test::programPath(folder / "A.jpg")), test::programPath(folder / "A.jpg"));
    EXPECT_EQ(resolveImagePath(test::programPath(folder / "a.jpg")), test::programPath(folder / "a.jpg"));
}

TEST(ImagePaths, ExtensionIsLowerCasedFromTheFileName) {
    EXPECT_EQ(lowerExtension("page.TIF"), ".tif");
    EXPECT_EQ(lowerExtension("page.tiff  "), ".tiff");
    EXPECT_EQ(lowerExtension("page.jpeg"), ".jpeg");
    // The only dot belongs to a folder, so there is no extension.
    EXPECT_EQ(lowerExtension("C:\\scan.v2\\page"), "");
    EXPECT_EQ(localImagePath("D:\\ao\\b.jpg"), "/ao/b.jpg");
}

TEST(ImagePaths, AReferenceRelativeToTheImageRootIsTakenUnderIt) {
    EXPECT_EQ(rootedImageReference("./b1/IMG0002.jpg [400,80]", "/ao/data/  "), "/ao/data/b1/IMG0002.jpg [400,80]");
    // Just the leading ".\" is dropped; the later backslash stays.
    EXPECT_EQ(rootedImageReference(".\\b1\\IMG0002.jpg", "/ao/data/"), "/ao/data/b1\\IMG0002.jpg");
    EXPECT_EQ(rootedImageReference("/scan/b1/IMG0002.jpg", "/ao/data/"), "/scan/b1/IMG0002.jpg");
    EXPECT_EQ(rootedImageReference("../b1/IMG0002.jpg", "/ao/data/"), "../b1/IMG0002.jpg");
}

}  // namespace
}  // namespace vurn
