// "Erstat alle" on the real programs, a census edition and a register edition, as a proof-reader
// uses it: records typed with the keyboard, "Korrektur", Ctrl+H in the field to replace in, the
// search text, the replacement and the record range typed into the dialog. A value the
// replacement would make longer than its field keeps its ending: it is left as it was and the
// report says how many were left and why. A range of the one record shown replaces in that record.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "dialogs/d234.h"
#include "driver/driven_program.h"
#include "edition_days.h"
#include "support/stored_posts.h"
#include "support/temp_folder.h"
#include "transcriber_steps.h"

namespace vurn::test {
namespace {

using Values = std::vector<std::string>;

// One edition's way to three proof-read records of a group. The key field of the first holds a
// value that the replacement of "e" keeps within the field; those of the other two would grow
// past it (the 200 characters of a baptism's parents, the 60 of a census name).
struct EditionRoad {
    QString edition;
    QString database;                    // the transcription's file
    std::function<bool(TranscriberSteps&, const FormDefinition&)> document;
    int group = 0;
    QString tab;
    int keyField = 0;
    QString keyLabel;
    int keyValue = 0;                    // the key field's place among a stored post's values
    int fieldLength = 0;
    QString growing;                     // replaces "e": each "e" makes the value this much longer but one
    std::vector<FieldTexts> records;
    Values keyValues;                    // the key field of each record as typed
};

const EditionRoad kRegister{
    "VURN_regB", "R1850.vdb",
    [](TranscriberSteps& steps, const FormDefinition& form) {
        return steps.documentRegister(form, {"r1850", "Ribe", "1850-1891", "KB 12", "AMB"});
    },
    2, QStringLiteral("F\u00f8dsel og D\u00e5b"), 5, QStringLiteral("For\u00e6ldre"), 4, 200, "e" + QString(58, 'x'),
    {{{2, "3 maj 1850"}, {3, "Hans"}, {5, "Ole Hansen"}},
     {{2, "4 maj 1850"}, {3, "Niels"}, {5, "Peder Nr9 og Kirsten Olsdatter"}},
     {{2, "5 maj 1850"}, {3, "Anders"}, {5, "Peder Nr10 og Kirsten Olsdatter"}}},
    {"Ole Hansen", "Peder Nr9 og Kirsten Olsdatter", "Peder Nr10 og Kirsten Olsdatter"}};

const EditionRoad kCensus{
    "VURN_cenA", "K1801.vdb",
    [](TranscriberSteps& steps, const FormDefinition&) {
        return steps.documentTranscription({"k1801", "CEN-1801", "Ribe", "C 123", "AMB", ""});
    },
    kCensus1801, QStringLiteral("CEN-1801"), 6, QStringLiteral("Navn"), 5, 60, "e" + QString(20, 'x'),
    {{{2, "1801"}, {3, "Ribe"}, {4, "1"}, {6, "Ole Bo"}, {8, "40"}},
     {{2, "1801"}, {3, "Ribe"}, {4, "1"}, {6, "Peder Olsen"}, {8, "41"}},
     {{2, "1801"}, {3, "Ribe"}, {4, "2"}, {6, "Peder Jensen"}, {8, "42"}}},
    {"Ole Bo", "Peder Olsen", "Peder Jensen"}};

// A failing case names its edition.
void PrintTo(const EditionRoad& road, std::ostream* os) { *os << road.edition.toStdString(); }

// Every "e" of `value` replaced, as "Erstat alle" replaces them in one value.
std::string everyEReplaced(const std::string& value, const QString& replacement) {
    std::string replaced;
    for (const char c : value) replaced += c == 'e' ? replacement.toStdString() : std::string(1, c);
    return replaced;
}

class ReplaceAll : public ::testing::TestWithParam<EditionRoad> {
protected:
    void SetUp() override {
        const EditionRoad& road = GetParam();
        days_.emplace(editionBeside(QStringLiteral(VURN_PROGRAM), road.edition));
        ASSERT_TRUE(days_->start()) << why();
        const FormDefinition form = editionDefinition(days_->programPath());
        ASSERT_TRUE(steps().createUser("amb", "Anna Marie Berg Holm") && road.document(steps(), form) &&
                    steps().openForEntry(road.group, road.tab, false))
            << why();
        for (const FieldTexts& record : road.records) {
            ASSERT_TRUE(steps().typeRecord(road.group, record)) << why();
        }
        ASSERT_TRUE(steps().leaveNewRecord() && steps().backToStartPage()) << why();
        ASSERT_EQ(stored(), road.keyValues);
        ASSERT_TRUE(steps().openForEntry(road.group, road.tab, true)) << why();
    }
    void TearDown() override {
        if (days_ && !HasFatalFailure()) {
            EXPECT_TRUE(steps().exitProgram()) << why();
        }
    }

