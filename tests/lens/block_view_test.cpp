// The block view: the shown text with its continuation chain, and the rewrite that writes
// exactly what is shown.
#include <gtest/gtest.h>

#include "core/text.h"
#include "lens/block_view.h"
#include "lens/lens_files.h"
#include "store/store_fixture.h"

namespace vurn::test {
namespace {

using namespace std::string_literals;

// The file system and the open file end with this call, so the result is returned by value. A
// failed read is reported here and the caller still gets the ShownBlock as readShownBlock left it.
ShownBlock shownBlock(const std::string& bytes, std::int32_t n) {
    MemoryFileSystem files;
    auto file = openLensFile(files, bytes);
    ShownBlock shown;
    const Status s = readShownBlock(*file, n, shown);
    EXPECT_TRUE(s.ok()) << s.message();
    return shown;
}

TEST(BlockView, PostShowsItsContinuationTextJoinedOn) {
    StoreFileBuilder file(1);
    const std::string text = postText({std::string(500, 'a'), "Jens"});
    // Block 3 stores the first kBlockTextSize bytes and names block 4 through lkData; block 4
    // holds the rest, so a lost or doubled byte at the seam would change the joined text.
    file.list(1, {3}, {text.substr(0, kBlockTextSize)});
    file.block(3).lkData() = 4;
    file.continuation(4, 3, 0, text.substr(kBlockTextSize));
    const ShownBlock shown = shownBlock(file.bytes(), 3);
    EXPECT_EQ(shown.text, std::string(500, 'a') + "|Jens||");
    EXPECT_EQ(shown.block.lkData(), 4);
}

TEST(BlockView, ContinuationCyclesEndAtTheFirstRepeatOrAt2000Characters) {
    StoreFileBuilder selfLoop(1);
    selfLoop.list(1, {3}, {std::string(kBlockTextSize, 'p')});
    selfLoop.block(3).lkData() = 4;
    // Block 4 names itself as its next continuation, so its text must be joined once and not
    // again.
    selfLoop.continuation(4, 3, 4, std::string(kBlockTextSize, 'c'));
    EXPECT_EQ(shownBlock(selfLoop.bytes(), 3).text, std::string(kBlockTextSize, 'p') + std::string(kBlockTextSize, 'c'));

    StoreFileBuilder longChain(1);
    longChain.list(1, {3}, {std::string(kBlockTextSize, 'p')});
    longChain.block(3).lkData() = 4;
    // Blocks 4 to 10 each lead to the next and 11 ends the chain. No block repeats here, so the
    // length limit has to stop the text.
    for (std::int32_t c = 4; c <= 10; ++c) longChain.continuation(c, 3, c + 1, std::string(kBlockTextSize, 'c'));
    longChain.continuation(11, 3, 0, "end");
    EXPECT_EQ(shownBlock(longChain.bytes(), 3).text.size(), kShownTextLength);
}

TEST(BlockView, ABlockThatCannotBeReadIsNamed) {
    MemoryFileSystem files;
    // One part and no posts give a header and one head, so block 9 lies past the end.
    auto file = openLensFile(files, StoreFileBuilder(1).bytes());
    ShownBlock shown;
    const Status s = readShownBlock(*file, 9, shown);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("Block 9"), std::string::npos) << s.message();
}

TEST(BlockView, EditedTextWarnsOnlyWhenBytesTheViewDoesNotShowWouldChange) {
    EXPECT_FALSE(editedTextChangesUnseenBytes(postText({"Hansen", "Jens"}) + "     "));
    // A stored "|" looks the same as a shown NUL, and writing the view back would turn it into a
    // NUL.
    EXPECT_TRUE(editedTextChangesUnseenBytes(postText({"Han|sen"}) + "  "));
    // Bytes after the closing NUL pair are shown as blanks, so "old text" would be lost; blanks
    // there, as in the first case, lose nothing.
    EXPECT_TRUE(editedTextChangesUnseenBytes(postText({"Hansen"}) + "old text"));
    EXPECT_FALSE(editedTextChangesUnseenBytes("no pair at all"));
}

class BlockRewriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        StoreFileBuilder file(1);
        // Block 3 carries both kinds of unseen bytes, a "|" of its own and text after the end, so
        // a needless rewrite of its text would show up as a changed file.
        file.list(1, {3, 4}, {postText({"Han|sen", "Jens\x01"}) + "after the end", postText({"Ane"})});
        original = file.bytes();
        opened = openLensFile(files, original, OpenMode::ReadWrite);
    }
    BlockRewrite asShown(std::int32_t n) {
        RecordBlock block = decodeFile(original)[static_cast<std::size_t>(n - 1)];
        // Block numbers start at 1 and the decoded list at 0. An empty editedText means the stored
        // text is kept, not cleared.
        return {n, block.words, std::nullopt};
    }
    std::string bytes() const { return files.fileBytes(kLensFile); }

    MemoryFileSystem files;
    std::string original;
    std::unique_ptr<BlockFile> opened;
};

TEST_F(BlockRewriteTest, UnchangedFieldsLeaveTheBlockByteIdentical) {
    ASSERT_TRUE(rewriteBlock(*opened, asShown(3)).ok());
    EXPECT_EQ(bytes(), original);
}

TEST_F(BlockRewriteTest, EditedWordsAndTextAreWrittenExactlyAsShown) {
    BlockRewrite edit = asShown(3);
    edit.words[0] = -2;
    // Each "|" is written as a NUL and the rest of the text field is filled with blanks, which
    // also removes "after the end".
    edit.editedText = "Hansen|Jens||";
    ASSERT_TRUE(rewriteBlock(*opened, edit).ok());
    const RecordBlock written = decodeFile(bytes())[2];
    EXPECT_EQ(written.next(), -2);
    EXPECT_EQ(written.prev(), -2);
    EXPECT_EQ(std::string(written.textView()), fixedWidth(postText({"Hansen", "Jens"}), kBlockTextSize));
    // Offset 3 * kBlockSize is where block 4 starts, so this proves the write stopped at the end
    // of block 3.
    EXPECT_EQ(bytes().substr(3 * kBlockSize), original.substr(3 * kBlockSize));
}

TEST_F(BlockRewriteTest, ABlockPastTheEndIsNeverMade) {
    BlockRewrite edit = asShown(3);
    // The file has four blocks; writing number 7 would have to lengthen it.
    edit.number = 7;
    const Status s = rewriteBlock(*opened, edit);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("Block 7"), std::string::npos) << s.message();
    EXPECT_EQ(bytes(), original);
}

TEST_F(BlockRewriteTest, AFailedWriteIsReportedWithItsBlock) {
    // The failure is planned after SetUp has opened the file, so it meets the rewrite's own write.
    files.plan({.failWrite = 1});
    const Status s = rewriteBlock(*opened, asShown(4));
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("Block 4 could not be written"), std::string::npos) << s.message();
}

}  // namespace
}  // namespace vurn::test
