// Takes the screenshots of the README from the real VURN_cenA: the program is started in an
// empty folder with settings of its own, a transcriber's first day is walked with the keyboard
// and the mouse (user profile, two documented transcriptions, records on every census tab, the
// F8 pick list, the table view and its column chooser, the first page of the persons' table as
// printed, the export menu, the user list, the start page in the normal and the large font, a
// scan in the strip beside the form, the import panel's preview of a list from another program,
// and again at the next start), and the window in front (or
// the windows on the screen, for the scan) is saved as a PNG at each stop; last, VURNlens lists
// the transcription's file.
//
//   take_screenshots docs/screenshots      (on an X display: scripts/screenshots runs it under Xvfb)
//
// A step that fails ends the run with exit code 1 and a message that names the step and what
// the program showed then.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "driver/driven_program.h"
#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "dialogs/d160.h"
#include "dialogs/d186.h"
#include "dialogs/d196.h"
#include "support/scan_files.h"
#include "transcriber_steps.h"

namespace vurn::test {
namespace {

using driver::DrivenProgram;

// The main frame, which holds the start page, the project pages, the entry form and the table.
const QString kMainWindow = QStringLiteral("d101");
const QString kTableWindow = QStringLiteral("d139");
const QString kChooser = QStringLiteral("d140");
const QString kChooserList = QStringLiteral("c1127");
const QString kPickList = QStringLiteral("c1088");
const QString kUserList = QStringLiteral("d223");
const QString kFontSizeButton = QStringLiteral("c4");
const QString kFontSizeDialog = QStringLiteral("d197");
const QString kNormalFont = QStringLiteral("c1221");
const QString kLargeFont = QStringLiteral("c1223");
constexpr int kPosition = 10;     // "Stilling i familien" of a person of 1845, remembered
constexpr int kTranscriber = 13;  // "Indtaster" of the documentation
constexpr unsigned long kRelayoutWaitMs = 1500;  // the relayout runs a second after a change

// The image strip's button on the frame, and the sample scan (in the program's folder) that the
// documentation's image folder and the person's image name.
constexpr unsigned long kStripRedrawMs = 400;  // the strip copies its picture to the screen 100 ms after a change
const QString kStripWindow = QStringLiteral("d232");
const QString kSampleScan = QStringLiteral("scans/data/ft1801/IMG0001.jpg");
const QString kExportMenu = QStringLiteral("d196");
const QString kLensWindow = QStringLiteral("d301");
const QString kLensListing = QStringLiteral("c1007");

const SourceDocumentation kRibe1845{"k1845", "CEN-1845-Personer", "Ribe", "FT-1845 Ribe 12", "AMB", ""};
const SourceDocumentation kRibe1801{"k1801", "CEN-1801", "Ribe", "FT-1801 Ribe 3", "AMB", ""};
const SourceDocumentation kRibe1850{"K1850", "CEN-1801", "Ribe", "FT-1850 Ribe 3", "AMB", ""};

// A short list of persons from another program (semicolons, cp1252, a quoted value), for the
// import panel.
const char kForeignList[] =
    "Husstand;Navn;K\xF8n;Alder;Stilling i familien;Erhverv;F\xF8" "dested\r\n"
    "1;S\xF8ren Kj\xE6r;M;48;Husfader;\"B\xF8" "dker; Fisker\";Ribe\r\n"
    "1;Ane Pedersdatter;K;41;Hustru;;Farup\r\n"
    "1;J\xF8rgen S\xF8rensen;M;12;Barn;;Ribe\r\n"
    "2;Mette M\xF8ller;K;67;Husmoder;Skr\xE6" "dderske;\xC6r\xF8\r\n";
const QString kForeignFile = QStringLiteral("K1850_ribe.csv");
const QString kImportPanel = QStringLiteral("d160");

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
        : output_(outputFolder), workFolder_(workFolder), settingsFolder_(settingsFolder) {}

