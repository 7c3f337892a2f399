// The real program started as a process on the offscreen platform, as a build server or a
// script starts it. Without a screen its message boxes are lines on standard error, so a
// refused start is heard there and nobody has to answer a box.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/log_file.h"
#include "support/modal_answer.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

using test::TempFolder;
using test::waitUntil;

constexpr int kStartTimeoutMs = 20000;

// A copy of the program started in a folder, with settings of its own.
class ProgramCopy {
public:
    ProgramCopy(const TempFolder& folder, const TempFolder& configHome, const QString& program = VURN_PROGRAM) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(configHome.path().string()));
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        process_.start(program, {});
    }
    ~ProgramCopy() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    bool running() const { return process_.state() == QProcess::Running; }
    // The copy was started and has ended (a copy still starting has not).
    bool ended() const { return process_.state() == QProcess::NotRunning; }
    bool finish() { return process_.waitForFinished(kStartTimeoutMs); }
    int exitCode() const { return process_.exitCode(); }
    std::string errorOutput() { return process_.readAllStandardError().toStdString(); }
    // SIGKILL: the copy ends at once, without a word and without closing anything.
    void killHard() {
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
};

// True while a running copy holds the log of the folder.
bool logIsHeld(const std::filesystem::path& logPath) {
    LogFile probe;
    return !probe.open(test::programPath(logPath));
}

TEST(ProgramProcess, OneCopyPerFolderAndAKilledCopyDoesNotBlockTheNext) {
    TempFolder folder;
    TempFolder configHome;
    const std::filesystem::path logPath = folder / "VURN_cenA.log";

    ProgramCopy first(folder, configHome);
    ASSERT_TRUE(waitUntil([&] { return test::readFile(logPath).find("\r\n") != std::string::npos; }, kStartTimeoutMs));
    const std::string log = test::readFile(logPath);
    EXPECT_EQ(log.rfind("VURN_cenA - logfil ", 0), 0u);
    EXPECT_TRUE(first.running());

    ProgramCopy second(folder, configHome);
    ASSERT_TRUE(second.finish());
    EXPECT_NE(second.exitCode(), 0);
    const std::string refused = second.errorOutput();
    EXPECT_NE(refused.find("Advarsel: Programmet k\xC3\xB8rer allerede- eller logfilen " + logPath.string() +
                           " er skrivebeskyttet"),
              std::string::npos)
        << refused;
    EXPECT_NE(refused.find("Fejl: Programmet VURN kunne ikke startes"), std::string::npos) << refused;
    EXPECT_TRUE(first.running());
    // The refused copy left the first copy's log as it was (the first may have added lines since).
    EXPECT_EQ(test::readFile(logPath).rfind(log, 0), 0u);

    first.killHard();
    const auto killedCopysLogTime = std::filesystem::last_write_time(logPath);
    ProgramCopy third(folder, configHome);
    // The new copy writes its own log; only then may the test probe the lock (a probe taken
    // while the copy starts would be the "second copy" that the copy refuses).
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::last_write_time(logPath) != killedCopysLogTime; },
                          kStartTimeoutMs));
    EXPECT_TRUE(third.running());
    EXPECT_TRUE(logIsHeld(logPath));
    const std::string thirdErrors = third.errorOutput();
    EXPECT_EQ(thirdErrors.find("Advarsel"), std::string::npos) << thirdErrors;
}

TEST(ProgramProcess, AnEditionIsTheProgramUnderAnotherName) {
    TempFolder folder;
    TempFolder configHome;
    // VURN_reg is a link to the program beside it, with its own definition and help files there.
    ProgramCopy reg(folder, configHome, QStringLiteral(VURN_PROGRAM_FOLDER "/VURN_reg"));
    const std::filesystem::path logPath = folder / "VURN_reg.log";
    EXPECT_TRUE(waitUntil([&] { return test::readFile(logPath).rfind("VURN_reg - logfil ", 0) == 0; }, kStartTimeoutMs));
    EXPECT_TRUE(logIsHeld(logPath));
    EXPECT_TRUE(reg.running());
    EXPECT_FALSE(std::filesystem::exists(folder / "VURN_cenA.log"));
}

