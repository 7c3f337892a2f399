// Every button of both programs pressed as a person presses it, each in a state where it can be
// pressed: the real VURN_cenA and VURNlens are started as processes on prepared files, brought to
// each of their pages, and every button shown and enabled there is clicked, on a fresh copy of
// the files each time. Whatever the click opens is walked the same way: the buttons of a dialog
// it opens, and every answer of a message box it asks. No button may answer that its command is
// not there ("... er endnu ikke tilgængelig i denne version", "... er endnu ikke programmeret").
// Each button (by its dialog and control) is pressed once, on the first page that shows it; a
// road is at most four presses long; file and print dialogs are closed, not walked.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QThread>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "dialogs/d142.h"
#include "driver/driven_program.h"
#include "store/store_fixture.h"
#include "support/scan_files.h"
#include "support/temp_folder.h"
#include "transcriber_steps.h"

namespace vurn::test {
namespace {

using driver::DrivenProgram;

// One press: a control by its object name, or a message box's button by its text.
struct Press {
    QString control;
    QString text;
};

// A road: the page the walk starts from, and the presses made there in order.
struct Road {
    QString page;
    std::vector<Press> presses;
};

QString describe(const Road& road) {
    QString text = road.page;
    for (const Press& p : road.presses) text += " > \"" + p.text + "\"" + (p.control.isEmpty() ? QString() : " (" + p.control + ")");
    return text;
}

bool isStandIn(const QString& text) {
    return text.contains(QStringLiteral("er endnu ikke tilg\u00e6ngelig i denne version")) ||
           text.contains(QStringLiteral("er endnu ikke programmeret"));
}

// A program started on fresh copies of the prepared files and brought to one of its pages.
struct Page {
    QString name;
    std::function<std::unique_ptr<DrivenProgram>(QString& why)> open;
};

// The walk over the pages of one program; what every road made the program say is kept.
class ButtonWalk {
public:
    explicit ButtonWalk(std::vector<Page> pages) : pages_(std::move(pages)) {}

    void walk() {
        for (const Page& page : pages_) roads_.push_back({page.name, {}});
        while (!roads_.empty()) {
            const Road road = roads_.front();
            roads_.pop_front();
            follow(road);
        }
    }

    // The stand-in texts and the roads that showed them; the roads that could not be followed.
    std::vector<QString> standIns;
    std::vector<QString> lost;
    int pressed = 0;

private:
    static constexpr int kMostPresses = 4;
    static constexpr int kSettleMs = 60;

    const Page& pageNamed(const QString& name) const {
        for (const Page& page : pages_) {
            if (page.name == name) return page;
        }
        return pages_.front();
    }

    // The window in front, once it stays the same for a moment (a click may open a window from
    // the loop a moment later).
    static QJsonObject settledState(DrivenProgram& program) {
        QJsonObject before = program.state();
        for (int k = 0; k < 20; ++k) {
            QThread::msleep(kSettleMs);
            QJsonObject now = program.state();
            now.remove("focus");
            before.remove("focus");
            if (now == before) return now;
            before = now;
        }
        return before;
    }

    // A window's buttons not met before become roads of their own.
    void discover(const Road& road, DrivenProgram& program, const QString& windowKey) {
        if (static_cast<int>(road.presses.size()) >= kMostPresses) return;
        const QJsonObject answer = program.ask({{"do", "buttons"}});
        for (const QJsonValue& value : answer["buttons"].toArray()) {
            const QJsonObject button = value.toObject();
            const QString control = button["control"].toString();
            const QString key = (control.isEmpty() ? windowKey + "/" + button["text"].toString()
                                                   : button["dialog"].toString() + "/" + control);
            if (!seen_.insert(key).second) continue;
            Road next = road;
            next.presses.push_back({control, button["text"].toString()});
            roads_.push_back(next);
        }
    }

