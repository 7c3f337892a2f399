// The whole cycle of a transcription on the real programs, each started as a process and driven
// through its windows: a transcriber in folder A types a household of 1845 and its persons with
// the scans beside the form, prints the documentation and the persons' table, and exports the
// transcription as one package; a proof-reader in folder B imports the package into an empty
// project, corrects a record and exports again; in a third folder a list of persons from another
// program is imported with rules saved and loaded again; back in folder A one household and its
// persons are extracted as a new transcription; VURNlens inspects the proof-read file and a
// damaged copy of it. Each stage is a step of the one test, in the order of the cycle, and
// starts from what the steps before it left.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/definition/definition_reader.h"
#include "core/cp1252.h"
#include "dialogs/d101.h"
#include "dialogs/d139.h"
#include "dialogs/d142.h"
#include "dialogs/d145.h"
#include "dialogs/d160.h"
#include "dialogs/d186.h"
#include "dialogs/d196.h"
#include "dialogs/d204.h"
#include "dialogs/d301.h"
#include "driver/driven_program.h"
#include "store/block_format.h"
#include "support/pdf_text.h"
#include "support/scan_files.h"
#include "support/stored_posts.h"
#include "support/temp_folder.h"
#include "transcriber_steps.h"

namespace vurn::test {
namespace {

using driver::DrivenProgram;
using Names = std::vector<std::string>;

// A household's fields: year, place, number, source page, and the scan of the page.
constexpr int kYear = 4, kPlace = 5, kHouseholdNumber = 6, kSourcePage = 7, kImage = 8;
// A person's fields.
constexpr int kName = 6, kSex = 7, kAge = 8, kMaritalStatus = 9, kPosition = 10, kOccupation = 11, kBirthPlace = 12;
// Where field f of a household or person is among its stored values: the running number and the
// two link fields before it are not stored.
constexpr int stored(int field) { return field - 3; }

const SourceDocumentation kRibe1845{"k1845", "CEN-1845-Personer", "Ribe", "FT-1845 Ribe 12", "AMB", ""};
const SourceDocumentation kRibe1850{"K1850", "CEN-1801", "Ribe", "FT-1850 Ribe 3", "AMB", ""};
const QString kScanFolder = QStringLiteral("scans/data/ft1845");

struct Person {
    QString name, sex, age, maritalStatus, position, occupation, birthPlace;
};

// Two households of Ribe in 1845, on the first and the second page of the list.
const std::vector<Person> kFirstHousehold{
    {"Lauritz Nielsen", "M", "45", "G", "Husbonde", "Skomager", "Her i sognet"},
    {"Gertrud Hansdatter", "K", "40", "G", "Hustru", "", "Farup sogn"},
    {"Zacharias Lauritzen", "M", "12", "U", "Barn", "", "Her i sognet"},
    {"Thomasine Lauritzdatter", "K", "9", "U", "Barn", "", "Her i sognet"}};
const std::vector<Person> kSecondHousehold{
    {"Jens Christensen", "M", "30", "G", "Husbonde", "Daglejer", "Vester Vedsted"},
    {"Kirsten Madsdatter", "K", "28", "G", "Hustru", "", "Hjortlund"}};
// The proof-reader's correction of the third person.
const QString kCorrectedOccupation = QStringLiteral("Skoleelev");

std::vector<Person> allPersons() {
    std::vector<Person> all = kFirstHousehold;
    all.insert(all.end(), kSecondHousehold.begin(), kSecondHousehold.end());
    return all;
}

// A list of 50 persons of Ribe in 1850 from another program: semicolons, the header and the
// values in cp1252, some values quoted (one holds the separator, one a doubled quote).
struct ForeignPerson {
    std::string household, name, sex, age, position, occupation;
};
std::vector<ForeignPerson> foreignPersons() {
    const std::vector<std::pair<std::string, std::string>> firstNames{
        {"S\xF8ren", "M"}, {"Ane", "K"}, {"J\xF8rgen", "M"}, {"Mette", "K"}, {"Rasmus", "M"},
        {"Kirsten", "K"}, {"Peder", "M"}, {"Maren", "K"}, {"Niels", "M"}, {"\xC6gidia", "K"}};
    const std::vector<std::string> surnames{"S\xF8rensen", "Pedersen", "J\xF8rgensen", "Kj\xE6r", "M\xF8ller"};
    const std::vector<std::string> positions{"Husfader", "Hustru", "Barn", "Tjenestekarl", "Tjenestepige"};
    const std::vector<std::string> occupations{"B\xF8" "dker; Fisker", "", "Skr\xE6" "dder", "Husmand \"p\xE5 \xC6r\xF8\"", ""};
    std::vector<ForeignPerson> persons;
    for (int k = 0; k < 50; ++k) {
        const auto& [first, sex] = firstNames[static_cast<std::size_t>(k % 10)];
        persons.push_back({std::to_string(k / 5 + 1), first + " " + surnames[static_cast<std::size_t>(k / 10)], sex,
                           std::to_string(70 - k), positions[static_cast<std::size_t>(k % 5)],
                           occupations[static_cast<std::size_t>(k % 5)]});
    }
    return persons;
}
// A value as the file writes it: quoted when it holds the separator or a quote, its quotes doubled.
std::string csvValue(const std::string& value) {
    if (value.find_first_of(";\"") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) quoted.append(c == '"' ? 2 : 1, c);
    return quoted + "\"";
}
std::string foreignFile(const std::vector<ForeignPerson>& persons) {
    std::string bytes = "Husstand;Navn;K\xF8n;Alder;Stilling i familien;Erhverv;F\xF8" "dested\r\n";
    for (const ForeignPerson& p : persons) {
        bytes += p.household + ";" + csvValue(p.name) + ";" + p.sex + ";\"" + p.age + "\";" + csvValue(p.position) + ";" +
                 csvValue(p.occupation) + ";Ribe\r\n";
    }
    return bytes;
}
// A census of persons without households: its fields, stored from field 2 on.
constexpr int kCensusYear = 2, kCensusPlace = 3, kCensusHousehold = 4, kCensusName = 6, kCensusSex = 7, kCensusAge = 8,
              kCensusPosition = 10, kCensusOccupation = 11;
constexpr int storedOfCensus(int field) { return field - 1; }

// The stored values an exchange package carries: a person's first two stored values are copies
// of its household's year and place, which the program computes when it reads the person.
std::vector<std::string> exchanged(int part, std::vector<std::string> values) {
    if (part == kPersons && values.size() >= 2) values.erase(values.begin(), values.begin() + 2);
    return values;
}

int indexOfBlock(const std::vector<StoredPost>& posts, std::int32_t block) {
    for (std::size_t k = 0; k < posts.size(); ++k) {
        if (posts[k].block == block) return static_cast<int>(k);
    }
    return -1;
}

// Word w (1..6) of block b set in a database file's bytes, as a damaged write leaves it.
void setWord(std::string& bytes, std::int32_t block, int word, std::int32_t value) {
    const std::size_t at = static_cast<std::size_t>(block - 1) * kBlockSize + static_cast<std::size_t>(word - 1) * 4;
    for (int k = 0; k < 4; ++k) bytes.at(at + k) = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * k)) & 0xFF);
}

