// The first start and the entry of records by keys alone, on the real programs started as
// processes: no click from the start page to the records typed. Every Tab lands where the user
// sees the focus (a shown edit or button, never a read-only box), the button beside the field of
// the parts ("Vælg") is a stop of Tab and is pressed with Space, the part choice is made with
// the keys, the keys typed after it land in the field after the parts, and the choice is not
// offered a second time on the way on. Each road runs in every edition that has its form: the
// census editions share one, the register editions another.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonObject>
#include <memory>

#include "dialogs/d141.h"
#include "dialogs/d142.h"
#include "driver/driven_program.h"
#include "support/temp_folder.h"
#include "transcriber_steps.h"

namespace vurn::test {
namespace {

using driver::DrivenProgram;

constexpr int kMostTabs = 70;
const QString kPartChoice = QStringLiteral("d231");
const QString kChoose = QStringLiteral("V\u00e6lg");

QString control(int id) { return QStringLiteral("c%1").arg(id); }

// The edition of that name, beside VURN_cenA as the build puts it.
QString edition(const QString& name) { return QFileInfo(QStringLiteral(VURN_PROGRAM)).dir().filePath(name); }

// One edition's program in a fresh folder, driven by keys.
class KeyboardRoad : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        program_ = std::make_unique<DrivenProgram>(driver::DrivenProgramSetup{
            .program = edition(QString::fromLatin1(GetParam())), .folder = QString::fromStdString(folder_.path().string()),
            .configHome = QString::fromStdString(settings_.path().string())});
        ASSERT_TRUE(program_->start()) << program_->lastError().toStdString();
        steps_ = std::make_unique<TranscriberSteps>(*program_);
        ASSERT_TRUE(steps_->waitForStartPage()) << why();
    }

    DrivenProgram& program() { return *program_; }
    std::string why() { return steps_->why().toStdString(); }
    QJsonObject focus() { return program().state().value("focus").toObject(); }