    void follow(const Road& road) {
        QString why;
        std::unique_ptr<DrivenProgram> program = pageNamed(road.page).open(why);
        if (program == nullptr) {
            lost.push_back(describe(road) + ": " + why);
            return;
        }
        const QJsonObject start = settledState(*program);
        const QString home = start["front"].toObject()["name"].toString();
        const bool homeIsModal = !start["modal"].toObject().isEmpty();
        if (road.presses.empty()) {
            discover(road, *program, home);
            return;
        }
        for (std::size_t k = 0; k < road.presses.size(); ++k) {
            const Press& press = road.presses[k];
            if (k > 0) waitUntilPressable(*program, press);
            const bool done = press.control.isEmpty() ? program->clickButton(press.text) : program->click(press.control);
            if (!done) {
                lost.push_back(describe(road) + ": " + program->lastError());
                return;
            }
        }
        ++pressed;
        settleAfter(road, *program, home, homeIsModal);
    }

    // A press deeper in the road waits for its button to come up in front (the dialog or box the
    // press before it opens); when it never comes, the press fails and the road is told as lost.
    static void waitUntilPressable(DrivenProgram& program, const Press& press) {
        program.waitFor(
            [&] {
                for (const QJsonValue& value : program.ask({{"do", "buttons"}})["buttons"].toArray()) {
                    const QJsonObject button = value.toObject();
                    if (press.control.isEmpty() ? button["text"].toString() == press.text
                                                : button["control"].toString() == press.control) {
                        return true;
                    }
                }
                return false;
            },
            5000);
    }

    // What the last press brought: each box is read and its answers become roads; each window
    // it opened has its buttons walked; then Escape until the page is back (or the program
    // ended, as "Afslut programmet" ends it, or the page was a dialog the press closed).
    void settleAfter(const Road& road, DrivenProgram& program, const QString& home, bool homeIsModal) {
        for (int round = 0; round < 12; ++round) {
            if (program.finished(0)) return;
            const QJsonObject state = settledState(program);
            const QJsonObject modal = state["modal"].toObject();
            const QJsonObject front = state["front"].toObject();
            if (modal["class"].toString() == QLatin1String("QMessageBox")) {
                const QString text = modal["text"].toString();
                if (isStandIn(text)) standIns.push_back(describe(road) + ": " + text);
                if (round == 0) discover(road, program, "box:" + text.left(60));
            } else if (homeIsModal && modal.isEmpty()) {
                return;
            } else if (front["name"].toString() == home && (homeIsModal || modal.isEmpty())) {
                // a page the press brought up inside the window (the column chooser beside the
                // table, the record commands of another mode) has its new buttons walked too
                discover(road, program, home);
                return;
            } else if (round == 0 && !front["class"].toString().contains(QLatin1String("FileDialog")) &&
                       !front["class"].toString().contains(QLatin1String("PrintDialog"))) {
                discover(road, program, front["name"].toString());
            }
            if (!program.key("Escape")) return;
        }
        lost.push_back(describe(road) + ": Escape did not lead back to " + home);
    }

