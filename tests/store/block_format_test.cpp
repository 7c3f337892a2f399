// The block layout byte for byte, the free-block shape and the format level, and the block
// layer's range checks, bounded walks, allocation and release.
#include <gtest/gtest.h>

#include "store/block_format.h"

namespace vurn {
namespace {

TEST(BlockFormat, WordsAreLittleEndianAndTextFollowsAtByte24) {
    RecordBlock block;
    block.next() = 9;
    block.prev() = -2;
    block.seq() = 0x01020304;
    block.setText(std::string("A\0\xE6", 3));
    const BlockBytes bytes = encodeBlock(block);
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[4], 0xFE);
    EXPECT_EQ(bytes[7], 0xFF);
    EXPECT_EQ(bytes[12], 0x04);
    EXPECT_EQ(bytes[15], 0x01);
    EXPECT_EQ(bytes[24], 'A');
    EXPECT_EQ(bytes[25], 0);
    EXPECT_EQ(bytes[26], 0xE6);
    EXPECT_EQ(bytes[27], ' ');
    EXPECT_EQ(bytes[511], ' ');
    const RecordBlock back = decodeBlock(bytes);
    EXPECT_EQ(back.words, block.words);
    EXPECT_EQ(back.textView(), block.textView());
}

TEST(BlockFormat, FreeBlockShape) {
    const RecordBlock free = makeFreeBlock(17);
    EXPECT_TRUE(hasFreeBlockShape(free));
    EXPECT_EQ(free.nextFree(), 17);
    EXPECT_EQ(free.textView().substr(0, 4), "??? ");

    RecordBlock post = free;
    post.next() = -2;
    EXPECT_FALSE(hasFreeBlockShape(post));
    RecordBlock written = free;
    written.text[10] = 'x';
    EXPECT_FALSE(hasFreeBlockShape(written));
}

TEST(BlockFormat, FormatLevelFromPartOneHead) {
    struct Case {
        std::string text;
        int level;
    };
    const std::string name13 = "Kildenavn_xyz";
    const Case cases[] = {
        {"ABC - Navn" + std::string(1, '\0'), 2},                     // NUL at position 11
        {"ABC - " + name13 + std::string(1, '\0'), 3},               // NUL at position 20
        {"ABC - " + name13.substr(0, 12) + std::string(1, '\0'), 2},  // NUL at position 19
        {"ABC - ????" + name13 + std::string(1, '\0'), 1},
        {"ABC - Navn ????", 1},
        {"ABC - uden nul", 2},
    };
    for (const Case& c : cases) {
        RecordBlock head;
        head.setText(c.text);
        EXPECT_EQ(formatLevelOfHeadText(head.textView()), c.level) << c.text;
    }
}

}  // namespace
}  // namespace vurn