// Every edition installed beside the program starts on its own files: its log, its
// definition and help file, its parish list (a missing list stops the project setup with a
// warning before the project base is made) and its own project base.
TEST(ProgramProcess, EveryEditionStartsOnItsOwnFiles) {
    struct Case {
        const char* program;
        const char* projectBase;
    };
    const Case cases[] = {{"VURN_cenA", "cenA_Projekt.vdb"}, {"VURN_cenB", "cenB_Projekt.vdb"},
                          {"VURN_reg", "reg_Projekt.vdb"},   {"VURN_regA", "regA_Projekt.vdb"},
                          {"VURN_regB", "regB_Projekt.vdb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        TempFolder folder;
        TempFolder configHome;
        ProgramCopy copy(folder, configHome, QStringLiteral(VURN_PROGRAM_FOLDER "/") + QString::fromLatin1(c.program));
        const std::filesystem::path projectBase = folder / c.projectBase;
        EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(projectBase) || copy.ended(); }, kStartTimeoutMs));
        EXPECT_TRUE(copy.running());
        EXPECT_TRUE(std::filesystem::exists(projectBase));
        const std::string log = test::readFile(folder / (std::string(c.program) + ".log"));
        EXPECT_EQ(log.rfind(std::string(c.program) + " - logfil ", 0), 0u);
        copy.killHard();
        const std::string errors = copy.errorOutput();
        EXPECT_EQ(errors.find("Advarsel"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("Error"), std::string::npos) << errors;
    }
}

// The targets `make run` builds, as the Makefile names them ("RUN_TARGETS = VURN_cenA ...").
std::vector<std::string> makeRunTargets() {
    const std::string makefile = test::readFile(VURN_SOURCE_FOLDER "/Makefile");
    std::smatch line;
    if (!std::regex_search(makefile, line, std::regex(R"((?:^|\n)RUN_TARGETS\s*=\s*([^\n]*))"))) return {};
    std::istringstream words(line[1].str());
    std::vector<std::string> targets;
    for (std::string word; words >> word;) targets.push_back(word);
    return targets;
}

// What the build tool prints for a query of the build folder, one path (relative to the build
// folder) per line: for `-t targets all` every file the build makes ("path: rule"), for `-t graph
// <targets>` every file those targets are made from, through every target they depend on
// (`"0x55..." [label="bin/VURN_cenBdef.csv"]`).
std::set<std::string> buildToolPaths(const QStringList& query) {
    QProcess tool;
    tool.setWorkingDirectory(QStringLiteral(VURN_BUILD_FOLDER));
    tool.start(QStringLiteral(VURN_MAKE_PROGRAM), query);
    if (!tool.waitForFinished(kStartTimeoutMs) || tool.exitCode() != 0) return {};
    const std::regex graphNode(R"re(.*\[label="([^"]*)".*)re");
    std::set<std::string> paths;
    std::istringstream output(tool.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(output, line);) {
        std::smatch node;
        std::filesystem::path path(std::regex_match(line, node, graphNode) ? node[1].str() : line.substr(0, line.find(": ")));
        if (path.is_absolute()) path = path.lexically_relative(VURN_BUILD_FOLDER);
        paths.insert(path.generic_string());
    }
    return paths;
}

// `make run` builds its targets and nothing else, and the README then starts any edition: the
// files every edition reads beside the programs (definition, help, parish list) are either
// copied when the folder is configured or made by building those targets. A file the build
// makes outside them is missing after a `make run` in a fresh folder, and its edition stops.
TEST(ProgramProcess, MakeRunsTargetsMakeTheFilesOfEveryEdition) {
    if (std::string(VURN_GENERATOR) != "Ninja") GTEST_SKIP() << "the build folder is not a Ninja build";
    const std::vector<std::string> targets = makeRunTargets();
    ASSERT_FALSE(targets.empty());
    QStringList graphQuery{QStringLiteral("-t"), QStringLiteral("graph")};
    for (const std::string& target : targets) graphQuery << QString::fromStdString(target);
    const std::set<std::string> madeForRun = buildToolPaths(graphQuery);
    ASSERT_FALSE(madeForRun.empty());
    const std::set<std::string> madeByTheBuild =
        buildToolPaths({QStringLiteral("-t"), QStringLiteral("targets"), QStringLiteral("all")});
    const std::regex editionFile(R"(.*(def\.csv|hlp\.csv|_sogne\.csv))");
    int editionFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VURN_PROGRAM_FOLDER)) {
        const std::string name = entry.path().filename().string();
        if (!std::regex_match(name, editionFile)) continue;
        ++editionFiles;
        const std::string path = std::filesystem::path(entry.path()).lexically_relative(VURN_BUILD_FOLDER).generic_string();
        if (madeByTheBuild.count(path) > 0) {
            EXPECT_EQ(madeForRun.count(path), 1u) << path << " is not made by `make run`";
        }
    }
    // definition, help and parish list of each of the five editions
    EXPECT_GE(editionFiles, 15);
}

}  // namespace
}  // namespace vurn