    std::vector<Page> pages_;
    std::deque<Road> roads_;
    std::set<QString> seen_;
};

// Copies of the prepared folder and settings for one start, removed with the program.
class PreparedCopy {
public:
    PreparedCopy(const std::filesystem::path& folder, const std::filesystem::path& settings) {
        std::filesystem::copy(folder, folder_.path(), std::filesystem::copy_options::recursive);
        std::filesystem::copy(settings, settings_.path(), std::filesystem::copy_options::recursive);
    }
    QString folder() const { return QString::fromStdString(folder_.path().string()); }
    QString settings() const { return QString::fromStdString(settings_.path().string()); }

private:
    TempFolder folder_, settings_;
};

// A program that keeps the copies it runs on for as long as it runs: deleted (through its
// DrivenProgram pointer too), it ends the program first and then removes the copies.
class ProgramOnCopy : public DrivenProgram {
public:
    ProgramOnCopy(std::unique_ptr<PreparedCopy> copy, const QString& program, const QStringList& arguments)
        : DrivenProgram({.program = program, .arguments = arguments, .folder = copy->folder(), .configHome = copy->settings()}),
          copy_(std::move(copy)) {}
    ~ProgramOnCopy() override { end(); }

private:
    std::unique_ptr<PreparedCopy> copy_;
};

constexpr int kTranscriberField = 13;  // "Indtaster" of the documentation
const SourceDocumentation kRibe1845{"k1845", "CEN-1845-Personer", "Ribe", "FT-1845 Ribe 12", "AMB", ""};

class EveryButton : public ::testing::Test {
protected:
    // The census edition's files after a transcriber's first day: a user, a documented
    // transcription with its scans' folder, a household on its scan and two persons.
    void prepareEntryFiles() {
        const std::filesystem::path scans = folder_.path() / "scans" / "data" / "ft1845";
        std::filesystem::create_directories(scans);
        writeSamplePage(scans / "IMG0001.jpg", 1400, 1900, 1);
        writeSamplePage(scans / "IMG0002.jpg", 1400, 1900, 2);
        const QString scan = QString::fromStdString((scans / "IMG0001.jpg").string());
        DrivenProgram program({.program = VURN_PROGRAM, .arguments = {},
                               .folder = QString::fromStdString(folder_.path().string()),
                               .configHome = QString::fromStdString(settings_.path().string())});
        ASSERT_TRUE(program.start()) << program.lastError().toStdString();
        TranscriberSteps steps(program);
        ASSERT_TRUE(steps.waitForStartPage()) << steps.why().toStdString();
        ASSERT_TRUE(steps.createUser("amb", "Anna Marie Berg Holm")) << steps.why().toStdString();
        ASSERT_TRUE(steps.openDocumentationPage() && steps.fillDocumentation(kRibe1845) &&
                    steps.pickScan("AO-mappe", scan) && steps.saveDocumentation())
            << steps.why().toStdString();
        ASSERT_TRUE(steps.openForEntry(kHouseholds)) << steps.why().toStdString();
        ASSERT_TRUE(steps.typeFields(kHouseholds, {{4, "1845"}, {5, "Ribe"}, {6, "1"}}) && steps.pickScan("AO", scan) &&
                    steps.typeRecord(kHouseholds, {}) && steps.leaveNewRecord())
            << steps.why().toStdString();
        ASSERT_TRUE(steps.followLink("Personer", kPersons)) << steps.why().toStdString();
        ASSERT_TRUE(steps.typeRecord(kPersons, {{6, "Lauritz Nielsen"}, {7, "M"}, {8, "45"}}) &&
                    steps.typeRecord(kPersons, {{6, "Gertrud Hansdatter"}, {7, "K"}, {8, "40"}}) && steps.leaveNewRecord())
            << steps.why().toStdString();
        ASSERT_TRUE(steps.backToStartPage() && steps.exitProgram()) << steps.why().toStdString();
        // a file of persons from another program, for the import panel
        writeFile(folder_.path() / "personer.csv", "Navn;Alder;F\xF8" "dested\r\nHans Jensen;40;Ribe\r\nMaren Hansdatter;38;\"Farup, sogn\"\r\n");
    }

    // VURN_cenA on a fresh copy, brought to a page by `reach` from its start page.
    Page entryPage(const QString& name, std::function<bool(TranscriberSteps&)> reach) {
        return {name, [this, reach](QString& why) -> std::unique_ptr<DrivenProgram> {
                    auto program = std::make_unique<ProgramOnCopy>(
                        std::make_unique<PreparedCopy>(folder_.path(), settings_.path()), VURN_PROGRAM, QStringList{});
                    if (!program->start()) {
                        why = program->lastError();
                        return nullptr;
                    }
                    TranscriberSteps steps(*program);
                    if (!steps.waitForStartPage() || !reach(steps)) {
                        why = steps.why();
                        return nullptr;
                    }
                    return program;
                }};
    }

