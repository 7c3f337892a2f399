// Two writers of one database on the real file system, each a process of its own (store_writer,
// the store as the program uses it): each keeps the file open for a round of saves while the
// other waits, every save reported done is in the file, the file checks whole, and the writer
// that had to wait was told which file is in use and by which program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <iostream>
#include <csignal>
#include <filesystem>
#include <map>
#include <poll.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "store/block_file.h"
#include "store/block_io.h"
#include "store/data_check.h"
#include "store/store_fixture.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

constexpr int kRounds = 10;
constexpr int kPerRound = 10;
constexpr int kWaitMilliseconds = 60000;

// A store_writer process with its standard input and output on pipes, killed if it is still
// running at the end of the test.
class WriterProcess : public ChildProcess {
public:
    explicit WriterProcess(std::vector<std::string> arguments) : ChildProcess(STORE_WRITER_PROGRAM, std::move(arguments)) {}
};

// Reads the output of every process until `done` holds or all outputs end; false on time-out.
bool readUntil(const std::vector<WriterProcess*>& processes, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
    while (!done()) {
        std::vector<pollfd> fds;
        std::vector<WriterProcess*> readers;
        for (WriterProcess* p : processes) {
            if (!p->open()) continue;
            fds.push_back({p->output(), POLLIN, 0});
            readers.push_back(p);
        }
        if (fds.empty() || std::chrono::steady_clock::now() > until) return done();
        if (::poll(fds.data(), fds.size(), 100) < 0 && errno != EINTR) return false;
        for (std::size_t k = 0; k < fds.size(); ++k) {
            if (fds[k].revents != 0) readers[k]->readAvailable();
        }
    }
    return true;
}

std::vector<std::string> writerArguments(const TempFolder& folder, const std::string& tag, bool hold,
                                         const std::string& holdMode = "hold") {
    std::vector<std::string> arguments = {folder.path().string(), tag, std::to_string(kRounds), std::to_string(kPerRound)};
    if (hold) arguments.push_back(holdMode);
    return arguments;
}

// The records of part 1 of a database file as "<tag>-<n>", the two values the writers save.
std::multiset<std::string> storedSaves(const std::string& bytes) {
    std::multiset<std::string> stored;
    for (const std::string& text : partTexts(bytes, 1)) {
        const std::size_t nul = text.find('\0');
        const std::size_t end = text.find('\0', nul + 1);
        stored.insert(text.substr(0, nul) + "-" + text.substr(nul + 1, end - nul - 1));
    }
    return stored;
}

