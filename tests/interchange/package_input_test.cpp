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
        bytes = readFile(file());
    }
    // The package as the test's own file calls name it, and as the program does.
    std::filesystem::path file() const { return folder / "K1234.zip"; }
    std::string path() const { return programPath(file()); }
    void rewrite(const std::string& changed) { std::ofstream(file(), std::ios::binary | std::ios::trunc) << changed; }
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

// Each hostile archive is refused with its own reason, whether it shows when the archive is
// opened or when the member is read.
TEST_F(PackageInputTest, HostileArchivesAreRefusedWithTheirReason) {
    const std::size_t central = bytes.find("PK\x01\x02");
    const std::size_t local = bytes.find("PK\x03\x04");
    const std::size_t end = bytes.find("PK\x05\x06");
    ASSERT_NE(central, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    auto lyingSize = [&](std::uint32_t size) {
        std::string lie = bytes;
        putWord(lie, central + 24, size);
        putWord(lie, local + 22, size);
        return lie;
    };
    std::string damagedData = bytes;
    for (std::size_t at = local + 60; at < local + 90; ++at) damagedData[at] = static_cast<char>(damagedData[at] ^ 0x5A);
    std::string encrypted = bytes;
    encrypted[local + 6] = static_cast<char>(encrypted[local + 6] | 1);
    encrypted[central + 8] = static_cast<char>(encrypted[central + 8] | 1);
    std::string moreMembers = bytes;  // the end record promises two members, the list holds one
    moreMembers[end + 8] = 2;
    moreMembers[end + 10] = 2;
    const struct {
        std::string archive;
        const char* reason;
    } cases[] = {
        {lyingSize(10), "K1234dok.csv fylder mere end det siger"},
        {lyingSize(0xFFFFFFF0u), "K1234dok.csv siger sig at fylde 4294967280 bytes"},
        {damagedData, "K1234dok.csv"},
        {encrypted, "K1234dok.csv er krypteret"},
        {bytes.substr(0, central + 20), "kan ikke \xE5" "bnes"},
        {bytes.substr(0, central) + bytes.substr(end), "kan ikke \xE5" "bnes"},
        {moreMembers, "listen over filerne i den er afbrudt - 1 af 2 kan l\xE6ses"},
        {std::string("PK\x05\x06", 4) + std::string(18, '\xFF'), "kan ikke \xE5" "bnes"},
    };
    for (const auto& c : cases) {
        rewrite(c.archive);
        ZipPackage package;
        MemberBuffer member;
        Status s = package.open(path());
        if (s.ok()) {
            ASSERT_FALSE(package.entries().empty()) << c.reason;
            s = package.load(package.entries()[0].name, member);
        }
        EXPECT_FALSE(s.ok()) << c.reason;
        EXPECT_NE(s.message().find(c.reason), std::string::npos) << s.message();
        EXPECT_TRUE(member.bytes.empty());
    }
}

// A member read in pieces, as often as the reader starts it again, gives the bytes load gives;
// a damaged one fails with load's reason, however far its pieces got first.
TEST_F(PackageInputTest, AMemberReadInPiecesGivesWhatLoadGivesEachTime) {
    ZipPackage package;
    ASSERT_TRUE(package.open(path()).ok());
    MemberBuffer whole;
    ASSERT_TRUE(package.load("K1234dok.csv", whole).ok());
    ZipMemberStream stream(package, "K1234dok.csv");
    for (int reading = 1; reading <= 2; ++reading) {
        ASSERT_TRUE(stream.restart().ok());
        std::string read;
        std::string_view piece;
        Status s;
        while (stream.next(piece, s)) read.append(piece);
        EXPECT_TRUE(s.ok()) << s.message();
        EXPECT_EQ(read, whole.bytes) << reading;
    }
    ZipMemberStream missing(package, "missing.csv");
    EXPECT_FALSE(missing.restart().ok());

    std::string damagedData = bytes;
    const std::size_t local = bytes.find("PK\x03\x04");
    for (std::size_t at = local + 60; at < local + 90; ++at) damagedData[at] = static_cast<char>(damagedData[at] ^ 0x5A);
    rewrite(damagedData);
    ZipPackage damaged;
    ASSERT_TRUE(damaged.open(path()).ok());
    const Status loaded = damaged.load("K1234dok.csv", whole);
    ASSERT_FALSE(loaded.ok());
    ZipMemberStream pieces(damaged, "K1234dok.csv");
    Status s = pieces.restart();
    std::string_view piece;
    while (s.ok() && pieces.next(piece, s)) {
    }
    EXPECT_EQ(s.message(), loaded.message());
}

}  // namespace
}  // namespace vurn::test
