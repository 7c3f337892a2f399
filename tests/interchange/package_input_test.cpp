// Zip members read into the member buffer: a package as the export writes it, and hostile
// archives whose declared sizes lie, whose data is damaged or that end half-way.
#include <gtest/gtest.h>

#include <fstream>

#include "interchange/package_fixture.h"
#include "interchange/package_input.h"
#include "interchange/package_output.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

class PackageInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto out = PackageOutput::zip(path(), ExportTime{2026, 1, 2, 3, 4});
        ASSERT_TRUE(out->open().ok());
        ASSERT_TRUE(out->beginFile("K1234dok.csv").ok());
        for (int k = 0; k < 200; ++k) ASSERT_TRUE(out->writeLine("Sogn;Ribe;" + std::to_string(k)).ok());
        ASSERT_TRUE(out->endFile().ok());
        ASSERT_TRUE(out->commit("VURN for ???").ok());
        bytes = fileBytes(path());
    }
    std::string path() const { return (folder / "K1234.zip").string(); }
    void rewrite(const std::string& changed) { std::ofstream(path(), std::ios::binary | std::ios::trunc) << changed; }
    // The 4-byte little-endian word at offset at.
    void putWord(std::string& text, std::size_t at, std::uint32_t value) {
        for (int k = 0; k < 4; ++k) text[at + static_cast<std::size_t>(k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
    }

    TempFolder folder;
    std::string bytes;
};

TEST_F(PackageInputTest, AWholeMemberIsReadWithItsDeclaredSize) {
    ZipPackage package;
    ASSERT_TRUE(package.open(path()).ok());
    ASSERT_EQ(package.entries().size(), 1u);
    EXPECT_EQ(package.comment(), "VURN for ???");
    MemberBuffer member{"old", 7};
    ASSERT_TRUE(package.load("K1234dok.csv", member).ok());
    EXPECT_EQ(member.bytes.size(), package.entries()[0].declaredSize);
    EXPECT_EQ(member.consumed, 0u);
    EXPECT_TRUE(member.bytes.starts_with("Sogn;Ribe;0\r\n"));
    EXPECT_FALSE(package.load("missing.csv", member).ok());
}

TEST_F(PackageInputTest, ADeclaredSizeOverTheCapIsRefusedBeforeAnyReading) {
    ZipPackage package;
    ASSERT_TRUE(package.open(path()).ok());
    MemberBuffer member;
    const Status s = package.load("K1234dok.csv", member, 100);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("mere end 100"), std::string::npos);
    EXPECT_TRUE(member.bytes.empty());
}

TEST_F(PackageInputTest, LyingSizesDamagedDataAndTruncationAreRefused) {
    const std::size_t central = bytes.find("PK\x01\x02");
    const std::size_t local = bytes.find("PK\x03\x04");
    ASSERT_NE(central, std::string::npos);
    std::vector<std::string> hostile;
    for (std::uint32_t size : {10u, 0xFFFFFFF0u}) {
        std::string lie = bytes;
        putWord(lie, central + 24, size);
        putWord(lie, local + 22, size);
        hostile.push_back(lie);
    }
    std::string damaged = bytes;
    for (std::size_t at = local + 60; at < local + 90; ++at) damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
    hostile.push_back(damaged);
    hostile.push_back(bytes.substr(0, bytes.size() / 2));
    hostile.push_back(std::string("PK\x05\x06", 4) + std::string(18, '\xFF'));
    for (const std::string& archive : hostile) {
        rewrite(archive);
        ZipPackage package;
        MemberBuffer member;
        const bool opened = package.open(path()).ok();
        if (opened && !package.entries().empty()) {
            EXPECT_FALSE(package.load(package.entries()[0].name, member).ok());
            EXPECT_TRUE(member.bytes.empty());
        }
    }
}

}  // namespace
}  // namespace vurn::test
