// Takes the screenshots of the README from the real VURN_cenA: the program is started in an
// empty folder with settings of its own, a transcriber's first day is walked with the keyboard
// and the mouse (user profile, two documented transcriptions, records on every census tab, the
// table view, a scan beside the form), and the main window (or the screen, for the scan) is
// saved as a PNG at each stop.
//
//   take_screenshots docs/screenshots      (on an X display: scripts/screenshots runs it under Xvfb)
//
// A step that fails ends the run with exit code 1 and a message that names the step and what
// the program showed then.
#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "driver/driven_program.h"
#include "support/scan_files.h"
#include "transcriber_steps.h"

namespace vurn::test {
namespace {

using driver::DrivenProgram;

// The main frame, which holds the start page, the project pages, the entry form and the table.
const QString kMainWindow = QStringLiteral("d101");

// The image strip's button on the frame, and the sample scan (in the program's folder) that the
// documentation's image folder and the person's image name.
constexpr int kShowScanButton = 1010;
constexpr int kStripRedrawMs = 400;
const QString kSampleScan = QStringLiteral("scans/data/ft1801/IMG0001.jpg");

const SourceDocumentation kRibe1845{"k1845", "CEN-1845-Personer", "Ribe", "FT-1845 Ribe 12", "AMB", ""};
const SourceDocumentation kRibe1801{"k1801", "CEN-1801", "Ribe", "FT-1801 Ribe 3", "AMB", ""};

const FieldTexts kHousehold{{4, "1845"}, {5, "Ribe, Storegade"}, {6, "1"}, {7, "12"}};
const std::vector<FieldTexts> kPersons1845{
    {{6, "Peder Nielsen"}, {8, "42"}, {9, "G"}, {10, "Husfader"}, {11, "Skomager"}, {12, "Her i sognet"}},
    {{6, "Karen Jensdatter"}, {8, "38"}, {9, "G"}, {10, "Hans kone"}, {12, "Farup sogn"}},
    {{6, "Niels Pedersen"}, {8, "12"}, {9, "U"}, {10, "Deres barn"}, {12, "Her i sognet"}},
};
const FieldTexts kLastPerson1845{
    {6, "Maren Pedersdatter"}, {8, "9"}, {9, "U"}, {10, "Deres barn"}, {12, "Her i sognet"}};
const FieldTexts kPerson1801{{2, "1801"}, {3, "Ribe, Storegade"}, {4, "12"}, {5, "34"},   {6, "Jens Hansen"},
                             {8, "56"},   {9, "G"},               {10, "Husbonde"}, {11, "Skomagermester"}};

// One stop of the road: its name for the failure message and what it does.
struct Step {
    QString name;
    std::function<bool()> run;
};

class ScreenshotRun {
public:
    ScreenshotRun(const QString& outputFolder, const QString& workFolder, const QString& settingsFolder)
        : output_(outputFolder),
          work_(workFolder),
          program_({.program = VURN_PROGRAM, .folder = workFolder, .configHome = settingsFolder, .platform = "xcb"}),
          steps_(program_) {}

    // Walks the road; false with why() naming the step that failed.
    bool walk() {
        const std::vector<Step> road{
            {"start the program", [&] { return started(); }},
            {"the start page", [&] { return steps_.waitForStartPage(); }},
            {"the user profile", [&] { return steps_.createUser("amb", "Anna Marie Berg Holm"); }},
            {"the documentation of k1845", [&] { return steps_.documentTranscription(kRibe1845); }},
            {"entry on CEN-1845", [&] { return steps_.openForEntry(kHouseholds); }},
            {"a household typed", [&] { return steps_.typeFields(kHouseholds, kHousehold); }},
            {"shot cen-1845.png", [&] { return shot("cen-1845.png"); }},
            {"the household's persons", [&] { return steps_.followLink("Personer", kPersons); }},
            {"three persons saved", [&] { return typePersons(); }},
            {"a fourth person typed", [&] { return steps_.typeFields(kPersons, kLastPerson1845); }},
            {"shot cen-1845-personer.png", [&] { return shot("cen-1845-personer.png"); }},
            {"the fourth person saved", [&] { return steps_.typeRecord(kPersons, {}); }},
            {"the empty new person dropped", [&] { return steps_.leaveNewRecord(); }},
            {"the table view", [&] { return steps_.openTableView(); }},
            {"shot table-view.png", [&] { return shot("table-view.png"); }},
            {"back from the table view", [&] { return steps_.closeTableView(); }},

            {"back to the start page", [&] { return steps_.backToStartPage(); }},
            {"a new documentation record", [&] { return steps_.startNewDocumentation(); }},
            {"the documentation of k1801", [&] { return steps_.fillDocumentation(kRibe1801); }},
            {"its image folder", [&] { return steps_.pickScan("AO-mappe", sampleScan()); }},
            {"shot documentation.png", [&] { return shot("documentation.png"); }},
            {"the documentation of k1801 saved", [&] { return steps_.saveDocumentation(); }},
            {"shot start-page.png", [&] { return shot("start-page.png"); }},
            {"entry on CEN-1801", [&] { return steps_.openForEntry(kCensus1801); }},
            {"a person typed on CEN-1801", [&] { return steps_.typeFields(kCensus1801, kPerson1801); }},
            {"shot cen-1801.png", [&] { return shot("cen-1801.png"); }},
            {"the person's scan", [&] { return steps_.pickScan("AO", sampleScan()); }},
            {"the scan shown", [&] { return pressShowButton("Skjul &AO"); }},
            {"the scan at half size, scrolled to the writing", [&] { return viewTheWriting(); }},
            {"shot image-strip.png", [&] { return shot("image-strip.png", {}); }},
            {"the scan hidden", [&] { return pressShowButton("Vis &AO"); }},
            {"the person saved", [&] { return steps_.typeRecord(kCensus1801, {}); }},
            {"the empty new person dropped", [&] { return steps_.leaveNewRecord(); }},
            {"back to the start page", [&] { return steps_.backToStartPage(); }},
            {"the end of the program", [&] { return steps_.exitProgram(); }},
        };
        for (const Step& step : road) {
            why_.clear();
            if (step.run()) continue;
            if (why_.isEmpty()) why_ = steps_.why();
            why_ = "step \"" + step.name + "\" failed: " + why_;
            return false;
        }
        return true;
    }