TEST(TwoWriterProcesses, EachWaitsForTheOtherAndEverySaveReportedDoneIsInTheWholeFile) {
    TempFolder folder;
    const std::filesystem::path database = folder / "12345678.vdb";
    const std::string databaseName = programPath(database);  // as the store names it
    writeFile(database, StoreFileBuilder(1).bytes());

    WriterProcess first(writerArguments(folder, "A", true));
    ASSERT_GT(first.pid(), 0);
    ASSERT_TRUE(readUntil({&first}, [&] { return first.said("HOLDING"); })) << ::testing::PrintToString(first.lines());

    // The second writer comes while the first holds the file open: it is told and waits.
    WriterProcess second(writerArguments(folder, "B", false));
    ASSERT_GT(second.pid(), 0);
    ASSERT_TRUE(readUntil({&second}, [&] { return second.said("TOLD "); })) << ::testing::PrintToString(second.lines());
    EXPECT_FALSE(second.said("OPEN"));
    EXPECT_EQ(second.linesStartingWith("TOLD ").front(),
              "Databasen " + databaseName + " er i brug af et andet program (store_writer, proces " +
                  std::to_string(first.pid()) + ").\rJeg venter.");

    first.writeLine("go");
    ASSERT_TRUE(readUntil({&first, &second}, [&] { return !first.open() && !second.open(); }));
    EXPECT_EQ(first.exitCode(), 0) << ::testing::PrintToString(first.lines());
    EXPECT_EQ(second.exitCode(), 0) << ::testing::PrintToString(second.lines());
    EXPECT_FALSE(first.said("BOX ")) << ::testing::PrintToString(first.lines());
    EXPECT_FALSE(second.said("BOX ")) << ::testing::PrintToString(second.lines());

    // Every save reported done is in the file, once.
    std::vector<std::string> reported = first.linesStartingWith("SAVED ");
    const std::vector<std::string> secondSaves = second.linesStartingWith("SAVED ");
    reported.insert(reported.end(), secondSaves.begin(), secondSaves.end());
    const std::string bytes = readFile(database);
    const std::multiset<std::string> stored = storedSaves(bytes);
    std::cout << "Two writers: " << first.linesStartingWith("SAVED ").size() << " + " << secondSaves.size()
              << " saves reported done, " << stored.size() << " records in the file; the second writer was refused "
              << second.linesStartingWith("REFUSED ").front() << " times, the first "
              << first.linesStartingWith("REFUSED ").front() << " times\n";
    EXPECT_EQ(reported.size(), static_cast<std::size_t>(2 * kRounds * kPerRound));
    EXPECT_EQ(stored.size(), reported.size());
    for (const std::string& save : reported) EXPECT_EQ(stored.count(save), 1u) << save;

    // The file is whole: the store's own whole-file analysis approves it, and so does the
    // independent reader.
    EXPECT_EQ(fileProblems(bytes), "");
    std::unique_ptr<BlockFile> file;
    ASSERT_TRUE(posixFileSystem().open(databaseName, OpenMode::ReadOnly, file).ok());
    RecordBlock bounds = decodeFile(bytes).front();
    bool whole = false;
    std::vector<std::int32_t> counts;
    ASSERT_TRUE(analyseWholeFile(BlockStore(file.get(), bounds, true), plainForm(1, 2), false, whole, counts).ok());
    EXPECT_TRUE(whole);
    EXPECT_EQ(counts, std::vector<std::int32_t>{2 * kRounds * kPerRound});
}