// The census edition's form, read from the definition file beside the program.
FormDefinition censusForm() {
    FormDefinition form;
    const std::filesystem::path definition = std::filesystem::path(VURN_PROGRAM).parent_path() / "VURN_cenAdef.csv";
    EXPECT_TRUE(readDefinition(readFile(definition), "VURN_cenA", form).ok());
    return form;
}

class WholeCycle : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine prints to a queue, not to PDF";
        const std::filesystem::path scans = folderA_.path() / kScanFolder.toStdString();
        std::filesystem::create_directories(scans);
        writeSamplePage(scans / "IMG0001.jpg", 1400, 1900, 1);
        writeSamplePage(scans / "IMG0002.jpg", 1400, 1900, 2);
    }

    // VURN_cenA started in a folder with settings of its own, as on a person's own machine. The
    // boxes the start shows (the whole-file check's warnings) are answered with Enter and their
    // texts kept in `told`; none is expected without it.
    void startProgram(const TempFolder& folder, const TempFolder& settings, QStringList* told = nullptr) {
        steps_.reset();
        program_ = std::make_unique<DrivenProgram>(driver::DrivenProgramSetup{
            .program = VURN_PROGRAM, .arguments = {}, .folder = QString::fromStdString(folder.path().string()),
            .configHome = QString::fromStdString(settings.path().string()), .offscreenSize = {1600, 1200}});
        ASSERT_TRUE(program_->start()) << program_->lastError().toStdString();
        steps_ = std::make_unique<TranscriberSteps>(*program_);
        const QString startButton = QStringLiteral("c%1").arg(dlg142::Brugerdata);
        QJsonObject box;
        while (told != nullptr && program().waitFor([&] { return !(box = program().box()).isEmpty() || program().focusedControl() == startButton; }) &&
               !box.isEmpty()) {
            *told << box["text"].toString();
            ASSERT_TRUE(program().key("Return")) << program().lastError().toStdString();
            ASSERT_TRUE(program().waitFor([&] { return program().box() != box; })) << told->last().toStdString();
            box = {};
        }
        ASSERT_TRUE(steps().waitForStartPage()) << why();
    }
    DrivenProgram& program() { return *program_; }
    TranscriberSteps& steps() { return *steps_; }
    std::string why() { return steps_->why().toStdString(); }
    QString shown(int group, int field) { return steps().fieldText(group, field).trimmed(); }
    QString scan(const QString& name) const {
        return QString::fromStdString((folderA_.path() / kScanFolder.toStdString() / name.toStdString()).string());
    }
    QString stripTitle() { return program().text("d232"); }

    void typePersons(const std::vector<Person>& persons) {
        for (const Person& p : persons) {
            ASSERT_TRUE(steps().typeRecord(kPersons, {{kName, p.name}, {kSex, p.sex}, {kAge, p.age},
                                                      {kMaritalStatus, p.maritalStatus}, {kPosition, p.position},
                                                      {kOccupation, p.occupation}, {kBirthPlace, p.birthPlace}}))
                << p.name.toStdString() << ": " << why();
        }
        ASSERT_TRUE(steps().leaveNewRecord()) << why();
    }
    void goToPersonsOfHousehold(const QString& number) {
        ASSERT_TRUE(steps().selectGroup(kHouseholds)) << why();
        ASSERT_TRUE(steps().goToRecord(number)) << why();
        ASSERT_TRUE(steps().followLink("Personer", kPersons)) << why();
    }

    // 1. Folder A: the user, the documentation with the scans' folder, two households typed with
    // their pages in the strip beside the form, and their persons.
    void typeHouseholdsWithTheirScans() {
        ASSERT_NO_FATAL_FAILURE(startProgram(folderA_, settingsA_));
        ASSERT_TRUE(steps().createUser("amb", "Anna Marie Berg Holm")) << why();
        ASSERT_TRUE(steps().openDocumentationPage()) << why();
        ASSERT_TRUE(steps().fillDocumentation(kRibe1845)) << why();
        ASSERT_TRUE(steps().pickScan("AO-mappe", scan("IMG0001.jpg"))) << why();
        ASSERT_TRUE(steps().saveDocumentation()) << why();
        ASSERT_TRUE(steps().openForEntry(kHouseholds)) << why();

        // The first household names its page with the scan picker; "Vis AO" shows the page, and
        // a scroll of the page is stored with the household.
        ASSERT_TRUE(steps().typeFields(kHouseholds, {{kYear, "1845"}, {kPlace, "Ribe"}, {kHouseholdNumber, "1"},
                                                     {kSourcePage, "1"}}))
            << why();
        ASSERT_TRUE(steps().pickScan("AO", scan("IMG0001.jpg"))) << why();
        ASSERT_TRUE(shown(kHouseholds, kImage).endsWith("IMG0001.jpg")) << shown(kHouseholds, kImage).toStdString();
        ASSERT_TRUE(steps().clickFrameButton(dlg101::VisAO)) << why();
        ASSERT_TRUE(program().waitFor([&] { return stripTitle().endsWith("IMG0001.jpg"); })) << stripTitle().toStdString();
        ASSERT_TRUE(program().click(fieldControl(kHouseholds, kSourcePage))) << program().lastError().toStdString();
        for (int k = 0; k < 4; ++k) ASSERT_TRUE(steps().pressKey("Ctrl+Down")) << why();
        ASSERT_TRUE(program().waitFor([&] { return shown(kHouseholds, kImage).contains(QRegularExpression("IMG0001\\.jpg \\[\\d+,[1-9]\\d*\\]$")); }))
            << shown(kHouseholds, kImage).toStdString();
        const QString firstImage = shown(kHouseholds, kImage);
        ASSERT_TRUE(steps().typeRecord(kHouseholds, {})) << why();

        // The second household is on the next page: "+" in the image field steps to it, with
        // the position of the page before, and the strip follows.
        ASSERT_TRUE(steps().typeFields(kHouseholds, {{kHouseholdNumber, "2"}, {kSourcePage, "2"}})) << why();
        ASSERT_TRUE(steps().pickScan("AO", scan("IMG0001.jpg"))) << why();
        ASSERT_TRUE(program().click(fieldControl(kHouseholds, kImage)) && program().type("+"))
            << program().lastError().toStdString();
        ASSERT_TRUE(program().waitFor([&] { return shown(kHouseholds, kImage).contains("IMG0002.jpg"); }))
            << shown(kHouseholds, kImage).toStdString();
        ASSERT_TRUE(program().waitFor([&] { return stripTitle().endsWith("IMG0002.jpg"); })) << stripTitle().toStdString();
        const QString secondImage = shown(kHouseholds, kImage);
        ASSERT_TRUE(steps().typeRecord(kHouseholds, {})) << why();
        ASSERT_TRUE(steps().leaveNewRecord()) << why();

        // "Af&bryd" hid the strip; shown again, it follows the household that is read.
        ASSERT_TRUE(steps().clickFrameButton(dlg101::VisAO)) << why();
        ASSERT_TRUE(program().waitFor([&] { return stripTitle().endsWith("IMG0002.jpg"); })) << stripTitle().toStdString();
        ASSERT_TRUE(steps().goToRecord("1")) << why();
        ASSERT_TRUE(program().waitFor([&] { return stripTitle().endsWith("IMG0001.jpg"); })) << stripTitle().toStdString();
        EXPECT_EQ(shown(kHouseholds, kImage), firstImage);
        ASSERT_TRUE(steps().goToRecord("2")) << why();
        ASSERT_TRUE(program().waitFor([&] { return stripTitle().endsWith("IMG0002.jpg"); })) << stripTitle().toStdString();
        EXPECT_EQ(shown(kHouseholds, kImage), secondImage);
        ASSERT_TRUE(steps().clickFrameButton(dlg101::VisAO)) << why();  // the strip hidden again

        ASSERT_TRUE(steps().goToRecord("1")) << why();
        ASSERT_TRUE(steps().followLink("Personer", kPersons)) << why();
        ASSERT_NO_FATAL_FAILURE(typePersons(kFirstHousehold));
        ASSERT_NO_FATAL_FAILURE(goToPersonsOfHousehold("2"));
        ASSERT_NO_FATAL_FAILURE(typePersons(kSecondHousehold));

        const std::filesystem::path base = folderA_ / "K1845.vdb";
        EXPECT_EQ(storedColumn(base, kHouseholds, stored(kImage)),
                  (Names{utf8ToCp1252(firstImage.toStdString()), utf8ToCp1252(secondImage.toStdString())}));
        Names names;
        for (const Person& p : allPersons()) names.push_back(p.name.toStdString());
        EXPECT_EQ(storedColumn(base, kPersons, stored(kName)), names);
    }

    // 2. The documentation and the persons' table printed; the PDFs hold every value typed.
    void printDocumentationAndTable() {
        ASSERT_TRUE(steps().openTableView()) << why();
        const std::filesystem::path table = folderA_ / "personer.pdf";
        ASSERT_TRUE(steps().printTable(QString::fromStdString(table.string()))) << why();
        ASSERT_TRUE(steps().closeTableView()) << why();
        // Back from the table the focus is in the first field of a person the transcriber types
        // (the name: the running number, the links and the household's copied values come
        // before it), where Ctrl+2 goes to the second tab, the households, at once.
        EXPECT_TRUE(program().waitFor([&] { return steps().focusedField(kPersons) == kName; }))
            << program().focusedControl().toStdString();
        ASSERT_TRUE(steps().pressKey("Ctrl+2")) << why();
        EXPECT_TRUE(program().waitFor([&] { return steps().focusedField(kHouseholds) > 0; }))
            << program().focusedControl().toStdString();
        ASSERT_TRUE(steps().backToStartPage()) << why();
        ASSERT_TRUE(steps().openDocumentationPage()) << why();
        const std::filesystem::path documentation = folderA_ / "dokumentation.pdf";
        ASSERT_TRUE(steps().printDocumentation(QString::fromStdString(documentation.string()))) << why();
        ASSERT_TRUE(steps().pressKey("Escape")) << why();
        ASSERT_TRUE(steps().waitForStartPage()) << why();

        const QString tableText = QString::fromStdString(pdfText(table));
        for (const Person& p : allPersons()) {
            for (const QString& value : {p.name, p.age, p.position, p.occupation, p.birthPlace}) {
                EXPECT_TRUE(tableText.contains(value)) << p.name.toStdString() << ": " << value.toStdString();
            }
        }
        const QString documentationText = QString::fromStdString(pdfText(documentation));
        for (const QString& value : {kRibe1845.number.toUpper(), kRibe1845.parish, kRibe1845.archiveMark,
                                     QStringLiteral("Anna Marie Berg Holm")}) {
            EXPECT_TRUE(documentationText.contains(value)) << value.toStdString() << " in\n" << documentationText.toStdString();
        }
    }

    // 3. The transcription exported as one package, K1845.zip in the data folder.
    void exportFromFolderA() {
        ASSERT_TRUE(steps().exportPackage()) << why();
        ASSERT_TRUE(std::filesystem::exists(folderA_ / "K1845.zip"));
        ASSERT_TRUE(steps().exitProgram()) << why();
        EXPECT_EQ(program().exitCode(), 0);
    }

    // 4. Folder B: the proof-reader's empty project imports the package sent to her; every
    // record comes with its values and links. She corrects a person and exports again.
    void proofReadInFolderB() {
        std::filesystem::copy_file(folderA_ / "K1845.zip", folderB_ / "K1845.zip");
        ASSERT_NO_FATAL_FAILURE(startProgram(folderB_, settingsB_));
        ASSERT_TRUE(steps().createUser("kor", "Karen Olsen Rasmussen")) << why();
        QStringList told;
        ASSERT_TRUE(steps().importPackage(QString::fromStdString((folderB_ / "K1845.zip").string()), told)) << why();
        ASSERT_TRUE(steps().pressKey("Escape")) << why();
        ASSERT_TRUE(steps().waitForStartPage()) << why();

        const std::filesystem::path original = folderA_ / "K1845.vdb";
        const std::filesystem::path imported = folderB_ / "K1845.vdb";
        // The scans' references travel relative to the image root: "./ft1845/IMG0001.jpg [0,100]".
        const std::string imageRoot = programPath(folderA_.path() / "scans" / "data");
        for (int part : {kHouseholds, kPersons}) {
            const std::vector<StoredPost> before = storedPosts(original, part);
            const std::vector<StoredPost> after = storedPosts(imported, part);
            ASSERT_EQ(after.size(), before.size()) << part;
            for (std::size_t k = 0; k < before.size(); ++k) {
                std::vector<std::string> expected = exchanged(part, before[k].values);
                if (part == kHouseholds) expected.at(stored(kImage) - 1).replace(0, imageRoot.size(), ".");
                EXPECT_EQ(exchanged(part, after[k].values), expected) << part << " " << k;
                EXPECT_EQ(after[k].nrX, before[k].nrX) << part << " " << k;
            }
        }
        const std::vector<StoredPost> households = storedPosts(imported, kHouseholds);
        const std::vector<StoredPost> persons = storedPosts(imported, kPersons);
        const std::vector<StoredPost> householdsBefore = storedPosts(original, kHouseholds);
        const std::vector<StoredPost> personsBefore = storedPosts(original, kPersons);
        for (std::size_t k = 0; k < persons.size(); ++k) {
            EXPECT_EQ(indexOfBlock(households, persons[k].lkX), indexOfBlock(householdsBefore, personsBefore[k].lkX)) << k;
        }
        for (std::size_t k = 0; k < households.size(); ++k) {
            EXPECT_EQ(indexOfBlock(persons, households[k].lkX), indexOfBlock(personsBefore, householdsBefore[k].lkX)) << k;
        }

        // Proof-reading: the household's page beside it, found under the image root again; the
        // third person's occupation corrected and saved.
        ASSERT_TRUE(steps().openForEntry(kHouseholds, true)) << why();
        ASSERT_TRUE(steps().goToRecord("1")) << why();
        ASSERT_TRUE(steps().clickFrameButton(dlg101::VisAO)) << why();
        ASSERT_TRUE(program().waitFor([&] { return stripTitle() == scan("IMG0001.jpg"); })) << stripTitle().toStdString();
        ASSERT_TRUE(steps().clickFrameButton(dlg101::VisAO)) << why();
        ASSERT_TRUE(steps().followLink("Personer", kPersons)) << why();
        ASSERT_TRUE(steps().goToRecord("3")) << why();
        ASSERT_EQ(shown(kPersons, kName), kFirstHousehold[2].name);
        ASSERT_TRUE(steps().typeFields(kPersons, {{kOccupation, kCorrectedOccupation}})) << why();
        ASSERT_TRUE(steps().pressKey("Alt+G")) << why();
        ASSERT_TRUE(program().waitFor([&] {
            const Names occupations = storedColumn(imported, kPersons, stored(kOccupation));
            return occupations.size() == 6 && occupations[2] == kCorrectedOccupation.toStdString();
        }));
        ASSERT_TRUE(steps().backToStartPage()) << why();

        const std::filesystem::path package = folderB_ / "K1845.zip";
        const std::string packageBefore = readFile(package);
        ASSERT_TRUE(steps().exportPackage()) << why();
        EXPECT_NE(readFile(package), packageBefore);
        ASSERT_TRUE(steps().exitProgram()) << why();
        EXPECT_EQ(program().exitCode(), 0);
    }

    // A control of a named window clicked, with the row of its list to click, if any.
    bool clickIn(const QString& window, int id, const QString& item = {}) {
        const QJsonObject answer =
            program().ask({{"do", "click"}, {"control", QStringLiteral("c%1").arg(id)}, {"item", item}, {"window", window}});
        return answer.value("ok").toBool() || steps().fail(answer.value("error").toString());
    }

    // A control of the import panel clicked (its OK and "Af&bryd" share their numbers with the
    // frame's buttons behind it).
    bool clickOnPanel(int id) { return clickIn("d160", id); }
    QString panelText(int id) { return program().text(QStringLiteral("c%1").arg(id), "d160"); }
    QStringList panelRows(int id) {
        QStringList rows;
        for (const QJsonValue& row : program().read(QStringLiteral("c%1").arg(id), "d160")["items"].toArray()) rows << row.toString();
        return rows;
    }
    // Column `from` of the file (its name in the column list) onto the form's field named `to` in
    // the field list, each with a double click.
    bool mapColumn(const QString& from, const QString& to) {
        return program().doubleClick(QStringLiteral("c%1").arg(dlg160::List1157), from) &&
               program().doubleClick(QStringLiteral("c%1").arg(dlg160::List1162), to);
    }

    // "Import", "Nej", the file typed into the file dialog: the panel shows the file's columns.
    void startForeignImport(const std::filesystem::path& file) {
        ASSERT_TRUE(program().click(QStringLiteral("c%1").arg(dlg142::Import))) << program().lastError().toStdString();
        ASSERT_TRUE(steps().answerBox("Import af VURN-data (ja) eller andre formater (nej)", "Alt+N")) << why();
        ASSERT_TRUE(program().waitFor([&] { return program().state().value("modal").toObject().value("class") == QLatin1String("QFileDialog"); }))
            << why();
        ASSERT_TRUE(program().type(QString::fromStdString(file.string()) + "\n")) << program().lastError().toStdString();
        ASSERT_TRUE(program().waitFor([&] { return panelText(dlg160::Label1182) == "50"; }))
            << panelText(dlg160::Label1182).toStdString() << " " << (steps().fail("no panel"), why());
    }

    // 5. Folder C, the collector's: a list of 50 persons from another program imported through the
    // panel. The first time the columns are mapped, a rule adds the place, and the rules are
    // saved beside the file; the second time they are loaded again and the persons imported.
    void importForeignList() {
        // Her screen is large, and she left the program last time with its window made large: the
        // panel's lists of columns and fields have room below the documentation.
        std::filesystem::create_directories(settingsC_ / "PEXA");
        writeFile(settingsC_ / "PEXA" / "VURN_cenA.ini", "[General]\nWindow=0 0 1500 1150 1 0\n");
        ASSERT_NO_FATAL_FAILURE(startProgram(folderC_, settingsC_));
        ASSERT_TRUE(steps().createUser("amb", "Anna Marie Berg Holm")) << why();
        const std::vector<ForeignPerson> persons = foreignPersons();
        const std::filesystem::path file = folderC_ / "K1850_ribe.csv";
        writeFile(file, foreignFile(persons));
        ASSERT_NO_FATAL_FAILURE(startForeignImport(file));
        ASSERT_TRUE(clickOnPanel(dlg160::Udfoer)) << (steps().fail("Udfoer"), why());
        ASSERT_TRUE(program().waitForFocus(fieldControl(kImportDocGroup, 1))) << (steps().fail("Udfoer"), why());
        EXPECT_EQ(shown(kImportDocGroup, 1), "K1850");
        ASSERT_TRUE(steps().fillDocumentation(kRibe1850, kImportDocGroup)) << why();
        ASSERT_TRUE(steps().chooseImportedPart("CEN-1801")) << why();
        ASSERT_TRUE(clickOnPanel(dlg160::OK)) << (steps().fail("OK"), why());
        ASSERT_TRUE(program().waitFor([&] { return panelRows(dlg160::List1162).size() == 16; })) << (steps().fail("no field list"), why());

        // The columns mapped onto the census's fields by their names, each with a double click.
        for (const auto& [column, field] : std::vector<std::pair<QString, QString>>{
                 {"Husstand", "Husstandsnr"}, {"Navn", "Kildenavn"}, {"K\u00f8n", "K\u00f8n"}, {"Alder", "Alder"},
                 {"Stilling i familien", "Stilling"}, {"Erhverv", "Erhverv"}}) {
            ASSERT_TRUE(mapColumn(column, field)) << column.toStdString() << ": " << program().lastError().toStdString();
        }
        // A rule on the last column: a new field "Aar" with the fixed text "1850", the census year.
        ASSERT_TRUE(program().doubleClick(QStringLiteral("c%1").arg(dlg160::List1157), "F\u00f8dested"));
        ASSERT_TRUE(clickOnPanel(dlg160::OpsaetRegel));
        ASSERT_TRUE(program().waitForWindow("d186")) << (steps().fail("no rules dialog"), why());
        const auto ruleControl = [](int id) { return QStringLiteral("c%1").arg(id); };
        ASSERT_TRUE(program().click(ruleControl(dlg186::TilfoejFeltMedFast)) && program().click(ruleControl(dlg186::FixedText)) &&
                    program().type("1850") && program().click(ruleControl(dlg186::FixedName)) && program().type("Aar") &&
                    program().click(ruleControl(dlg186::OK)))
            << program().lastError().toStdString();
        ASSERT_TRUE(program().waitFor([&] { return panelRows(dlg160::List1157).filter(QRegularExpression("^ 08.\tAar\t1850\t1850$")).size() == 1; }))
            << panelRows(dlg160::List1157).join('\n').toStdString() << (steps().fail("the rule made no field"), why());
        ASSERT_TRUE(mapColumn("Aar", "Kalender\u00e5r")) << program().lastError().toStdString();
        ASSERT_EQ(panelRows(dlg160::List1162).filter(QRegularExpression("^ 0[2-9][ *]\t\\?\\?\t")).size(), 3)  // 03, 05, 09
            << panelRows(dlg160::List1162).join('\n').toStdString();

        // "Gem regler": the rules beside the file; "Af&bryd" leaves the import without importing.
        const std::filesystem::path rulesFile = folderC_ / "K1850_ribe.imp";
        ASSERT_TRUE(clickOnPanel(dlg160::GemRegler));
        ASSERT_TRUE(program().waitFor([&] { return std::filesystem::exists(rulesFile); })) << (steps().fail("no rules file"), why());
        ASSERT_TRUE(clickOnPanel(dlg160::Afbryd));
        ASSERT_TRUE(steps().waitForStartPage()) << why();

        // The same file again: the documentation is found, the saved rules offered and taken.
        ASSERT_NO_FATAL_FAILURE(startForeignImport(file));
        ASSERT_TRUE(clickOnPanel(dlg160::Udfoer));
        QStringList told;
        const auto answerBoxes = [&](const QString& last) {
            while (told.isEmpty() || !told.last().contains(last)) {
                QJsonObject box;
                ASSERT_TRUE(program().waitFor([&] { return !(box = program().box()).isEmpty(); }))
                    << told.join(" / ").toStdString() << (steps().fail("no box"), why());
                told << box["text"].toString();
                ASSERT_TRUE(program().key(box["buttons"].toArray().contains("Ja") ? "Alt+J" : "Return"));
                ASSERT_TRUE(program().waitFor([&] { return program().box() != box; }));
            }
        };
        ASSERT_NO_FATAL_FAILURE(answerBoxes(QStringLiteral("Kontroll\u00e9r indholdet - slut med [OK]")));
        ASSERT_TRUE(steps().chooseImportedPart("CEN-1801")) << why();
        ASSERT_TRUE(clickOnPanel(dlg160::OK));
        ASSERT_NO_FATAL_FAILURE(answerBoxes(QStringLiteral("Importregler indl\u00e6st - kontroller og slut med [OK]")));
        EXPECT_TRUE(told.contains(QStringLiteral("Jeg har fundet gemte importregler - skal jeg hente dem?"))) << told.join(" / ").toStdString();
        ASSERT_EQ(panelRows(dlg160::List1162).filter(QRegularExpression("^ 0[2-9][ *]\\t\\?\\?\\t")).size(), 3)
            << panelRows(dlg160::List1162).join('\n').toStdString();
        ASSERT_TRUE(clickOnPanel(dlg160::OK));
        ASSERT_NO_FATAL_FAILURE(answerBoxes(QStringLiteral("50 poster er importeret til CEN-1801")));
        ASSERT_TRUE(steps().waitForStartPage()) << why();
        EXPECT_EQ(told.mid(told.indexOf(QStringLiteral("Importregler indl\u00e6st - kontroller og slut med [OK]")) + 1).join(" / ").toStdString(),
                  "Der mangler obligatoriske data i felt 03 - forts\u00e6t alligevel? / 50 poster er importeret til CEN-1801");

        // The log counts the file's data lines; the new transcription holds every person.
        const std::string log = readFile(folderC_ / "VURN_cenA.log");
        EXPECT_NE(log.find(std::to_string(persons.size()) + " poster importeret"), std::string::npos) << log;
        const std::string csv = readFile(file);
        EXPECT_EQ(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')) - 1, persons.size());
        const std::filesystem::path base = folderC_ / "K1850.vdb";
        EXPECT_TRUE(wholeFileIsSound(base, censusForm()));
        const std::vector<StoredPost> posts = storedPosts(base, kCensus1801);
        ASSERT_EQ(posts.size(), persons.size());
        for (std::size_t k = 0; k < persons.size(); ++k) {
            const ForeignPerson& p = persons[k];
            const std::vector<std::string>& v = posts[k].values;
            const auto value = [&](int field) { return v.at(static_cast<std::size_t>(storedOfCensus(field) - 1)); };
            EXPECT_EQ(value(kCensusYear), "1850") << k;
            EXPECT_EQ(value(kCensusPlace), "??") << k;
            EXPECT_EQ(value(kCensusHousehold), p.household) << k;
            EXPECT_EQ(value(kCensusName), p.name) << k;
            EXPECT_EQ(value(kCensusSex), p.sex) << k;
            EXPECT_EQ(value(kCensusAge), p.age) << k;
            EXPECT_EQ(value(kCensusPosition), p.position) << k;
            EXPECT_EQ(value(kCensusOccupation), p.occupation) << k;
        }
        ASSERT_TRUE(steps().exitProgram()) << why();
        EXPECT_EQ(program().exitCode(), 0);
    }

    // 6. Folder A again: the first household marked as the run in the households' table, and
    // "Eksport", "Ekstrakt" make it and its persons a new transcription in its own folder.
    void extractOneHousehold() {
        ASSERT_NO_FATAL_FAILURE(startProgram(folderA_, settingsA_));
        ASSERT_TRUE(steps().openForEntry(kHouseholds)) << why();
        ASSERT_TRUE(steps().openTableView()) << why();
        ASSERT_TRUE(clickIn("d139", dlg139::TableList, "1") && clickIn("d139", dlg139::Fra) && clickIn("d139", dlg139::Til)) << why();
        ASSERT_TRUE(steps().closeTableView()) << why();
        ASSERT_TRUE(steps().backToStartPage()) << why();

        // The export menu's "Ekstrakt": the part (the households), and the new number for the run.
        ASSERT_TRUE(program().click(QStringLiteral("c%1").arg(dlg142::Eksport)) && program().waitForWindow("d196")) << why();
        ASSERT_TRUE(clickIn("d196", dlg196::Ekstrakt) && program().waitForWindow("d145")) << (steps().fail("no part list"), why());
        ASSERT_TRUE(clickIn("d145", dlg145::List, "2\tCEN-1845") && clickIn("d145", dlg145::OK)) << why();
        ASSERT_TRUE(program().waitForWindow("d204")) << (steps().fail("no question for the number"), why());
        EXPECT_EQ(program().text(QStringLiteral("c%1").arg(dlg204::Label1228), "d204"),
                  QStringLiteral("Posterne mellem nr. 1 og nr. 1 i CEN-1845 i indtastningen K1845 Ribe udtr\u00e6kkes som:"));
        ASSERT_TRUE(clickIn("d204", dlg204::Edit1227) && program().key("Ctrl+A") && program().type("k1845a") && clickIn("d204", dlg204::OK))
            << why();

        // The panel's two steps: "Næste skridt" checks the new documentation, "Gem" writes.
        ASSERT_TRUE(program().waitFor([&] { return panelText(dlg160::Udfoer) == QStringLiteral("N\u00e6ste skridt"); }))
            << (steps().fail("no extract panel"), why());
        ASSERT_TRUE(clickOnPanel(dlg160::Udfoer));
        ASSERT_TRUE(program().waitFor([&] { return panelText(dlg160::Udfoer) == "Gem"; })) << (steps().fail("no Gem"), why());
        ASSERT_TRUE(clickOnPanel(dlg160::Udfoer));
        ASSERT_TRUE(steps().waitForStartPage()) << why();
        ASSERT_TRUE(program().waitFor([&] { return program().text(QStringLiteral("c%1").arg(dlg142::StatusLine)) == "Databasen K1845A er godkendt"; }))
            << (steps().fail("the whole-file check did not pass the new file"), why());
        EXPECT_TRUE(program().box().isEmpty());
        ASSERT_TRUE(steps().exitProgram()) << why();
        EXPECT_EQ(program().exitCode(), 0);

        // The new file holds the household and exactly its four persons, with their values and links.
        const std::filesystem::path original = folderA_ / "K1845.vdb";
        const std::filesystem::path extract = folderA_ / "K1845A" / "K1845A.vdb";
        EXPECT_TRUE(wholeFileIsSound(extract, censusForm()));
        const std::vector<StoredPost> households = storedPosts(extract, kHouseholds);
        const std::vector<StoredPost> persons = storedPosts(extract, kPersons);
        const std::vector<StoredPost> householdsBefore = storedPosts(original, kHouseholds);
        const std::vector<StoredPost> personsBefore = storedPosts(original, kPersons);
        ASSERT_EQ(households.size(), 1u);
        ASSERT_EQ(persons.size(), kFirstHousehold.size());
        EXPECT_EQ(households[0].values, householdsBefore[0].values);
        EXPECT_EQ(households[0].lkX, persons[0].block);
        EXPECT_EQ(households[0].nrX, static_cast<std::int32_t>(kFirstHousehold.size()));
        for (std::size_t k = 0; k < persons.size(); ++k) {
            EXPECT_EQ(persons[k].values, personsBefore[k].values) << k;
            EXPECT_EQ(persons[k].lkX, households[0].block) << k;
            EXPECT_EQ(persons[k].nrX, static_cast<std::int32_t>(k + 1)) << k;
        }
    }

    // VURNlens started on a database file, its listing made at once.
    void startLens(const std::filesystem::path& database) {
        lens_ = std::make_unique<DrivenProgram>(driver::DrivenProgramSetup{
            .program = VURNLENS_PROGRAM, .arguments = {QString::fromStdString(database.string())},
            .folder = QString::fromStdString(database.parent_path().string()),
            .configHome = QString::fromStdString(settingsB_.path().string())});
        ASSERT_TRUE(lens_->start()) << lens_->lastError().toStdString();
        ASSERT_TRUE(lens_->waitForWindow("d301")) << lens_->output().toStdString();
        ASSERT_TRUE(lens_->waitFor([&] { return !listing().isEmpty(); })) << lens_->output().toStdString();
    }
    QStringList listing() {
        QStringList lines;
        for (const QJsonValue& line : lens_->read(lensControl(dlg301::Listing))["items"].toArray()) lines << line.toString();
        return lines;
    }
    static QString lensControl(int id) { return QStringLiteral("c%1").arg(id); }
    void endLens() {
        ASSERT_TRUE(lens_->key("Escape"));
        ASSERT_TRUE(lens_->finished());
        EXPECT_FALSE(lens_->crashed());
        EXPECT_EQ(lens_->exitCode(), 0);
    }

    // 7. VURNlens on the proof-read file: the listing, a household's link to its first person
    // followed, the persons' chain dumped to CSV. Then a copy with a zeroed link and a damaged
    // header: it lists without hanging, "Repair the base" goes over it, and the whole-file check
    // of the entry program takes it back with every record.
    void inspectWithTheLens() {
        const std::filesystem::path base = folderB_ / "K1845.vdb";
        const std::vector<StoredPost> households = storedPosts(base, kHouseholds);
        const std::vector<StoredPost> persons = storedPosts(base, kPersons);
        ASSERT_EQ(persons.size(), 6u);
        ASSERT_NO_FATAL_FAILURE(startLens(base));
        const QString listed = listing().join('\n');
        for (const Person& p : allPersons()) EXPECT_TRUE(listed.contains(p.name)) << p.name.toStdString();

        // The first household shown by its block number, typed and Enter; "X-link" leads to its
        // first person.
        ASSERT_TRUE(lens_->click(lensControl(dlg301::RecordNumber)) && lens_->key("Ctrl+A") &&
                    lens_->type(QString::number(households[0].block) + "\n"));
        ASSERT_TRUE(lens_->waitFor([&] { return lens_->text(lensControl(dlg301::LinkToX)) == QString::number(persons[0].block); }))
            << lens_->text(lensControl(dlg301::LinkToX)).toStdString();
        ASSERT_TRUE(lens_->click(lensControl(dlg301::FollowXLink))) << lens_->lastError().toStdString();
        ASSERT_TRUE(lens_->waitFor([&] { return lens_->text(lensControl(dlg301::Text)).contains(kFirstHousehold[0].name); }))
            << lens_->text(lensControl(dlg301::Text)).toStdString();

        // "Dump the chain": the persons' part, one line a person with every value.
        ASSERT_TRUE(lens_->click(lensControl(dlg301::DumpChain)));
        QJsonObject told;
        ASSERT_TRUE(lens_->waitFor([&] { return !(told = lens_->box()).isEmpty(); }));
        const QString dumpedTo = told["text"].toString().section(QStringLiteral("Chain dumped to: "), 1);
        ASSERT_TRUE(dumpedTo.startsWith(QString::fromStdString((folderB_ / "K1845_vdb_").string()))) << told["text"].toString().toStdString();
        ASSERT_TRUE(lens_->key("Return"));
        const QString csv = QString::fromStdString(readFile(dumpedTo.toStdString()));
        QStringList lines = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 7) << csv.toStdString();  // the headings and six persons
        std::vector<Person> expected = allPersons();
        expected[2].occupation = kCorrectedOccupation;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const Person& p = expected[k];
            const QStringList columns = lines[static_cast<qsizetype>(k) + 1].split(';');
            for (const QString& value : {p.name, p.sex, p.age, p.maritalStatus, p.position, p.occupation, p.birthPlace}) {
                if (value.isEmpty()) continue;
                EXPECT_TRUE(columns.contains(value)) << k << " " << value.toStdString() << " in " << columns.join(';').toStdString();
            }
        }
        ASSERT_NO_FATAL_FAILURE(endLens());

        // A copy whose third person lost its link to the fourth: listed without hanging, the
        // chain ends there.
        const std::filesystem::path copy = lensFolder_ / "K1845.vdb";
        std::string bytes = readFile(base);
        setWord(bytes, persons[2].block, 1, 0);
        writeFile(copy, bytes);
        ASSERT_NO_FATAL_FAILURE(startLens(copy));
        const QString cutListing = listing().join('\n');
        EXPECT_TRUE(cutListing.contains(kFirstHousehold[2].name));
        EXPECT_FALSE(cutListing.contains(kFirstHousehold[3].name));
        ASSERT_NO_FATAL_FAILURE(endLens());

        // The same copy with its header damaged as well: the listing stops at the header and
        // offers "Repair the base", which goes over every block.
        setWord(bytes, 1, 6, 1);
        writeFile(copy, bytes);
        ASSERT_NO_FATAL_FAILURE(startLens(copy));
        ASSERT_TRUE(listing().contains("Databasen kan repareres")) << listing().join('\n').toStdString();
        ASSERT_TRUE(lens_->click(lensControl(dlg301::RepairBase))) << lens_->lastError().toStdString();
        ASSERT_TRUE(lens_->waitFor([&] { return listing().count(QStringLiteral("   --->")) > persons.back().block - 1; }))
            << listing().join('\n').toStdString();
        EXPECT_TRUE(lens_->box().isEmpty()) << lens_->box()["text"].toString().toStdString();
        ASSERT_NO_FATAL_FAILURE(endLens());

        // The proof-reader's program opens the repaired copy: its whole-file check rejoins the
        // chain and leaves a whole file with every record as it was.
        std::filesystem::copy_file(copy, base, std::filesystem::copy_options::overwrite_existing);
        QStringList warnings;
        ASSERT_NO_FATAL_FAILURE(startProgram(folderB_, settingsB_, &warnings));
        EXPECT_EQ(warnings, (QStringList{QStringLiteral("I CEN-1845-Personer var 3 poster faldet ud af listen - de er sat ind igen, hvor de h\u00f8rer til"),
                                         QStringLiteral("DataCheck - gennemf\u00f8rt med rettelser")}));
        ASSERT_TRUE(steps().exitProgram()) << why();
        EXPECT_TRUE(wholeFileIsSound(base, censusForm()));
        for (int part : {kHouseholds, kPersons}) {
            const std::vector<StoredPost> before = part == kHouseholds ? households : persons;
            const std::vector<StoredPost> after = storedPosts(base, part);
            ASSERT_EQ(after.size(), before.size()) << part;
            for (std::size_t k = 0; k < before.size(); ++k) {
                EXPECT_EQ(after[k].values, before[k].values) << part << " " << k;
                EXPECT_EQ(after[k].lkX, before[k].lkX) << part << " " << k;
            }
        }
    }

    TempFolder folderA_, settingsA_;
    TempFolder folderB_, settingsB_;
    TempFolder folderC_, settingsC_;
    TempFolder lensFolder_;
    std::unique_ptr<DrivenProgram> program_;
    std::unique_ptr<DrivenProgram> lens_;
    std::unique_ptr<TranscriberSteps> steps_;
};

TEST_F(WholeCycle, FromTheTranscriberThroughTheProofReaderToTheInspectionTool) {
    ASSERT_NO_FATAL_FAILURE(typeHouseholdsWithTheirScans());
    ASSERT_NO_FATAL_FAILURE(printDocumentationAndTable());
    ASSERT_NO_FATAL_FAILURE(exportFromFolderA());
    ASSERT_NO_FATAL_FAILURE(proofReadInFolderB());
    ASSERT_NO_FATAL_FAILURE(importForeignList());
    ASSERT_NO_FATAL_FAILURE(extractOneHousehold());
    ASSERT_NO_FATAL_FAILURE(inspectWithTheLens());
}

}  // namespace
}  // namespace vurn::test
