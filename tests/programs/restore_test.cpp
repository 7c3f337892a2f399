// The restore from a backup copy on the real programs, a census edition and a register edition:
// the transcription current when the user leaves after "Sikkerhedskopier" is the one the next
// start opens, though another transcription's documentation was saved last.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <filesystem>
#include <functional>

#include "dialogs/d101.h"
#include "dialogs/d142.h"
#include "dialogs/d230.h"
#include "driver/driven_program.h"
#include "edition_days.h"
#include "support/temp_folder.h"
#include "transcriber_steps.h"

namespace vurn::test {
namespace {


QString control(int id) { return QStringLiteral("c%1").arg(id); }

// One edition's way to document a transcription as the first ("k") or the second ("w") of the
// project: its number, and the typing of the documentation page.
struct EditionRoad {
    QString edition;
    std::function<bool(TranscriberSteps&, const FormDefinition&, const QString& number)> document;
    QString firstNumber, secondNumber;
    int group = 0;  // a group of the entry form, and its tab
    QString tab;
};

const EditionRoad kCensus{"VURN_cenA",
                          [](TranscriberSteps& steps, const FormDefinition&, const QString& number) {
                              return steps.fillDocumentation({number, "CEN-1845-Personer", "Ribe", "C 123", "AMB", ""});
                          },
                          "K1845", "W1845", kHouseholds, "CEN-1845"};
const EditionRoad kRegister{"VURN_regA",
                            [](TranscriberSteps& steps, const FormDefinition& form, const QString& number) {
                                return steps.fillRegisterDocumentation(form, {number, "Ribe", "1850-1891", "KB 12", "AMB"});
                            },
                            "R1850", "S1850", 2, QStringLiteral("F\u00f8dsel og D\u00e5b")};

// A failing case names its edition.
void PrintTo(const EditionRoad& road, std::ostream* os) { *os << road.edition.toStdString(); }

class Restore : public ::testing::TestWithParam<EditionRoad> {
protected:
    // The transcription the start page's "Indtastning" opens.
    QString entryCaption() { return days_.program().text(control(dlg142::IndtastningEtc)); }
    TranscriberSteps& steps() { return days_.steps(); }
    std::string why() const { return days_.why(); }

    EditionDays days_{editionBeside(QStringLiteral(VURN_PROGRAM), GetParam().edition)};
};

TEST_P(Restore, TheTranscriptionCurrentAtTheExitAfterARestoreIsCurrentAtTheNextStart) {
    const EditionRoad& road = GetParam();
    const FormDefinition form = editionDefinition(days_.programPath());
    ASSERT_TRUE(days_.start()) << why();
    ASSERT_TRUE(steps().createUser("amb", "Anna Marie Berg Holm")) << why();
    // two transcriptions, the second documented last; the first made current on the
    // documentation page, and its exit backup made
    ASSERT_TRUE(steps().openDocumentationPage() && road.document(steps(), form, road.firstNumber.toLower()) &&
                steps().saveDocumentation())
        << why();
    ASSERT_TRUE(steps().startNewDocumentation() && road.document(steps(), form, road.secondNumber.toLower()) &&
                steps().saveDocumentation())
        << why();
    ASSERT_TRUE(steps().openDocumentationPage() && steps().clickFrameButton(dlg101::First) &&
                days_.program().waitFor([&] {
                    return steps().fieldText(kDocGroup, 1).trimmed().compare(road.firstNumber, Qt::CaseInsensitive) == 0;
                }) &&
                steps().backToStartPage())
        << why();
    ASSERT_TRUE(entryCaption().contains(road.firstNumber)) << entryCaption().toStdString();
    // its database made by the entry form, kept by the exit
    ASSERT_TRUE(steps().openForEntry(road.group, road.tab, false) && steps().backToStartPage()) << why();
    ASSERT_TRUE(steps().exitProgram()) << why();
    ASSERT_TRUE(std::filesystem::exists(days_.folder() / (road.firstNumber + ".vd1").toStdString()));

    // "Sikkerhedskopier", the newest copy, OK, "Ja"; then "Afslut programmet"
    ASSERT_TRUE(days_.start()) << why();
    ASSERT_TRUE(entryCaption().contains(road.firstNumber)) << entryCaption().toStdString();
    ASSERT_TRUE(days_.program().click(control(dlg142::Sikkerhedskopier)) && days_.program().waitForWindow("d230"))
        << days_.program().lastError().toStdString();
    QString newestCopy;
    for (const QJsonValue line : days_.program().read(control(dlg230::BackupList), "d230")["items"].toArray()) {
        if (line.toString().startsWith(QStringLiteral(" 1\t"))) newestCopy = line.toString().trimmed();
    }
    ASSERT_FALSE(newestCopy.isEmpty());
    ASSERT_TRUE(days_.program().click(control(dlg230::BackupList), newestCopy) && days_.program().click(control(dlg230::OK)))
        << days_.program().lastError().toStdString();
    ASSERT_TRUE(steps().answerBox(QStringLiteral("Skal jeg genskabe databasen fra backup"), "Alt+J")) << why();
    // the restored file is checked and found sound: nothing more is said
    EXPECT_FALSE(days_.program().waitFor([&] { return !days_.program().box().isEmpty(); }, 2000))
        << days_.program().box()["text"].toString().toStdString();
    ASSERT_TRUE(days_.program().waitForWindow("d101")) << why();
    ASSERT_TRUE(steps().exitProgram()) << why();

    ASSERT_TRUE(days_.start()) << why();
    EXPECT_TRUE(entryCaption().contains(road.firstNumber)) << entryCaption().toStdString();
    ASSERT_TRUE(steps().exitProgram()) << why();
}

INSTANTIATE_TEST_SUITE_P(Editions, Restore, ::testing::Values(kCensus, kRegister),
                         [](const ::testing::TestParamInfo<EditionRoad>& info) {
                             return info.param.edition.toStdString();
                         });

}  // namespace
}  // namespace vurn::test
