// A transcriber's first day and the days after it, on the real VURN_cenA started as a process in
// an empty folder and driven through its windows with keys and clicks: the user profile, the
// documentation of one source, households and their persons typed with the keyboard, an insert,
// a correction, a deletion, moving about, proof-reading, the exit; then the next start finds
// everything again, and the exits of the following days keep nine rolling backups.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "driver/driven_program.h"
#include "dialogs/d101.h"
#include "entry/person_file.h"
#include "support/stored_posts.h"
#include "support/temp_folder.h"
#include "transcriber_steps.h"

namespace vurn::test {
namespace {

using driver::DrivenProgram;
using Names = std::vector<std::string>;
// A person's fields.
constexpr int kName = 6, kSex = 7, kAge = 8, kPosition = 10, kOccupation = 11;
constexpr int kHouseholdNumber = 6;
// Where field f of a household or person is among its stored values: the running number and the
// two link fields before it are not stored.
constexpr int stored(int field) { return field - 3; }

const SourceDocumentation kRibe1845{"k1845", "CEN-1845-Personer", "Ribe", "C 123", "AMB", ""};

struct Person {
    QString name, sex, age, position;
};

// Two households of the 1845 list as the transcriber reads them off the page. The first names
// Lauritz, Gertrud, Zacharias and Thomasine are on none of the definition's name lists, so the
// program learns their sex from what is typed.
const std::vector<Person> kFirstHousehold{{"Lauritz Nielsen", "M", "45", "Husbonde"},
                                          {"Gertrud Hansdatter", "K", "40", "Hustru"},
                                          {"Zacharias Lauritzen", "M", "12", "Barn"},
                                          {"Thomasine Lauritzdatter", "K", "9", "Barn"},
                                          {"Mette Lauritzdatter", "K", "5", "Barn"},
                                          {"Peder Nielsen", "M", "70", "Fader"}};
const std::vector<Person> kSecondHousehold{{"Jens Christensen", "M", "30", "Husbonde"},
                                           {"Kirsten Madsdatter", "K", "28", "Hustru"},
                                           {"Ane Jensdatter", "K", "2", "Barn"},
                                           {"Niels Jensen", "M", "1", "Barn"}};

class TranscriberDay : public ::testing::Test {
protected:
    // A new copy of the program in the same folder, with the same settings.
    void startProgram() {
        steps_.reset();
        program_ = std::make_unique<DrivenProgram>(driver::DrivenProgramSetup{
            .program = VURN_PROGRAM, .folder = QString::fromStdString(folder_.path().string()),
            .configHome = QString::fromStdString(settings_.path().string())});
        ASSERT_TRUE(program_->start()) << program_->lastError().toStdString();
        steps_ = std::make_unique<TranscriberSteps>(*program_);
        ASSERT_TRUE(steps().waitForStartPage()) << why();
    }
    // The first start in an empty folder: a user profile and the documentation of the source.
    void startFirstDay() {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_TRUE(steps().createUser("amb", "Anna Marie Berg Holm")) << why();
        ASSERT_TRUE(steps().documentTranscription(kRibe1845)) << why();
    }
    DrivenProgram& program() { return *program_; }
    TranscriberSteps& steps() { return *steps_; }
    std::string why() { return steps_->why().toStdString(); }

    void typePersons(const std::vector<Person>& persons) {
        for (const Person& p : persons) {
            ASSERT_TRUE(steps().typeRecord(kPersons, {{kName, p.name}, {kSex, p.sex}, {kAge, p.age}, {kPosition, p.position}}))
                << p.name.toStdString() << ": " << why();
        }
    }
    // The household shown is left for its persons by the "Personer" button beside its number.
    void goToPersonsOfHousehold(const QString& number) {
        ASSERT_TRUE(steps().selectGroup(kHouseholds)) << why();
        ASSERT_TRUE(steps().goToRecord(number)) << why();
        ASSERT_TRUE(steps().followLink("Personer", kPersons)) << why();
    }
    QString shown(int group, int field) { return steps().fieldText(group, field).trimmed(); }
    std::filesystem::path file(const std::string& name) { return folder_.path() / name; }

