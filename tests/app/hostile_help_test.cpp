// Damaged and hostile help files: the load ends with its message or reads the file to its end,
// and never reads outside the file, writes outside the store, hangs or crashes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/definition/definition_reader.h"
#include "app/help/help_reader.h"
#include "app/help/help_window_text.h"
#include "hostile_bytes.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

using test::ScriptedPrompter;

class HostileHelp : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedPrompter boxes;
        const std::string shipped = test::readFile(std::string(VURN_DATA_DIR) + "/VURN_cenAdef.csv");
        ASSERT_TRUE(readDefinition(shipped, "VURN_cenA", *definition_).ok());
    }

    // Loads the bytes and shows every entry, as F1 anywhere would.
    Status load(const std::string& bytes) {
        ScriptedPrompter boxes;
        const Status status = loadHelp(bytes, *definition_, *store_);
        EXPECT_GE(store_->ReferenceSection, 0);
        EXPECT_LT(store_->ReferenceSection, kHelpSections);
        EXPECT_LT(store_->ReferenceCount, kHelpEntries);
        for (int group = -1; group <= kHelpSections; ++group) {
            for (int field = -1; field <= kHelpEntries; ++field) helpWindowText(*store_, *definition_, field, group);
        }
        return status;
    }

    std::unique_ptr<FormDefinition> definition_ = std::make_unique<FormDefinition>();
    std::unique_ptr<HelpStore> store_ = std::make_unique<HelpStore>();
};

TEST_F(HostileHelp, TheShippedFileCutAnywhereLoadsOrFails) {
    const std::string shipped = test::readFile(std::string(VURN_DATA_DIR) + "/VURN_cenAhlp.csv");
    ASSERT_FALSE(shipped.empty());
    // Loaded or refused: both are right; load checks that a refusal says why.
    for (std::size_t length = 0; length < shipped.size(); length += 211) load(shipped.substr(0, length)).ignoreError();
}

TEST_F(HostileHelp, TenMegabytesOfOneLine) {
    EXPECT_EQ(load(std::string(test::kTenMegabytes, 'x')).message(), "Field separator not identified !");
    EXPECT_TRUE(load("Tekster;;;;v\r\nGenerelt;1;k;" + std::string(test::kTenMegabytes, 't')).ok());
    EXPECT_EQ(trimRight(store_->entry(1, 0).text), std::string(kHelpTextWidth, 't'));
    EXPECT_TRUE(load("Tekster;;;;v\r\nGenerelt;1;k;\"" + std::string(test::kTenMegabytes, 'q')).ok());
    EXPECT_EQ(trimRight(store_->entry(1, 0).text), "????");
}

TEST_F(HostileHelp, ArbitraryBytes) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Loaded or refused: both are right; load checks that a refusal says why.
        load(test::randomBytes(seed, 4096)).ignoreError();
        load("Tekster;;;;v\r\n" + test::randomBytes(seed, 4096)).ignoreError();
        load("Tekster;;;;v\r\nGenerelt;1;k;t\r\n" + test::structuredNoise(seed, 8192)).ignoreError();
    }
}

}  // namespace
}  // namespace vurn