    // VURNlens on a fresh copy of a database file, listed; with a block number, that block shown
    // (typed into the record number, and Enter).
    Page lensPage(const QString& name, const std::string& bytes, int block = 0) {
        return {name, [this, bytes, block](QString& why) -> std::unique_ptr<DrivenProgram> {
                    auto copy = std::make_unique<PreparedCopy>(folder_.path(), settings_.path());
                    const std::string database = (std::filesystem::path(copy->folder().toStdString()) / "12345678.vdb").string();
                    writeFile(database, bytes);
                    auto program = std::make_unique<ProgramOnCopy>(std::move(copy), VURNLENS_PROGRAM,
                                                                   QStringList{QString::fromStdString(database)});
                    if (!program->start() || !program->waitForWindow("d301") ||
                        !program->waitFor([&] { return !program->read("c1007")["items"].toArray().isEmpty(); })) {
                        why = program->lastError() + program->output();
                        return nullptr;
                    }
                    if (block > 0 && (!program->click("c1016") || !program->key("Ctrl+A") ||
                                      !program->type(QString::number(block) + "\n") ||
                                      !program->waitFor([&] { return !program->text("c1010").isEmpty(); }))) {
                        why = "block " + QString::number(block) + " was not shown: " + program->lastError();
                        return nullptr;
                    }
                    return program;
                }};
    }

    void expectNoStandIns(ButtonWalk& walk) {
        walk.walk();
        std::printf("%d buttons pressed\n", walk.pressed);
        for (const QString& road : walk.standIns) ADD_FAILURE() << road.toStdString();
        for (const QString& road : walk.lost) ADD_FAILURE() << "not followed: " << road.toStdString();
    }

    TempFolder folder_, settings_;
};

TEST_F(EveryButton, OfTheEntryProgramAnswersWithWhatItDoes) {
    ASSERT_NO_FATAL_FAILURE(prepareEntryFiles());
    ButtonWalk walk({
        entryPage("start page", [](TranscriberSteps&) { return true; }),
        entryPage("households", [](TranscriberSteps& s) { return s.openForEntry(kHouseholds) && s.goToRecord("1"); }),
        entryPage("persons", [](TranscriberSteps& s) { return s.openForEntry(kPersons) && s.goToRecord("1"); }),
        entryPage("table view", [](TranscriberSteps& s) { return s.openForEntry(kPersons) && s.openTableView(); }),
        entryPage("proof-reading", [](TranscriberSteps& s) { return s.openForEntry(kPersons, true) && s.goToRecord("2"); }),
        entryPage("documentation page", [](TranscriberSteps& s) { return s.openDocumentationPage(); }),
        entryPage("user page", [](TranscriberSteps& s) { return s.clickFrameButton(dlg142::Brugerdata); }),
        entryPage("import panel", [this](TranscriberSteps& s) {
            return s.startForeignImport(QString::fromStdString((folder_.path() / "personer.csv").string()));
        }),
        // F8 in the emptied "Indtaster" of a new documentation: the list of users
        entryPage("user list", [](TranscriberSteps& s) {
            return s.startNewDocumentation() && s.typeFields(kDocGroup, {{kTranscriberField, ""}}) && s.pressKey("Delete") &&
                   s.pressKey("F8");
        }),
    });
    expectNoStandIns(walk);
}

TEST_F(EveryButton, OfTheInspectionToolAnswersWithWhatItDoes) {
    StoreFileBuilder file(2);
    file.list(1, {4, 5}, {postText({"Hansen", "Jens"}), postText({"Ane"})});
    StoreFileBuilder damaged = file;
    damaged.header().word(6) = 1;
    ButtonWalk walk({lensPage("a listed file", file.bytes()), lensPage("a post shown", file.bytes(), 4),
                     lensPage("a file with a damaged header", damaged.bytes())});
    expectNoStandIns(walk);
}

}  // namespace
}  // namespace vurn::test