    // A key, and the focus afterwards where the user sees it: in a shown edit or on a shown
    // button of the window in front. False with why() otherwise.
    bool press(const QString& keys) {
        if (!steps_->pressKey(keys)) return false;
        return focusSeen("after " + keys);
    }
    bool focusSeen(const QString& when) {
        QJsonObject shown;
        const bool seen = program().waitFor(
            [&] {
                shown = focus();
                const QString kind = shown.value("class").toString();
                return shown.value("visible").toBool() &&
                       (kind == "QLineEdit" || kind == "QPlainTextEdit" || kind.endsWith("Button") || kind == "QListWidget");
            },
            2000);
        return seen || steps_->fail(when + " the focus shows nowhere");
    }
    // Tab, as often as needed, until `name` has the focus; every Tab on the way lands where the
    // user sees it, and no dialog opens on the way.
    bool tabTo(const QString& name) {
        for (int tabs = 0; program().focusedControl() != name; ++tabs) {
            if (tabs == kMostTabs) return steps_->fail("Tab never reached " + name);
            if (!press("Tab")) return false;
            if (program().state().contains("modal")) return steps_->fail("a dialog opened on the way to " + name);
        }
        return true;
    }
    bool tabToField(int group, int field) { return tabTo(fieldControl(group, field)); }
    // The same to the button with that caption.
    bool tabToButton(const QString& caption) {
        for (int tabs = 0; focus().value("text").toString() != caption; ++tabs) {
            if (tabs == kMostTabs) return steps_->fail("Tab never reached \"" + caption + "\"");
            if (!press("Tab")) return false;
            if (program().state().contains("modal")) return steps_->fail("a dialog opened on the way to " + caption);
        }
        return focus().value("class").toString().endsWith("Button") || steps_->fail(caption + " is no button");
    }
    // Tab from the field just typed: the very next stop is the button with that caption.
    bool nextTabIsButton(const QString& caption) {
        if (!press("Tab")) return false;
        const QJsonObject now = focus();
        if (!now.value("class").toString().endsWith("Button") || now.value("text").toString() != caption) {
            return steps_->fail("Tab did not go to \"" + caption + "\"");
        }
        return true;
    }
    // Types into the field that has the focus, and the field shows it: no key is lost.
    bool typeInto(int group, int field, const QString& text) {
        if (program().focusedControl() != fieldControl(group, field)) return steps_->fail("not in " + fieldControl(group, field));
        if (!program().type(text) || steps_->fieldText(group, field) != text) {
            return steps_->fail(fieldControl(group, field) + " did not take every key of " + text);
        }
        return true;
    }
    // "Vælg" pressed with Space, the parts chosen with the keys: Tab to the first part, then
    // `keys` (Down to a census and Space, or Space and Tab from part to part), Enter is OK. A part
    // that brings its parent along says so (Enter).
    bool chooseWithKeys(const QStringList& keys) {
        if (!steps_->pressKey("Space") || !program().waitForWindow(kPartChoice)) return steps_->fail("Space did not open the choice");
        for (int tabs = 0; !focus().value("class").toString().endsWith("Box") &&
                           focus().value("class") != QLatin1String("QRadioButton");
             ++tabs) {
            if (tabs == kMostTabs || !steps_->pressKey("Tab")) return steps_->fail("Tab did not reach the parts");
        }
        for (const QString& key : keys) {
            if (!steps_->pressKey(key)) return false;
        }
        if (!steps_->pressKey("Return")) return false;
        if (program().waitFor([&] { return !program().box().isEmpty(); }, 1000) &&
            !steps_->answerBox(QStringLiteral("medtages"), "Return")) {
            return false;
        }
        if (!program().waitFor([&] { return program().frontWindow() == QLatin1String("d101"); })) {
            return steps_->fail("the choice did not close with Enter");
        }
        return focusSeen("after the choice");
    }
    // Right after the choice the focus is in the field after the parts (3), so the keys typed at
    // once land there. Shift+Tab goes back over "Vælg" to the number, Tab on over it again: no
    // stop shows no focus, and the choice is not offered again.
    bool backOverTheChoiceAndOn() {
        if (program().focusedControl() != fieldControl(kDocGroup, 3)) return steps_->fail("the choice left the focus elsewhere");
        for (const char* keys : {"Shift+Tab", "Shift+Tab", "Tab", "Tab"}) {
            if (!press(keys)) return false;
            if (program().state().contains("modal")) return steps_->fail(QStringLiteral("a dialog opened at ") + keys);
        }
        if (program().focusedControl() != fieldControl(kDocGroup, 3)) return steps_->fail("Tab did not come back to field 3");
        return true;
    }
    // Tab from the parish typed: its look-up may offer the parishes of that name, Enter takes the
    // first.
    bool leaveParish() {
        if (!steps_->pressKey("Tab")) return false;
        if (program().waitFor([&] { return program().frontWindow() == QLatin1String("d223"); }, 1000) &&
            (!steps_->pressKey("Return") || !program().waitForWindow("d101"))) {
            return steps_->fail("the parish list did not take Enter");
        }
        return focusSeen("after the parish");
    }
    // The start page's button with the focus moved to it by Tab, pressed with Enter.
    bool startPageButton(int controlId) { return tabTo(control(controlId)) && steps_->pressKey("Return"); }
    // A user profile typed and saved with Alt+G, from "Brugerdata", which has the focus at the start.
    bool userByKeys() {
        if (!steps_->pressKey("Return") || !program().waitForFocus(fieldControl(kUserGroup, 1))) {
            return steps_->fail("Enter on \"Brugerdata\" did not open the user page");
        }
        if (!typeInto(kUserGroup, 1, "amb") || !tabToField(kUserGroup, 2) || !typeInto(kUserGroup, 2, "Anna Berg")) return false;
        if (!steps_->pressKey("Alt+G") || !program().waitForFocus(control(dlg142::Brugerdata))) {
            return steps_->fail("the user was not saved");
        }
        return true;
    }
    // The first record of a group saved with Alt+G, and the new record after it left with
    // "Af&bryd" (Alt+B).
    bool savedWithAltG() {
        if (!steps_->pressKey("Alt+G")) return false;
        if (!program().waitFor([&] { return steps_->recordCount() == "1" || !program().box().isEmpty(); }) ||
            !program().box().isEmpty()) {
            return steps_->fail("the record was not saved");
        }
        return steps_->leaveNewRecord();
    }
    // The documentation saved with Alt+G; the new transcription is ready, the start page back.
    bool saveDocumentation() { return steps_->saveDocumentation(); }

