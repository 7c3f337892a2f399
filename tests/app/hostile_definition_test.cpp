// Damaged and hostile definition files: each gives its message or a clear one and the reader
// never reads outside the file, hangs or crashes (this program also runs under the sanitizers).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/definition/definition_reader.h"
#include "app/definition/separated_file.h"
#include "hostile_bytes.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

using test::ScriptedPrompter;

Status readHostile(const std::string& bytes, ScriptedPrompter& boxes) {
    auto definition = std::make_unique<FormDefinition>();
    const Status status = readDefinition(bytes, "VURN_cenA", *definition);
    EXPECT_LE(definition->groupCount, kMaxGroups);
    EXPECT_LE(definition->dataGroupCount, definition->groupCount);
    for (int g = 1; g <= definition->groupCount; ++g) EXPECT_LE(definition->group(g).fieldCount, kMaxFields);
    if (!status.ok()) {
        EXPECT_FALSE(status.message().empty());
    }
    return status;
}

TEST(HostileDefinition, TheShippedFileCutAnywhereIsReadOrRejected) {
    const std::string shipped = test::readFile(std::string(VURN_DATA_DIR) + "/VURN_cenAdef.csv");
    ASSERT_FALSE(shipped.empty());
    for (std::size_t length = 0; length < shipped.size(); length += 13) {
        ScriptedPrompter boxes;
        readHostile(shipped.substr(0, length), boxes).ignoreError();  // read or rejected: both are right
    }
}

TEST(HostileDefinition, TenMegabytesOfOneLine) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    const std::string header = "VURN_cenA for x;F;;;;v\r\nSkema;Nr\r\n";
    const Case cases[] = {
        {"one line of letters", std::string(test::kTenMegabytes, 'x'), "Field separator not identified !"},
        {"one line of separators", std::string(test::kTenMegabytes, ';'),
         "Fejl i definitions header \"" + std::string(kHeaderLineWidth, ';') + "\" - programmet afbrydes"},
        {"a body line of one group name", header + std::string(test::kTenMegabytes, 'G'),
         "Skema fejl - gruppen: " + std::string(40, 'G') + " starter med felt nr. 0"},
        {"a body line that opens a quote", header + "G;1;\"" + std::string(test::kTenMegabytes, 'q'),
         "Skemafejl - manglende g\xE5se\xF8jne"},
    };
    for (const Case& c : cases) {
        ScriptedPrompter boxes;
        readHostile(c.bytes, boxes).ignoreError();  // the boxes below say what happened
        ASSERT_FALSE(boxes.texts().empty()) << c.name;
        EXPECT_EQ(boxes.texts().front(), c.message) << c.name;
    }
}

TEST(HostileDefinition, ArbitraryBytes) {
    const std::string header = "VURN_cenA for x;F;;;;v\r\nSkema;Nr\r\n";
    for (unsigned seed = 1; seed <= 40; ++seed) {
        ScriptedPrompter boxes;
        // Read or rejected: both are right; readHostile checks that a rejection says why.
        readHostile(test::randomBytes(seed, 4096), boxes).ignoreError();
        readHostile(header + test::randomBytes(seed, 4096), boxes).ignoreError();
        readHostile(header + test::structuredNoise(seed, 8192), boxes).ignoreError();
    }
}

}  // namespace
}  // namespace vurn