    TempFolder folder_;
    TempFolder settings_;
    std::unique_ptr<DrivenProgram> program_;
    std::unique_ptr<TranscriberSteps> steps_;
};

TEST_F(TranscriberDay, FromTheFirstStartToTheDaysAfter) {
    ASSERT_NO_FATAL_FAILURE(startFirstDay());

    // Two households, then the persons of each, typed field by field with Tab and saved by key.
    ASSERT_TRUE(steps().openForEntry(kHouseholds)) << why();
    ASSERT_TRUE(steps().typeRecord(kHouseholds, {{4, "1845"}, {5, "Ribe"}, {kHouseholdNumber, "1"}})) << why();
    ASSERT_TRUE(steps().typeRecord(kHouseholds, {{kHouseholdNumber, "2"}})) << why();
    ASSERT_TRUE(steps().leaveNewRecord()) << why();
    ASSERT_NO_FATAL_FAILURE(goToPersonsOfHousehold("1"));
    ASSERT_NO_FATAL_FAILURE(typePersons(kFirstHousehold));
    ASSERT_TRUE(steps().leaveNewRecord()) << why();
    ASSERT_NO_FATAL_FAILURE(goToPersonsOfHousehold("2"));
    ASSERT_NO_FATAL_FAILURE(typePersons(kSecondHousehold));
    ASSERT_TRUE(steps().leaveNewRecord()) << why();
    EXPECT_EQ(storedColumn(file("K1845.vdb"), kHouseholds, stored(kHouseholdNumber)), (Names{"1", "2"}));

    // Moving about: the frame's buttons and the number box.
    ASSERT_TRUE(steps().clickFrameButton(dlg101::First)) << why();
    EXPECT_EQ(shown(kPersons, kName), "Lauritz Nielsen");
    ASSERT_TRUE(steps().clickFrameButton(dlg101::Next)) << why();
    EXPECT_EQ(shown(kPersons, kName), "Gertrud Hansdatter");
    ASSERT_TRUE(steps().clickFrameButton(dlg101::Last)) << why();
    EXPECT_EQ(shown(kPersons, kName), "Niels Jensen");
    ASSERT_TRUE(steps().goToRecord("3")) << why();
    EXPECT_EQ(shown(kPersons, kName), "Zacharias Lauritzen");

    // One person that was typed twice is deleted, one overlooked is inserted before the one
    // shown (Alt+I), and one is corrected (Alt+R). After the delete and the insert the count is
    // the true one, and the last person and a new record can still be reached.
    ASSERT_TRUE(steps().goToRecord("6")) << why();
    ASSERT_EQ(shown(kPersons, kName), "Peder Nielsen");
    ASSERT_TRUE(steps().clickFrameButton(dlg101::Slet)) << why();
    ASSERT_TRUE(steps().answerBox("Vil du virkelig slette denne post?", "Alt+J")) << why();
    ASSERT_TRUE(program().waitFor([&] { return steps().recordCount() == "9"; })) << steps().recordCount().toStdString();
    ASSERT_TRUE(steps().goToRecord("8")) << why();
    ASSERT_EQ(shown(kPersons, kName), "Ane Jensdatter");
    ASSERT_TRUE(steps().pressKey("Alt+I")) << why();
    ASSERT_TRUE(steps().typeRecord(kPersons, {{kName, "Maren Jensdatter"}, {kSex, "K"}, {kAge, "4"}, {kPosition, "Barn"}})) << why();
    ASSERT_TRUE(program().waitFor([&] { return steps().recordCount() == "10"; })) << steps().recordCount().toStdString();
    ASSERT_TRUE(steps().clickFrameButton(dlg101::Last)) << why();
    ASSERT_TRUE(program().waitFor([&] { return shown(kPersons, kName) == "Niels Jensen"; })) << why();
    ASSERT_TRUE(steps().pressKey("Alt+N")) << why();
    ASSERT_TRUE(program().waitFor([&] { return shown(kPersons, kName).isEmpty(); })) << "\"&Ny\" began no new record";
    ASSERT_TRUE(steps().leaveNewRecord()) << why();
    ASSERT_TRUE(steps().goToRecord("2")) << why();
    ASSERT_TRUE(steps().correctRecord(kPersons, {{kAge, "41"}})) << why();

    // Proof-reading from the start page: the record shown is corrected in place.
    ASSERT_TRUE(steps().pressKey("Escape")) << why();
    ASSERT_TRUE(steps().waitForStartPage()) << why();
    ASSERT_TRUE(steps().openForEntry(kPersons, true)) << why();
    ASSERT_TRUE(steps().goToRecord("4")) << why();
    ASSERT_TRUE(steps().typeFields(kPersons, {{kOccupation, "Skoleelev"}})) << why();
    ASSERT_TRUE(steps().pressKey("Alt+G")) << why();
    ASSERT_TRUE(program().waitFor([&] {
        const Names occupations = storedColumn(file("K1845.vdb"), kPersons, stored(kOccupation));
        return occupations.size() == 10 && occupations[3] == "Skoleelev";
    }));
    // A correction typed and left with Tab, then another record: the proof-reader is asked
    // whether to keep it, and "Ja" keeps it in the file.
    ASSERT_TRUE(steps().goToRecord("3")) << why();
    ASSERT_TRUE(steps().typeFields(kPersons, {{kAge, "13"}})) << why();
    ASSERT_TRUE(steps().pressKey("Tab")) << why();
    ASSERT_TRUE(steps().clickFrameButton(dlg101::Next)) << why();
    ASSERT_TRUE(steps().answerBox("Skal rettelsen gemmes?", "Alt+J")) << why();
    ASSERT_TRUE(program().waitFor([&] { return storedColumn(file("K1845.vdb"), kPersons, stored(kAge)).at(2) == "13"; }));
    ASSERT_TRUE(steps().pressKey("Escape")) << why();
    ASSERT_TRUE(steps().exitProgram()) << why();
    EXPECT_EQ(program().exitCode(), 0);

    // The file holds the day's work as it was typed, corrected and proof-read.
    const std::filesystem::path base = file("K1845.vdb");
    EXPECT_EQ(storedColumn(base, kPersons, stored(kName)),
              (Names{"Lauritz Nielsen", "Gertrud Hansdatter", "Zacharias Lauritzen", "Thomasine Lauritzdatter",
                     "Mette Lauritzdatter", "Jens Christensen", "Kirsten Madsdatter", "Maren Jensdatter",
                     "Ane Jensdatter", "Niels Jensen"}));
    EXPECT_EQ(storedColumn(base, kPersons, stored(kAge)), (Names{"45", "41", "13", "9", "5", "30", "28", "4", "2", "1"}));
    EXPECT_EQ(storedColumn(base, kPersons, stored(kSex)), (Names{"M", "K", "M", "K", "K", "M", "K", "K", "K", "M"}));
    EXPECT_EQ(storedColumn(base, kPersons, stored(kOccupation)), (Names{"", "", "", "Skoleelev", "", "", "", "", "", ""}));
    // each person stays with the household it was typed under
    const std::vector<StoredPost> households = storedPosts(base, kHouseholds);
    ASSERT_EQ(households.size(), 2u);
    std::vector<int> householdOfPerson;
    for (const StoredPost& person : storedPosts(base, kPersons)) {
        householdOfPerson.push_back(person.lkX == households[0].block ? 1 : person.lkX == households[1].block ? 2 : 0);
    }
    EXPECT_EQ(householdOfPerson, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
    EXPECT_EQ(households[0].nrX, 5);
    EXPECT_EQ(households[1].nrX, 5);
    // the names on none of the definition's lists were learned with the sex typed for them
    const std::string names = readFile(file("K1845.nam"));
    for (const char* learned : {"Lauritz                       M", "Gertrud                       K",
                                "Zacharias                     M", "Thomasine                     K"}) {
        EXPECT_NE(names.find(std::string(learned) + "\r\n"), std::string::npos) << learned;
    }
    EXPECT_EQ(readFile(file("K1845.vd1")), readFile(base));

    // The next morning: the same user and transcription come up, and the records are there.
    startProgram();
    EXPECT_TRUE(program().text("c1016").contains("K1845")) << program().text("c1016").toStdString();
    ASSERT_TRUE(program().click("c1019")) << program().lastError().toStdString();
    ASSERT_TRUE(program().waitFor([&] { return shown(kUserGroup, 2) == "Anna Marie Berg Holm"; }))
        << shown(kUserGroup, 2).toStdString();
    ASSERT_TRUE(steps().pressKey("Escape")) << why();
    ASSERT_TRUE(steps().waitForStartPage()) << why();
    ASSERT_TRUE(steps().openForEntry(kPersons)) << why();
    EXPECT_EQ(steps().recordCount(), "10");
    ASSERT_TRUE(steps().goToRecord("8")) << why();
    EXPECT_EQ(shown(kPersons, kName), "Maren Jensdatter");
    EXPECT_EQ(shown(kPersons, kAge), "4");
    // no field has the focus after the jump: Esc would be the window's Cancel, which ends the
    // program; "Til&bage" goes back to the start page
    ASSERT_TRUE(steps().backToStartPage()) << why();
    ASSERT_TRUE(steps().exitProgram()) << why();

    // The days after: each adds a household and ends with an exit; nine backups roll.
    for (int day = 2; day <= 11; ++day) {
        startProgram();
        ASSERT_TRUE(steps().openForEntry(kHouseholds)) << why();
        ASSERT_TRUE(steps().pressKey("Alt+N")) << why();
        ASSERT_TRUE(steps().typeRecord(kHouseholds, {{kHouseholdNumber, QString::number(day + 1)}})) << "day " << day << ": " << why();
        ASSERT_TRUE(steps().pressKey("Escape")) << why();
        ASSERT_TRUE(steps().exitProgram()) << "day " << day << ": " << why();
    }
    for (int k = 1; k <= 9; ++k) EXPECT_TRUE(std::filesystem::exists(file("K1845.vd" + std::to_string(k)))) << k;
    EXPECT_FALSE(std::filesystem::exists(file("K1845.vd0")));
    EXPECT_FALSE(std::filesystem::exists(file("K1845.vd10")));
    EXPECT_EQ(storedColumn(base, kHouseholds, stored(kHouseholdNumber)).size(), 12u);
    EXPECT_EQ(readFile(file("K1845.vd1")), readFile(base));
    EXPECT_EQ(storedColumn(file("K1845.vd9"), kHouseholds, stored(kHouseholdNumber)).size(), 4u);
}

// A proof-reader replaces a word in one field of 1,000 records with "&Erstat alle". The walk
// through the records lets the program's windows answer meanwhile; a click on another tab then
// must change nothing under it: every record is replaced, the one it began at last, and the
// report tells how many.
TEST_F(TranscriberDay, AReplaceAllOverAThousandRecordsIsNotCutShortByAClickOnAnotherTab) {
    constexpr int kCount = 1000;
    constexpr int kStoredName = 5;  // "Person k" is the fifth stored value of a person of 1801
    startProgram();
    ASSERT_TRUE(steps().createUser("amb", "Anna Marie Berg Holm")) << why();
    ASSERT_TRUE(steps().documentTranscription({"k1801", "CEN-1801", "Ribe", "C 123", "AMB", ""})) << why();
    ASSERT_TRUE(steps().openForEntry(kCensus1801)) << why();  // the persons' part is made
    ASSERT_TRUE(steps().exitProgram()) << why();
    ASSERT_TRUE(appendPersons(programPath(file("K1801.vdb")), kCount).ok());

    startProgram();
    ASSERT_TRUE(steps().openForEntry(kCensus1801, true)) << why();
    ASSERT_TRUE(steps().clickFrameButton(dlg101::First)) << why();
    ASSERT_TRUE(program().waitFor([&] { return shown(kCensus1801, kName) == "Person 1"; })) << why();
    ASSERT_TRUE(program().click(fieldControl(kCensus1801, kName))) << program().lastError().toStdString();
    ASSERT_TRUE(steps().pressKey("Ctrl+H")) << why();
    ASSERT_TRUE(program().waitForWindow("d234")) << why();
    ASSERT_TRUE(program().click("c1199") && program().type("person")) << program().lastError().toStdString();
    ASSERT_TRUE(program().click("c1200") && program().type("P.")) << program().lastError().toStdString();
    // the dialog opens on the name field, where Ctrl+H was pressed
    ASSERT_TRUE(program().waitFor([&] { return program().read("c30032", "d234").value("enabled").toBool(); }))
        << "\"&Erstat alle\" is not offered for " << program().text("c1201", "d234").toStdString();
    ASSERT_TRUE(program().click("c30032")) << program().lastError().toStdString();
    ASSERT_TRUE(program().click(QStringLiteral("c1006"), QStringLiteral("Hovedvinduet"))) << program().lastError().toStdString();

    ASSERT_TRUE(program().waitFor([&] { return !program().box().isEmpty(); }, 120000)) << why();
    EXPECT_EQ(program().box().value("text").toString().toStdString(),
              "Jeg kan ikke finde flere \"person\"\ni feltet: Navn\n1000 v\u00E6rdier er \u00E6ndret");
    ASSERT_TRUE(steps().answerBox(QStringLiteral("1000"), QStringLiteral("Return"))) << why();
    const Names names = storedColumn(file("K1801.vdb"), kCensus1801, kStoredName);
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kCount));
    int replaced = 0;
    for (int k = 1; k <= kCount; ++k) replaced += names[k - 1] == "P. " + std::to_string(k) ? 1 : 0;
    EXPECT_EQ(replaced, kCount);
    EXPECT_EQ(program().text("c1006"), "CEN-1801");
    ASSERT_TRUE(steps().exitProgram()) << why();
}

// A sync tool or a careless rm takes the database away while the transcriber types: the next
// save puts it back from the open file with a message, and the day's work is all there.
TEST_F(TranscriberDay, ADatabaseRemovedDuringTheDayComesBackWithEverythingTyped) {
    ASSERT_NO_FATAL_FAILURE(startFirstDay());
    ASSERT_TRUE(steps().openForEntry(kHouseholds)) << why();
    ASSERT_TRUE(steps().typeRecord(kHouseholds, {{4, "1845"}, {5, "Ribe"}, {kHouseholdNumber, "1"}})) << why();

    const std::filesystem::path base = file("K1845.vdb");
    std::filesystem::remove(base);
    ASSERT_TRUE(steps().typeFields(kHouseholds, {{kHouseholdNumber, "2"}})) << why();
    ASSERT_TRUE(steps().pressKey("Alt+G")) << why();
    ASSERT_TRUE(steps().answerBox("er blevet slettet, mens programmet havde den", "Return")) << why();
    EXPECT_TRUE(std::filesystem::exists(base));
    ASSERT_TRUE(steps().leaveNewRecord()) << why();
    ASSERT_TRUE(steps().exitProgram()) << why();
    EXPECT_EQ(storedColumn(base, kHouseholds, stored(kHouseholdNumber)), (Names{"1", "2"}));
    EXPECT_EQ(readFile(file("K1845.vd1")), readFile(base));
}

}  // namespace
}  // namespace vurn::test
