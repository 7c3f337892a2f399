// The package import and the extract as a real process (package_extract_process) on the real
// file system, killed at seeded random moments. After each kill the transcription's path holds
// the old transcription or the whole new one (the extract's path nothing or the whole extract,
// its source untouched), sound as it stands; and what a kill left beside it does not stop the
// next run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "store/store_fixture.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

namespace fs = std::filesystem;

constexpr int kBaptisms = 2;
constexpr int kKills = 15;
constexpr int kOldBaptisms = 40;

class BuildProcess : public ChildProcess {
public:
    explicit BuildProcess(std::vector<std::string> arguments)
        : ChildProcess(PACKAGE_EXTRACT_PROGRAM, std::move(arguments)) {}
};

// Runs the process to its end; true when it said it succeeded.
bool runToEnd(std::vector<std::string> arguments) {
    BuildProcess run(std::move(arguments));
    const std::vector<std::string>& lines = run.readToEnd();
    EXPECT_TRUE(run.said("RESULT 1")) << ::testing::PrintToString(lines);
    return run.said("RESULT 1");
}

// How long a run of `arguments` to its end takes, in microseconds.
std::int64_t timeWholeRun(std::vector<std::string> arguments) {
    const auto begun = std::chrono::steady_clock::now();
    EXPECT_TRUE(runToEnd(std::move(arguments)));
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun).count();
}

// The baptisms of a database file, each post's values as stored, in list order.
std::vector<std::string> baptisms(const fs::path& database) { return partTexts(readFile(database), kBaptisms); }

class PackageExtractProcess : public ::testing::Test {
protected:
    std::string data() const { return folder.path().string(); }
    fs::path transcription() const { return folder.path() / "K1234.vdb"; }
    fs::path extractFolder() const { return folder.path() / "K9"; }
    fs::path extract() const { return extractFolder() / "K9.vdb"; }

    // The folder holds K1234.vdb with its old baptisms, and the package if one was made.
    void startWithOldTranscription() {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path(), error)) {
            if (entry.path().extension() != ".zip") fs::remove_all(entry.path(), error);
        }
        ASSERT_TRUE(runToEnd({"old", data(), std::to_string(kOldBaptisms)}));
    }

    // Starts `arguments` kKills times, each after `reset`, killed at a seeded random moment within
    // the time `whole` of a run to its end, and checks the disk after each kill.
    template <typename Reset, typename Check>
    void killAtRandomMoments(const std::vector<std::string>& arguments, std::int64_t whole, Reset reset, Check check) {
        std::mt19937 random(1801);
        std::uniform_int_distribution<std::int64_t> moment(0, whole);
        for (int kill = 1; kill <= kKills; ++kill) {
            SCOPED_TRACE("kill " + std::to_string(kill));
            reset();
            BuildProcess run(arguments);
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            run.kill();
            check();
            if (HasFailure()) return;
        }
    }

    TempFolder folder;
};

// The package import replaces K1234 with the package's K1234: cut off at any moment, the path
// holds the old transcription or the whole new one (then the old one is its newest backup).
TEST_F(PackageExtractProcess, AKilledPackageImportLeavesTheOldTranscriptionOrTheWholeNewOne) {
    ASSERT_TRUE(runToEnd({"package", data(), "20000"}));
    startWithOldTranscription();
    const std::vector<std::string> old = baptisms(transcription());
    ASSERT_EQ(old.size(), static_cast<std::size_t>(kOldBaptisms));
    const std::int64_t whole = timeWholeRun({"import", data()});
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> imported = baptisms(transcription());
    ASSERT_EQ(imported.size(), 20000u);
    EXPECT_FALSE(fs::exists(folder.path() / "K1234.import.vdb"));

    killAtRandomMoments({"import", data()}, whole, [&] { startWithOldTranscription(); }, [&] {
        const std::string bytes = readFile(transcription());
        EXPECT_EQ(fileProblems(bytes), "");
        const std::vector<std::string> held = partTexts(bytes, kBaptisms);
        const bool isNew = held == imported;
        EXPECT_TRUE(isNew || held == old) << held.size() << " baptisms";
        if (isNew) {
            EXPECT_EQ(baptisms(folder.path() / "K1234.vd1"), old);
        }
    });

    // A passing database a kill left behind is nobody's: the next import replaces it.
    startWithOldTranscription();
    writeFile(folder.path() / "K1234.import.vdb", "cut off");
    ASSERT_TRUE(runToEnd({"import", data()}));
    EXPECT_EQ(baptisms(transcription()), imported);
    EXPECT_FALSE(fs::exists(folder.path() / "K1234.import.vdb"));
}

// The extract of K1234's baptisms into K9 in a folder of its own: cut off at any moment, K9's
// path holds nothing or the whole extract, and K1234 is as it was.
TEST_F(PackageExtractProcess, AKilledExtractLeavesNoExtractOrTheWholeOneAndItsSourceUntouched) {
    constexpr int kSourceBaptisms = 20000;
    const std::vector<std::string> arguments = {"extract", data(), std::to_string(kSourceBaptisms)};
    ASSERT_TRUE(runToEnd({"old", data(), std::to_string(kSourceBaptisms)}));
    const std::string source = readFile(transcription());
    const std::int64_t whole = timeWholeRun(arguments);
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> extracted = baptisms(extract());
    ASSERT_EQ(extracted.size(), static_cast<std::size_t>(kSourceBaptisms));
    EXPECT_FALSE(fs::exists(extractFolder() / "K9.extract.vdb"));

    std::error_code error;
    killAtRandomMoments(arguments, whole, [&] { fs::remove_all(extractFolder(), error); }, [&] {
        EXPECT_EQ(readFile(transcription()), source);
        if (!fs::exists(extract())) return;
        const std::string bytes = readFile(extract());
        EXPECT_EQ(fileProblems(bytes), "");
        EXPECT_EQ(partTexts(bytes, kBaptisms), extracted);
    });

    // A passing file a kill left behind does not stop the next extract.
    fs::remove_all(extractFolder(), error);
    fs::create_directory(extractFolder());
    writeFile(extractFolder() / "K9.extract.vdb", "cut off");
    ASSERT_TRUE(runToEnd(arguments));
    EXPECT_EQ(baptisms(extract()), extracted);
    EXPECT_FALSE(fs::exists(extractFolder() / "K9.extract.vdb"));
}

}  // namespace
}  // namespace vurn::test