    // Walks the road; false with why() naming the step that failed.
    bool walk() {
        const std::vector<Step> road{
            {"start the program", [&] { return started(); }},
            {"the start page", [&] { return steps_->waitForStartPage(); }},
            {"the user profile", [&] { return steps_->createUser("amb", "Anna Marie Berg Holm"); }},
            {"the documentation of k1845", [&] { return steps_->documentTranscription(kRibe1845); }},
            {"entry on CEN-1845", [&] { return steps_->openForEntry(kHouseholds); }},
            {"a household typed", [&] { return steps_->typeFields(kHouseholds, kHousehold); }},
            {"shot cen-1845.png", [&] { return shot("cen-1845.png"); }},
            {"the household's persons", [&] { return steps_->followLink("Personer", kPersons); }},
            {"three persons saved", [&] { return typePersons(); }},
            {"a fourth person typed", [&] { return steps_->typeFields(kPersons, kLastPerson1845); }},
            {"shot cen-1845-personer.png", [&] { return shot("cen-1845-personer.png"); }},
            {"the fourth person saved", [&] { return steps_->typeRecord(kPersons, {}); }},
            {"the pick list of Stilling i familien", [&] { return openPickList(kPersons, kPosition); }},
            {"shot pick-list.png", [&] { return shot("pick-list.png"); }},
            {"the pick list closed", [&] { return steps_->pressKey("Escape"); }},
            {"the empty new person dropped", [&] { return steps_->leaveNewRecord(); }},
            {"the table view", [&] { return steps_->openTableView(); }},
            {"shot table-view.png", [&] { return shot("table-view.png"); }},
            {"the column chooser", [&] { return openColumnChooser(); }},
            {"shot column-chooser.png", [&] { return shot("column-chooser.png"); }},
            {"the column chooser closed", [&] { return closeColumnChooser(); }},
            {"the persons' table printed", [&] { return steps_->printTable(printedTable()); }},
            {"shot print-page.png", [&] { return firstPrintedPage("print-page.png"); }},
            {"back from the table view", [&] { return steps_->closeTableView(); }},
            {"back to the start page", [&] { return steps_->backToStartPage(); }},
            {"the export menu", [&] { return openExportMenu(); }},
            {"shot export.png", [&] { return shot("export.png", kExportMenu); }},
            {"the export menu closed", [&] { return closeExportMenu(); }},
            {"a new documentation record", [&] { return steps_->startNewDocumentation(); }},
            {"the documentation of k1801", [&] { return steps_->fillDocumentation(kRibe1801); }},
            {"its image folder", [&] { return steps_->pickScan("AO-mappe", sampleScan()); }},
            {"shot documentation.png", [&] { return shot("documentation.png"); }},
            {"the user list of Indtaster", [&] { return openUserList(); }},
            {"shot user-list.png", [&] { return shot("user-list.png", kUserList); }},
            {"the user chosen", [&] { return chooseTheOnlyUser(); }},
            {"the documentation of k1801 saved", [&] { return steps_->saveDocumentation(); }},
            {"shot start-page.png", [&] { return shot("start-page.png"); }},
            {"the large font", [&] { return chooseFontSize(kLargeFont); }},
            {"shot start-page-large.png", [&] { return shot("start-page-large.png"); }},
            {"the normal font again", [&] { return chooseFontSize(kNormalFont); }},
            {"entry on CEN-1801", [&] { return steps_->openForEntry(kCensus1801); }},
            {"a person typed on CEN-1801", [&] { return steps_->typeFields(kCensus1801, kPerson1801); }},
            {"shot cen-1801.png", [&] { return shot("cen-1801.png"); }},
            {"the person's scan", [&] { return steps_->pickScan("AO", sampleScan()); }},
            {"the scan shown", [&] { return pressShowButton("Skjul &AO"); }},
            {"the scan scrolled to the writing", [&] { return viewTheWriting(); }},
            {"shot image-strip.png", [&] { return shot("image-strip.png", {}); }},
            {"the scan hidden", [&] { return pressShowButton("Vis &AO"); }},
            {"the person saved", [&] { return steps_->typeRecord(kCensus1801, {}); }},
            {"the empty new person dropped", [&] { return steps_->leaveNewRecord(); }},
            {"back to the start page", [&] { return steps_->backToStartPage(); }},
            {"the import panel with a foreign list", [&] { return steps_->startForeignImport(foreignList()); }},
            {"the import's documentation", [&] { return documentForeignList(); }},
            {"the import's fields", [&] { return toTheImportFields(); }},
            {"a column mapped and a rule set", [&] { return mapAndRule(); }},
            {"shot import-panel.png", [&] { return shot("import-panel.png"); }},
            {"the import left", [&] { return leaveImport(); }},
            {"the end of the program", [&] { return steps_->exitProgram(); }},
            {"the program started again", [&] { return started(); }},
            {"the start page with the last transcription", [&] { return steps_->waitForStartPage(); }},
            {"shot start-page-again.png", [&] { return shot("start-page-again.png"); }},
            {"the end of the second start", [&] { return steps_->exitProgram(); }},
            {"VURNlens on K1845.vdb", [&] { return lensStarted("K1845.vdb"); }},
            {"shot lens-listing.png", [&] { return shot("lens-listing.png", kLensWindow); }},
            {"the end of VURNlens", [&] { return lensEnded(); }},
        };
        for (const Step& step : road) {
            why_.clear();
            if (step.run()) continue;
            if (why_.isEmpty()) why_ = steps_->why();
            why_ = "step \"" + step.name + "\" failed: " + why_;
            return false;
        }
        return true;
    }