    // Record `shown` in the form, Ctrl+H in the key field, "e" to be replaced by `replacement`
    // in records from..to, "&Erstat alle": the report's text, answered with Enter.
    QString replaceAllIn(int shown, int from, int to, const QString& replacement) {
        const EditionRoad& road = GetParam();
        driver::DrivenProgram& p = days_->program();
        if (!steps().goToRecord(QString::number(shown)) || !p.click(fieldControl(road.group, road.keyField)) ||
            !steps().pressKey("Ctrl+H") || !p.waitForWindow("d234")) {
            ADD_FAILURE() << "no replace dialog: " << why();
            return {};
        }
        const auto typeInto = [&](int control, const QString& text) {
            return p.click(QStringLiteral("c%1").arg(control)) && p.key("Ctrl+A") && p.type(text);
        };
        if (!typeInto(dlg234::Edit1199, "e") || !typeInto(dlg234::Replacement, replacement) ||
            !typeInto(dlg234::Edit1228, QString::number(to)) || !typeInto(dlg234::Edit1226, QString::number(from)) ||
            !p.waitFor([&] { return p.read(QStringLiteral("c%1").arg(dlg234::ErstatAlle), "d234").value("enabled").toBool(); }) ||
            !p.click(QStringLiteral("c%1").arg(dlg234::ErstatAlle))) {
            ADD_FAILURE() << "the dialog did not take the replacement: " << p.lastError().toStdString();
            return {};
        }
        QJsonObject box;
        if (!p.waitFor([&] { return !(box = p.box()).isEmpty(); }) || !steps().answerBox("feltet", "Return")) {
            ADD_FAILURE() << "no report: " << why();
            return {};
        }
        return box.value("text").toString();
    }
    QString notFoundLine() const { return "Jeg kan ikke finde flere \"e\"\ni feltet: " + GetParam().keyLabel; }
    Values stored() { return storedColumn(days_->folder() / GetParam().database.toStdString(), GetParam().group, GetParam().keyValue); }

    TranscriberSteps& steps() { return days_->steps(); }
    std::string why() const { return days_->why(); }

    std::optional<EditionDays> days_;  // made for the edition of the test's parameter
};

TEST_P(ReplaceAll, LeavesAValueItWouldMakeLongerThanItsFieldAsItWasAndSaysHowManyAndWhy) {
    const EditionRoad& road = GetParam();
    const QString told = replaceAllIn(1, 1, 3, road.growing);
    EXPECT_EQ(told.toStdString(), (notFoundLine() + "\n1 v\u00e6rdi er \u00e6ndret\n2 v\u00e6rdier er ikke \u00e6ndret: "
                                                    "med erstatningen bliver de l\u00e6ngere end feltets " +
                                   QString::number(road.fieldLength) + " tegn")
                                      .toStdString());
    const Values expected{everyEReplaced(road.keyValues[0], road.growing), road.keyValues[1], road.keyValues[2]};
    EXPECT_EQ(stored(), expected);
    // the one value changed is whole, though longer than it was
    EXPECT_GT(expected[0].size(), road.keyValues[0].size());
}

TEST_P(ReplaceAll, ARangeOfTheOneRecordShownReplacesInThatRecord) {
    const EditionRoad& road = GetParam();
    EXPECT_EQ(replaceAllIn(3, 3, 3, "i").toStdString(), (notFoundLine() + "\n1 v\u00e6rdi er \u00e6ndret").toStdString());
    EXPECT_EQ(stored(), (Values{road.keyValues[0], road.keyValues[1], everyEReplaced(road.keyValues[2], "i")}));
}

INSTANTIATE_TEST_SUITE_P(Editions, ReplaceAll, ::testing::Values(kRegister, kCensus),
                         [](const ::testing::TestParamInfo<EditionRoad>& info) {
                             return info.param.edition.toStdString();
                         });

}  // namespace
}  // namespace vurn::test