    QString why() const { return why_; }

private:
    bool started() {
        if (program_.start()) return true;
        why_ = program_.lastError();
        return false;
    }

    bool typePersons() {
        for (const FieldTexts& person : kPersons1845) {
            if (!steps_.typeRecord(kPersons, person)) return false;
        }
        return true;
    }

    // "Vis &AO" (or "Skjul &AO"): the strip with the record's scan over the lower part of the
    // screen, or hidden again.
    // Ctrl+Shift+Z twice (100 % to 50 %), Ctrl+Down eight times (200 pixels down, 25 a key).
    bool viewTheWriting() {
        for (const QString& keys : {"Ctrl+Shift+Z", "Ctrl+Shift+Z", "Ctrl+Down", "Ctrl+Down", "Ctrl+Down", "Ctrl+Down",
                                    "Ctrl+Down", "Ctrl+Down", "Ctrl+Down", "Ctrl+Down"}) {
            if (!steps_.pressKey(keys)) return false;
        }
        if (!program_.waitFor([&] { return program_.text("c1030", "d232") == "50%"; })) {
            why_ = "the strip's zoom does not read 50%";
            return false;
        }
        QThread::msleep(kStripRedrawMs);  // the strip copies its picture to the screen 100 ms later
        return true;
    }
    QString sampleScan() const { return work_.filePath(kSampleScan); }
    bool pressShowButton(const QString& captionAfter) {
        if (!steps_.clickFrameButton(kShowScanButton)) return false;
        if (program_.waitFor([&] { return program_.text(QStringLiteral("c%1").arg(kShowScanButton), kMainWindow) == captionAfter; })) {
            return true;
        }
        why_ = "the strip's button does not read " + captionAfter;
        return false;
    }

    // The main window as the transcriber sees it (or, without a window, the whole screen), saved
    // as output/file.
    bool shot(const QString& file, const QString& window = kMainWindow) {
        const QString path = output_.filePath(file);
        QJsonObject command{{"do", "shot"}, {"file", path}};
        if (!window.isEmpty()) command.insert("window", window);
        const QJsonObject answer = program_.ask(command);
        if (answer.value("ok").toBool()) return true;
        why_ = answer.value("error").toString();
        return false;
    }

    QDir output_;
    QDir work_;
    DrivenProgram program_;
    TranscriberSteps steps_;
    QString why_;
};

}  // namespace
}  // namespace vurn::test

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: take_screenshots <output folder>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "take_screenshots: no X display (DISPLAY is not set); scripts/screenshots runs it under Xvfb\n");
        return 1;
    }
    const QString outputFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(outputFolder)) {
        std::fprintf(stderr, "take_screenshots: cannot make the folder %s\n", qPrintable(outputFolder));
        return 1;
    }
    const QTemporaryDir workFolder(QDir::tempPath() + "/VURN-XXXXXX");
    const QTemporaryDir settingsFolder;
    if (!workFolder.isValid() || !settingsFolder.isValid()) {
        std::fprintf(stderr, "take_screenshots: cannot make a temporary folder\n");
        return 1;
    }
    const std::filesystem::path scans = std::filesystem::path(workFolder.path().toStdString()) / "scans/data/ft1801";
    std::filesystem::create_directories(scans);
    vurn::test::writeSamplePage(scans / "IMG0001.jpg", 1400, 1900, 1);
    vurn::test::ScreenshotRun run(outputFolder, workFolder.path(), settingsFolder.path());
    if (!run.walk()) {
        std::fprintf(stderr, "take_screenshots: %s\n", qPrintable(run.why()));
        return 1;
    }
    std::printf("take_screenshots: the screenshots are in %s\n", qPrintable(outputFolder));
    return 0;
}