    QString why() const { return why_; }

private:
    // A new copy of the program in the same folder with the same settings, as the next day.
    bool started() { return started(VURN_PROGRAM, {}); }
    bool started(const QString& executable, const QStringList& arguments) {
        steps_.reset();
        program_ = std::make_unique<DrivenProgram>(driver::DrivenProgramSetup{
            .program = executable, .arguments = arguments, .folder = workFolder_, .configHome = settingsFolder_,
            .platform = "xcb"});
        steps_ = std::make_unique<TranscriberSteps>(*program_);
        if (program_->start()) return true;
        why_ = program_->lastError();
        return false;
    }

    bool typePersons() {
        for (const FieldTexts& person : kPersons1845) {
            if (!steps_->typeRecord(kPersons, person)) return false;
        }
        return true;
    }

    // F8 in an emptied field with a remember list.
    bool openPickList(int group, int field) {
        if (!steps_->typeFields(group, {{field, ""}}) || !steps_->pressKey("F8")) return false;
        if (program_->waitFor([&] { return program_->read(kPickList).value("ok").toBool(); })) return true;
        why_ = "the pick list did not open";
        return false;
    }

    bool openColumnChooser() {
        const QJsonObject answer = program_->ask({{"do", "click"}, {"control", "c3"}, {"window", kTableWindow}});
        if (!answer.value("ok").toBool()) {
            why_ = answer.value("error").toString();
            return false;
        }
        if (program_->waitFor([&] { return program_->read(kChooserList).value("ok").toBool(); })) return true;
        why_ = "the column chooser did not open";
        return false;
    }

    // "Kassér": the chooser goes, the table keeps its columns.
    bool closeColumnChooser() {
        const QJsonObject answer = program_->ask({{"do", "click"}, {"control", "c2"}, {"window", kChooser}});
        if (answer.value("ok").toBool() &&
            program_->waitFor([&] { return !program_->read(kChooserList).value("ok").toBool(); })) {
            return true;
        }
        why_ = "the column chooser did not close: " + answer.value("error").toString();
        return false;
    }

    // F8 in the emptied "Indtaster" of the documentation page.
    bool openUserList() {
        if (!program_->click(fieldControl(kDocGroup, kTranscriber)) || !program_->key("Home") ||
            !program_->key("Shift+End") || !program_->key("Delete") || !program_->key("F8")) {
            why_ = "F8 in Indtaster: " + program_->lastError();
            return false;
        }
        if (program_->waitForWindow(kUserList)) return true;
        why_ = "the user list did not open";
        return false;
    }

