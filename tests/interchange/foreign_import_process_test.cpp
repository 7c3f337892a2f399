// The foreign import as a real process (foreign_import_process) on the real file system: on a
// small disk that fills at the backup copy, at the first run of blocks, halfway and at the close,
// and killed at random moments. Whatever happens, the transcription's file holds the old
// transcription or the whole new one, sound as it stands; every old person is in it or in its
// newest backup copy; and a count told is the count in the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "store/store_fixture.h"
#include "support/child_process.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

namespace fs = std::filesystem;

constexpr int kPersons = 2;
constexpr int kOldPersons = 49;

// A foreign_import_process run on arguments.
class ImportProcess : public ChildProcess {
public:
    explicit ImportProcess(std::vector<std::string> arguments)
        : ChildProcess(FOREIGN_IMPORT_PROGRAM, std::move(arguments)) {}
};

// The name (the first value) of every person in a database file, in list order.
std::vector<std::string> personNames(const std::string& bytes) {
    std::vector<std::string> names;
    for (const std::string& post : partTexts(bytes, kPersons)) names.push_back(post.substr(0, post.find('\0')));
    return names;
}

std::vector<std::string> oldNames() {
    std::vector<std::string> names;
    for (int k = 1; k <= kOldPersons; ++k) names.push_back("Old" + std::to_string(k));
    return names;
}

// The import file: a header and `count` persons "P1" ... and their names.
std::string personsSource(int count, std::vector<std::string>& names) {
    std::string bytes = "Navn;Alder;F\xF8" "dt;Erhverv\r\n";
    for (int k = 1; k <= count; ++k) {
        names.push_back("P" + std::to_string(k));
        bytes += names.back() + ";30;3 feb 1805;Smed i byen\r\n";
    }
    return bytes;
}

class ForeignImportProcess : public ::testing::Test {
protected:
    fs::path data() const { return folder / "data"; }
    fs::path database() const { return data() / "K2000.vdb"; }

    // The transcription's folder holds only K2000.vdb with its old persons.
    void startWithOldTranscription() {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(data(), error)) fs::remove_all(entry.path(), error);
        ImportProcess old({"old", data().string(), std::to_string(kOldPersons)});
        old.readToEnd();
        ASSERT_TRUE(old.said("RESULT 1"));
        ASSERT_EQ(personNames(readFile(database())), oldNames());
    }

    // What the file at the path must be after any import, finished, refused or cut off: the old
    // transcription or the whole new one (then the old one is its newest backup copy), sound as
    // it stands; nothing of the new one left beside it when the import ended by itself. True when
    // it is the new one.
    bool expectOldOrWholeNew(const std::vector<std::string>& newNames, bool ended) {
        const std::string bytes = readFile(database());
        EXPECT_EQ(fileProblems(bytes), "");
        const std::vector<std::string> names = personNames(bytes);
        const bool isNew = names == newNames;
        EXPECT_TRUE(isNew || names == oldNames()) << names.size() << " persons";
        if (isNew) {
            EXPECT_EQ(personNames(readFile(data() / "K2000.vd1")), oldNames());
        }
        if (ended) {
            EXPECT_FALSE(fs::exists(data() / "K2000.import.vdb"));
        }
        return isNew;
    }

    TempFolder folder;
};

// The disk fills at each step in turn: the free room is set to end at the backup copy, at the
// first run of blocks, halfway through the new database, just before its close, and not at all.
TEST_F(ForeignImportProcess, ADiskThatFillsLeavesTheOldTranscriptionOrTheWholeNewOne) {
    constexpr std::int64_t kDiskBytes = 16 << 20;
    SmallDisk disk(data(), kDiskBytes);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    std::vector<std::string> newNames;
    writeFile(folder / "folk.csv", personsSource(10000, newNames));

    // The room a whole import takes, measured on the empty disk.
    startWithOldTranscription();
    const std::int64_t oldBytes = static_cast<std::int64_t>(fs::file_size(database()));
    ImportProcess measured({"import", data().string(), (folder / "folk.csv").string()});
    measured.readToEnd();
    ASSERT_TRUE(measured.said("RESULT 1"));
    const std::int64_t newBytes = static_cast<std::int64_t>(fs::file_size(database()));
    ASSERT_GT(newBytes, 4 * 1024 * 1024) << "the import is to need several runs of blocks";

    struct FillCase {
        const char* where;
        std::int64_t free;
        const char* told;  // the start of a box the import showed
    };
    const std::vector<FillCase> cases = {
        {"at the backup copy", oldBytes / 2, "BOX Problemer med sikkerhedskopien"},
        {"at the first run", oldBytes + 64 * 1024, "BOX Fejl ved skrivning af importerede data - disken er fuld"},
        {"halfway", oldBytes + newBytes / 2, "BOX Fejl ved skrivning af importerede data - disken er fuld"},
        {"at the close", oldBytes + newBytes - 128 * 1024, "BOX Fejl ved skrivning af importerede data"},
        {"not at all", oldBytes + newBytes + 1024 * 1024, "BOX 10000 poster er importeret til Personer"},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.where);
        startWithOldTranscription();
        leaveFree(data(), c.free);
        ImportProcess import({"import", data().string(), (folder / "folk.csv").string()});
        const std::vector<std::string>& lines = import.readToEnd();
        EXPECT_TRUE(import.said(c.told)) << ::testing::PrintToString(lines);
        const bool isNew = expectOldOrWholeNew(newNames, true);
        EXPECT_EQ(import.said("RESULT 1"), isNew);
        // A count is told only for the records in the file.
        EXPECT_EQ(import.said("BOX " + std::to_string(newNames.size()) + " poster er importeret til Personer"), isNew)
            << ::testing::PrintToString(lines);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("er importeret til") != std::string::npos; }),
                  isNew ? 1 : 0);
        if (!isNew) {
            EXPECT_TRUE(import.said("BOX ")) << "a refused import is told";
        }
    }
}

// Killed at seeded random moments of an import that replaces the transcription: the path never
// holds an empty or a cut file, and the next import, left to run, is not stopped by what a kill
// left beside it.
TEST_F(ForeignImportProcess, KilledAtAnyMomentItLeavesTheOldTranscriptionOrTheWholeNewOne) {
    constexpr int kKills = 30;
    fs::create_directories(data());
    std::vector<std::string> newNames;
    writeFile(folder / "folk.csv", personsSource(100000, newNames));
    startWithOldTranscription();
    const auto begun = std::chrono::steady_clock::now();
    ImportProcess measured({"import", data().string(), (folder / "folk.csv").string()});
    measured.readToEnd();
    ASSERT_TRUE(measured.said("RESULT 1"));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun);

    std::mt19937 random(1845);
    std::uniform_int_distribution<std::int64_t> moment(0, whole.count());
    for (int kill = 1; kill <= kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        startWithOldTranscription();
        ImportProcess import({"import", data().string(), (folder / "folk.csv").string()});
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        import.kill();
        expectOldOrWholeNew(newNames, false);
        if (HasFailure()) return;
    }
    // A new database a kill left behind is nobody's: the next import replaces it.
    startWithOldTranscription();
    writeFile(data() / "K2000.import.vdb", "cut off");
    ImportProcess last({"import", data().string(), (folder / "folk.csv").string()});
    last.readToEnd();
    EXPECT_TRUE(last.said("RESULT 1"));
    EXPECT_TRUE(expectOldOrWholeNew(newNames, true));
}

}  // namespace
}  // namespace vurn::test