// Another program renames a file over the path while the first writer has the database open and
// idle (a sync client, a file manager's "replace"), and a second writer opens the path: its hold
// is on the new file, so it writes. The first writer's next save finds the path naming the
// second writer's file and gives way: it never renames its own file over one that another
// program holds, keeps its own as 12345678.vdk, saves nothing more there and says so, naming
// the other program. Every save reported done is in one of the two files, once; none of the
// nine backup generations is touched.
TEST(TwoWriterProcesses, AFileRenamedOverThePathStaysWithTheWriterThatHoldsItAndNoReportedSaveIsLost) {
    TempFolder folder;
    const std::filesystem::path database = folder / "12345678.vdb";
    const std::string databaseName = programPath(database);  // as the store names it
    const std::filesystem::path keptCopy = folder / "12345678.vdk";
    writeFile(database, StoreFileBuilder(1).bytes());
    std::vector<std::string> generations;
    for (int k = 1; k <= 9; ++k) {
        generations.push_back("backup generation " + std::to_string(k));
        writeFile(folder / ("12345678.vd" + std::to_string(k)), generations.back());
    }

    WriterProcess first(writerArguments(folder, "A", true, "hold-then-save"));
    ASSERT_GT(first.pid(), 0);
    ASSERT_TRUE(readUntil({&first}, [&] { return first.said("HOLDING"); })) << ::testing::PrintToString(first.lines());

    writeFile(folder / "12345678.incoming", StoreFileBuilder(1).bytes());
    std::filesystem::rename(folder / "12345678.incoming", database);

    WriterProcess second(writerArguments(folder, "B", true));
    ASSERT_GT(second.pid(), 0);
    ASSERT_TRUE(readUntil({&second}, [&] { return second.said("HOLDING"); })) << ::testing::PrintToString(second.lines());
    EXPECT_FALSE(second.said("TOLD "));  // its hold is on the new file

    // The first writer is back: its save meets the second writer's file at the path.
    first.writeLine("go");
    ASSERT_TRUE(readUntil({&first}, [&] { return first.said("TOLD "); })) << ::testing::PrintToString(first.lines());
    const std::string holder = "(store_writer, proces " + std::to_string(second.pid()) + ")";
    EXPECT_EQ(first.linesStartingWith("BOX "),
              (std::vector<std::string>{
                  "Databasen " + databaseName + " er blevet erstattet af en anden fil, mens programmet havde den \xE5" "ben.\r"
                  "Databasen " + databaseName + " er i brug af et andet program " + holder + ".\rJeg l\xE6gger ikke min fil "
                  "tilbage over den, og intet mere kan gemmes her. Alt, hvad der var gemt i min fil, er gemt som " +
                  programPath(keptCopy) + ".",
                  "Jeg kan ikke gemme i " + databaseName + ": filen er i brug af et andet program " + holder +
                      ".\rPosten er ikke gemt."}));

    second.writeLine("go");
    ASSERT_TRUE(readUntil({&first, &second}, [&] { return !first.open() && !second.open(); }));
    EXPECT_EQ(first.exitCode(), 0) << ::testing::PrintToString(first.lines());
    EXPECT_EQ(second.exitCode(), 0) << ::testing::PrintToString(second.lines());
    EXPECT_FALSE(second.said("BOX ")) << ::testing::PrintToString(second.lines());
    EXPECT_EQ(first.linesStartingWith("BOX ").size(), 2u) << ::testing::PrintToString(first.lines());

    // Every save reported done is in the database or in the first writer's kept copy, once, and
    // nothing else is: the refused save is nowhere.
    std::vector<std::string> reported = first.linesStartingWith("SAVED ");
    const std::vector<std::string> secondSaves = second.linesStartingWith("SAVED ");
    reported.insert(reported.end(), secondSaves.begin(), secondSaves.end());
    const std::string bytes = readFile(database);
    const std::string kept = readFile(keptCopy);
    std::multiset<std::string> stored = storedSaves(bytes);
    const std::multiset<std::string> inKeptCopy = storedSaves(kept);
    EXPECT_EQ(inKeptCopy.size(), static_cast<std::size_t>(kPerRound));  // the first round, saved before the rename
    stored.insert(inKeptCopy.begin(), inKeptCopy.end());
    EXPECT_EQ(reported.size(), static_cast<std::size_t>(2 * kRounds * kPerRound));
    EXPECT_EQ(stored, std::multiset<std::string>(reported.begin(), reported.end()));
    EXPECT_EQ(fileProblems(bytes), "");
    EXPECT_EQ(fileProblems(kept), "");

    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(readFile(folder / ("12345678.vd" + std::to_string(k))), generations[k - 1]) << k;
    }
}

// A writer that dies with the file open lets it go: the next writer opens it at once.
TEST(TwoWriterProcesses, AWriterKilledWithTheFileOpenLetsItGo) {
    TempFolder folder;
    const std::filesystem::path database = folder / "12345678.vdb";
    const std::string databaseName = programPath(database);  // as the store names it
    writeFile(database, StoreFileBuilder(1).bytes());
    {
        WriterProcess killed(writerArguments(folder, "A", true));
        ASSERT_TRUE(readUntil({&killed}, [&] { return killed.said("HOLDING"); }));
        std::unique_ptr<BlockFile> file;
        EXPECT_EQ(posixFileSystem().open(databaseName, OpenMode::ReadWrite, file).ioStatus(), kFileInUseStatus);
    }  // SIGKILL
    std::unique_ptr<BlockFile> file;
    EXPECT_TRUE(posixFileSystem().open(databaseName, OpenMode::ReadWrite, file).ok());
}

}  // namespace
}  // namespace vurn::test
