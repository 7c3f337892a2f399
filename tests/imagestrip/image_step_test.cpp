/*
 * Checks how an image reference is stepped to its neighbour and how its text is split.
 * stepImageReference builds one candidate name after another and asks a callback whether each
 * exists, so these tests need no files: the callback notes the names and answers from a set. The
 * order of the questions is therefore checked as strictly as the result.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "imagestrip/image_step.h"

namespace vurn {
namespace {

// One step and the names it must ask for. `tried` may not be empty, as its last entry is read as
// the result.
struct StepCase {
    const char* reference;
    char direction;
    std::set<std::string> existing;
    std::vector<std::string> tried;  // in order; the last is the result
};

// The number keeps its width and wraps, 9999 to 0000, and the name is upper-cased while folder and
// extension keep their case. From img0012A, "+" asks for 0012B, then 0013A, then 0014A, and stops
// at the first that exists.
TEST(ImageStep, StepsThroughNumbersAndPageLetters) {
    const std::vector<StepCase> cases = {
        {"img0012.jpg", '+', {}, {"IMG0013.jpg"}},
        {"img0019.jpg", '+', {}, {"IMG0020.jpg"}},
        {"img9999.jpg", '+', {}, {"IMG0000.jpg"}},
        {"img0010.jpg", '-', {}, {"IMG0009.jpg"}},
        {"img0000.jpg", '-', {}, {"IMG9999.jpg"}},
        {"img0012A.jpg", '+', {}, {"IMG0012B.jpg", "IMG0013A.jpg", "IMG0014A.jpg"}},
        {"img0012A.jpg", '+', {"IMG0012B.jpg"}, {"IMG0012B.jpg"}},
        {"img0012A.jpg", '+', {"IMG0013A.jpg"}, {"IMG0012B.jpg", "IMG0013A.jpg"}},
        {"img0012-B.jpg", '+', {"IMG0013-A.jpg"}, {"IMG0013-A.jpg"}},
        {"img0012B.jpg", '-', {}, {"IMG0012A.jpg", "IMG0011B.jpg"}},
        {"img0012A.jpg", '-', {}, {"IMG0011B.jpg"}},
        {"img0012-A.jpg", '-', {}, {"IMG0011-B.jpg"}},
        {"B.jpg", '+', {}, {"A.jpg"}},  // a page letter with nothing before it
        {"A.jpg", '-', {}, {"B.jpg"}},
        {"-B.jpg", '+', {}, {"-A.jpg"}},
        {"page.jpg", '+', {}, {"PAGE.jpg"}},  // no digit: tried as it is
        {"C:\\scan\\data\\b1\\img0007.TIF", '+', {}, {"C:\\scan\\data\\b1\\IMG0008.TIF"}},
        {"/home/ao/data/b1/img0007.tiff", '-', {}, {"/home/ao/data/b1/IMG0006.tiff"}},
        {"img0001", '+', {}, {"IMG0002"}},  // no extension
        {"/scan.v2/img0001", '+', {}, {"/scan.v2/IMG0002"}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(std::string(c.reference) + " " + c.direction);
        std::vector<std::string> tried;
        const ImageStepResult result = stepImageReference(c.reference, c.direction, [&](const std::string& p) {
            tried.push_back(p);
            return c.existing.count(p) != 0;
        });
        EXPECT_EQ(tried, c.tried);
        // With no hit at all, the last name asked for is still reported.
        EXPECT_EQ(result.lastTried, c.tried.back());
        EXPECT_EQ(result.exists, c.existing.count(c.tried.back()) != 0);
    }
}

TEST(ImageStep, OtherDirectionsTryNothing) {
    bool asked = false;
    // The callback would answer yes, so a single question would show in `asked`.
    const ImageStepResult result = stepImageReference("img0012.jpg", 'x', [&](const std::string&) { return asked = true; });
    EXPECT_FALSE(asked);
    EXPECT_FALSE(result.exists);
}

// "[2]" belongs to the folder and must not be read as a position, whether or not a real one
// follows.
TEST(ImageStep, SplitKeepsAFolderWithABracket) {
    const ReferenceAndPosition split = splitReferenceText("C:\\scan[2]\\data\\b.jpg [400,80]   ");
    EXPECT_EQ(split.reference, "C:\\scan[2]\\data\\b.jpg");
    EXPECT_EQ(split.position, "[400,80]");
    const ReferenceAndPosition bare = splitReferenceText("C:\\scan[2]\\b.jpg");
    EXPECT_EQ(bare.reference, "C:\\scan[2]\\b.jpg");
    EXPECT_EQ(bare.position, "");
}

TEST(ImageStep, SplitStartsEmptyEachTime) {
    const ImageReferenceParts first = splitImageReference("C:\\a\\b1.jpg");
    EXPECT_EQ(first.folder, "C:\\a\\");
    EXPECT_EQ(first.extension, ".jpg");
    // Has neither folder nor extension, so anything left over from the first split would show
    // here.
    const ImageReferenceParts second = splitImageReference("b2");
    EXPECT_EQ(second.folder, "");
    EXPECT_EQ(second.name, "b2");
    EXPECT_EQ(second.extension, "");
}

}  // namespace
}  // namespace vurn