    TempFolder folder_;
    TempFolder settings_;
    std::unique_ptr<DrivenProgram> program_;
    std::unique_ptr<TranscriberSteps> steps_;
};

class CensusByKeys : public KeyboardRoad {};
class RegisterByKeys : public KeyboardRoad {};

// Household fields: the year, the place and the household's number.
constexpr int kYear = 4, kPlace = 5, kHouseholdNumber = 6;

TEST_P(CensusByKeys, FirstStartAndAHouseholdByKeysAlone) {
    ASSERT_TRUE(userByKeys()) << why();
    ASSERT_TRUE(startPageButton(dlg142::DokumentationAfIndtastning)) << why();
    ASSERT_TRUE(program().waitForFocus(fieldControl(kDocGroup, 1))) << "the documentation page did not open";
    ASSERT_TRUE(typeInto(kDocGroup, 1, "k1845")) << why();
    // "Folketælling" is a box the user does not type in: Tab goes to its "Vælg"
    ASSERT_TRUE(nextTabIsButton(kChoose)) << why();
    ASSERT_TRUE(chooseWithKeys({"Down", "Down", "Space"})) << why();
    EXPECT_EQ(steps_->fieldText(kDocGroup, 2), "CEN-1845 CEN-1845-Personer");
    ASSERT_TRUE(backOverTheChoiceAndOn()) << why();
    ASSERT_TRUE(typeInto(kDocGroup, 3, "Ribe")) << why();
    ASSERT_TRUE(leaveParish()) << why();
    ASSERT_TRUE(tabToField(kDocGroup, 11)) << why();
    ASSERT_TRUE(typeInto(kDocGroup, 11, "C 123")) << why();
    ASSERT_TRUE(tabToField(kDocGroup, 13)) << why();
    ASSERT_TRUE(typeInto(kDocGroup, 13, "amb")) << why();
    // "AO-mappe" beside the image folder is on the road too: Space opens its file dialog, and
    // after Escape the focus is back on the button
    ASSERT_TRUE(tabToButton("AO-mappe")) << why();
    ASSERT_TRUE(steps_->pressKey("Space")) << why();
    ASSERT_TRUE(program().waitFor([&] {
        return program().state().value("modal").toObject().value("class") == QLatin1String("QFileDialog");
    })) << "Space on \"AO-mappe\" opened no file dialog";
    ASSERT_TRUE(steps_->pressKey("Escape") && program().waitFor([&] { return !program().state().contains("modal"); }))
        << "the file dialog did not close with Escape";
    ASSERT_TRUE(focusSeen("after the file dialog")) << why();
    ASSERT_TRUE(saveDocumentation()) << why();

    ASSERT_TRUE(startPageButton(dlg142::IndtastningEtc)) << why();
    ASSERT_TRUE(program().waitFor([&] { return program().read(control(dlg141::TabBar)).value("ok").toBool(); }))
        << "the entry form did not open";
    ASSERT_TRUE(press("Ctrl+2")) << why();
    ASSERT_TRUE(program().waitFor([&] { return steps_->focusedField(kHouseholds) != 0; })) << "Ctrl+2 did not open the households";
    // round the record to the year: no stop on the way shows no focus, the year takes its keys
    ASSERT_TRUE(tabToField(kHouseholds, kYear)) << why();
    ASSERT_TRUE(typeInto(kHouseholds, kYear, "1845")) << why();
    ASSERT_TRUE(tabToField(kHouseholds, kPlace) && typeInto(kHouseholds, kPlace, "Ribe")) << why();
    ASSERT_TRUE(tabToField(kHouseholds, kHouseholdNumber) && typeInto(kHouseholds, kHouseholdNumber, "1")) << why();
    ASSERT_TRUE(savedWithAltG()) << why();

    // the table view and back with "Enkelt post" (Alt+E): the focus is in the year, where the
    // keys work, and Ctrl with a group's number goes to that group's tab
    ASSERT_TRUE(steps_->openTableView()) << why();
    ASSERT_TRUE(steps_->pressKey("Alt+E")) << why();
    ASSERT_TRUE(program().waitForFocus(fieldControl(kHouseholds, kYear))) << "\"Enkelt post\" left the focus elsewhere";
    ASSERT_TRUE(press("Ctrl+3")) << why();
    ASSERT_TRUE(program().waitFor([&] { return steps_->focusedField(kPersons) != 0; })) << "Ctrl+3 did not open the persons";
    ASSERT_TRUE(steps_->exitProgram()) << why();
}