    // Enter on the user list takes its only line.
    bool chooseTheOnlyUser() {
        if (!program_->key("Return") ||
            !program_->waitFor([&] { return program_->text(fieldControl(kDocGroup, kTranscriber)) == "AMB"; })) {
            why_ = "the user was not taken from the list";
            return false;
        }
        return true;
    }

    // "Fontstørrelse" on the start page: the size's button focused with a click and checked with
    // Space, then OK; the relayout follows a second later.
    bool chooseFontSize(const QString& sizeButton) {
        if (!program_->click(kFontSizeButton) || !program_->waitForWindow(kFontSizeDialog) ||
            !program_->click(sizeButton) || !program_->key("Space") ||
            !program_->waitFor([&] { return program_->read(sizeButton).value("checked").toBool(); }) ||
            !program_->click("c1")) {
            why_ = "the font size was not chosen: " + program_->lastError() + " " +
                   QJsonDocument(program_->read(sizeButton)).toJson(QJsonDocument::Compact);
            return false;
        }
        QThread::msleep(kRelayoutWaitMs);
        return program_->waitForWindow(kMainWindow);
    }

    QString sampleScan() const { return QDir(workFolder_).filePath(kSampleScan); }
    QString printedTable() const { return QDir(workFolder_).filePath(QStringLiteral("personer.pdf")); }