INSTANTIATE_TEST_SUITE_P(CensusEditions, CensusByKeys, ::testing::Values("VURN_cenA", "VURN_cenB"));

// The register's groups: baptisms (the child's name its third field) and burials.
constexpr int kBaptisms = 2, kBaptismDate = 2, kChildsName = 3, kBurials = 4;

TEST_P(RegisterByKeys, FirstStartWithThePartsChosenByKeys) {
    ASSERT_TRUE(userByKeys()) << why();
    ASSERT_TRUE(startPageButton(dlg142::DokumentationAfIndtastning)) << why();
    ASSERT_TRUE(program().waitForFocus(fieldControl(kDocGroup, 1))) << "the documentation page did not open";
    ASSERT_TRUE(typeInto(kDocGroup, 1, "r1")) << why();
    // "Dele" is a box the user does not type in: Tab goes to its "Vælg"
    ASSERT_TRUE(nextTabIsButton(kChoose)) << why();
    ASSERT_TRUE(chooseWithKeys({"Space", "Tab", "Space", "Tab", "Space"})) << why();
    EXPECT_FALSE(steps_->fieldText(kDocGroup, 2).trimmed().isEmpty());
    ASSERT_TRUE(backOverTheChoiceAndOn()) << why();
    ASSERT_TRUE(typeInto(kDocGroup, 3, "Ribe")) << why();
    ASSERT_TRUE(leaveParish()) << why();
    ASSERT_TRUE(tabToField(kDocGroup, 7) && typeInto(kDocGroup, 7, "1800-1810")) << why();
    ASSERT_TRUE(tabToField(kDocGroup, 8) && typeInto(kDocGroup, 8, "C 1")) << why();
    ASSERT_TRUE(tabToField(kDocGroup, 10) && typeInto(kDocGroup, 10, "amb")) << why();
    ASSERT_TRUE(saveDocumentation()) << why();
    ASSERT_TRUE(startPageButton(dlg142::IndtastningEtc)) << why();
    ASSERT_TRUE(program().waitFor([&] { return program().read(control(dlg141::TabBar)).value("ok").toBool(); }))
        << "the entry form did not open";
    ASSERT_TRUE(press("Ctrl+2")) << why();
    ASSERT_TRUE(program().waitFor([&] { return steps_->focusedField(kBaptisms) != 0; })) << "Ctrl+2 did not open the baptisms";
    ASSERT_TRUE(tabToField(kBaptisms, kBaptismDate) && typeInto(kBaptisms, kBaptismDate, "3 maj 1850")) << why();
    ASSERT_TRUE(tabToField(kBaptisms, kChildsName) && typeInto(kBaptisms, kChildsName, "Maren")) << why();
    ASSERT_TRUE(savedWithAltG()) << why();
    // the table view and back with "Enkelt post" (Alt+E): the focus is in a field the keys work
    // in, and Ctrl+4 goes to the burials' tab
    ASSERT_TRUE(steps_->openTableView()) << why();
    ASSERT_TRUE(steps_->pressKey("Alt+E") && focusSeen("after \"Enkelt post\"")) << why();
    ASSERT_NE(steps_->focusedField(kBaptisms), 0) << "\"Enkelt post\" left the focus outside the baptisms";
    ASSERT_TRUE(press("Ctrl+4")) << why();
    ASSERT_TRUE(program().waitFor([&] { return steps_->focusedField(kBurials) != 0; })) << "Ctrl+4 did not open the burials";
    ASSERT_TRUE(steps_->exitProgram()) << why();
}

INSTANTIATE_TEST_SUITE_P(RegisterEditions, RegisterByKeys, ::testing::Values("VURN_reg", "VURN_regA"));

}  // namespace
}  // namespace vurn::test