    // The first page of the printed table, as a page of paper shows it.
    bool firstPrintedPage(const QString& file) {
        const QString stem = QDir(workFolder_).filePath(QStringLiteral("page"));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"), {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", printedTable(), stem});
        if (!render.waitForFinished(30000) || render.exitCode() != 0) {
            why_ = "pdftoppm did not render " + printedTable() + ": " + QString::fromLocal8Bit(render.readAllStandardError());
            return false;
        }
        QFile::remove(output_.filePath(file));
        if (QFile::rename(stem + ".png", output_.filePath(file))) return true;
        why_ = "cannot write " + output_.filePath(file);
        return false;
    }

    // "Eksport" on the start page: the export menu; "Afbryd" closes it.
    bool openExportMenu() {
        if (program_->click(QStringLiteral("c%1").arg(dlg142::Eksport)) && program_->waitForWindow(kExportMenu)) return true;
        why_ = "the export menu did not open: " + program_->lastError();
        return false;
    }
    bool closeExportMenu() {
        if (program_->click(QStringLiteral("c%1").arg(dlg196::Afbryd)) && program_->waitForWindow(kMainWindow)) return true;
        why_ = "the export menu did not close: " + program_->lastError();
        return false;
    }

    // VURNlens started on a file of the work folder, its listing made.
    bool lensStarted(const QString& file) {
        if (!started(VURNLENS_PROGRAM, {QDir(workFolder_).filePath(file)})) return false;
        if (program_->waitForWindow(kLensWindow) &&
            program_->waitFor([&] { return !program_->read(kLensListing).value("items").toArray().isEmpty(); })) {
            QThread::msleep(kRelayoutWaitMs);
            return true;
        }
        why_ = "VURNlens did not list " + file + ": " + program_->output();
        return false;
    }
    bool lensEnded() {
        if (program_->key("Escape") && program_->finished()) return true;
        why_ = "VURNlens did not end";
        return false;
    }

    // The foreign list written into the work folder, its path for the file dialog.
    QString foreignList() {
        const QString path = QDir(workFolder_).filePath(kForeignFile);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(kForeignList, sizeof kForeignList - 1);
        return path;
    }

    bool clickOnPanel(int id) {
        const QJsonObject answer =
            program_->ask({{"do", "click"}, {"control", QStringLiteral("c%1").arg(id)}, {"window", kImportPanel}});
        if (answer.value("ok").toBool()) return true;
        why_ = answer.value("error").toString();
        return false;
    }
    QStringList panelRows(int id) {
        QStringList rows;
        for (const QJsonValue& row : program_->read(QStringLiteral("c%1").arg(id), kImportPanel)["items"].toArray()) rows << row.toString();
        return rows;
    }

    // "Udfør" takes the file's name as the number; the documentation filled and the census to
    // import into chosen.
    bool documentForeignList() {
        if (!clickOnPanel(dlg160::Udfoer)) return false;
        if (!program_->waitForFocus(fieldControl(kImportDocGroup, 1))) {
            why_ = "the import's documentation did not get the cursor";
            return false;
        }
        if (!steps_->fillDocumentation(kRibe1850, kImportDocGroup)) return false;
        return steps_->chooseImportedPart("CEN-1801");
    }

    // OK on the documentation: the census's fields listed beside the file's columns.
    bool toTheImportFields() {
        if (!clickOnPanel(dlg160::OK)) return false;
        if (program_->waitFor([&] { return !panelRows(dlg160::List1162).isEmpty(); })) return true;
        why_ = "no field list";
        return false;
    }

    // "Navn" onto "Kildenavn" with a double click on each; a rule on "Fødested" adds the field
    // "Aar" with the fixed text "1850", which the preview then shows among the columns.
    bool mapAndRule() {
        const QString columns = QStringLiteral("c%1").arg(dlg160::List1157);
        const QString fields = QStringLiteral("c%1").arg(dlg160::List1162);
        const auto rule = [](int id) { return QStringLiteral("c%1").arg(id); };
        if (!program_->doubleClick(columns, "Navn") || !program_->doubleClick(fields, "Kildenavn") ||
            !program_->doubleClick(columns, QStringLiteral("F\u00f8dested")) || !clickOnPanel(dlg160::OpsaetRegel) ||
            !program_->waitForWindow("d186") || !program_->click(rule(dlg186::TilfoejFeltMedFast)) ||
            !program_->click(rule(dlg186::FixedText)) || !program_->type("1850") || !program_->click(rule(dlg186::FixedName)) ||
            !program_->type("Aar") || !program_->click(rule(dlg186::OK))) {
            why_ = "mapping and rule: " + program_->lastError();
            return false;
        }
        if (program_->waitFor([&] { return !panelRows(dlg160::List1157).filter(QRegularExpression("\tAar\t1850\t")).isEmpty(); })) {
            QThread::msleep(kRelayoutWaitMs);
            return true;
        }
        why_ = "the rule made no field: " + panelRows(dlg160::List1157).join(" | ");
        return false;
    }

    // "Af&bryd": back to the start page, nothing imported.
    bool leaveImport() { return clickOnPanel(dlg160::Afbryd) && steps_->waitForStartPage(); }

    // "Vis &AO" (or "Skjul &AO"): the strip with the record's scan over the lower part of the
    // screen, or hidden again.
    bool pressShowButton(const QString& captionAfter) {
        if (!steps_->clickFrameButton(dlg101::VisAO)) return false;
        if (program_->waitFor([&] { return program_->text(QStringLiteral("c%1").arg(dlg101::VisAO), kMainWindow) == captionAfter; })) {
            return true;
        }
        why_ = "the strip's button does not read " + captionAfter;
        return false;
    }

    // The scan at its own size fills the strip's width; Ctrl+Down eight times scrolls 200 pixels
    // down (25 a key) to the writing.
    bool viewTheWriting() {
        for (int k = 0; k < 8; ++k) {
            if (!steps_->pressKey("Ctrl+Down")) return false;
        }
        if (!program_->waitFor([&] { return program_->text("c1030", kStripWindow) == "100%"; })) {
            why_ = "the strip's zoom does not read 100%";
            return false;
        }
        QThread::msleep(kStripRedrawMs);
        return true;
    }

    // The window as the transcriber sees it (the main window unless another is named; none: the
    // whole screen), saved as output/file.
    bool shot(const QString& file, const QString& window = kMainWindow) {
        const QString path = output_.filePath(file);
        QJsonObject command{{"do", "shot"}, {"file", path}};
        if (!window.isEmpty()) command.insert("window", window);
        const QJsonObject answer = program_->ask(command);
        if (answer.value("ok").toBool()) return true;
        why_ = answer.value("error").toString();
        return false;
    }

    QDir output_;
    QString workFolder_;
    QString settingsFolder_;
    std::unique_ptr<DrivenProgram> program_;
    std::unique_ptr<TranscriberSteps> steps_;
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
