// The import rules dialog on real widgets: the user types, clicks and picks from the lists, the
// dialog keeps its choices consistent, and SETUP_RULE stores what it shows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/text.h"
#include "dialogs/d186.h"
#include "interchange/import_rules_state.h"
#include "interchange/rules_dialog.h"
#include "interchange/rules_dialog_controls.h"
#include "platform/qt_text.h"
#include "support/modal_answer.h"
#include "support/scripted_prompter.h"

namespace vurn::test {
namespace {

using namespace rules_dialog;

// Finds a control by its object name, the letter c and its id, so id 12 is c12. The result is null
// when there is no such descendant or when it is not a W.
template <typename W>
W* control(QWidget* dialog, int id) {
    return dialog->findChild<W*>(QStringLiteral("c%1").arg(id));
}

// Selects all of an edit's text and types over it, as the user does.
void typeOver(QWidget* dialog, int id, const QString& text) {
    auto* edit = control<QLineEdit>(dialog, id);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty text sends no key and would leave the old text standing, only selected, so
    // clearing a field takes Delete.
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    } else {
        QTest::keyClicks(edit, text);
    }
}

// Picks an entry of a combo box with the keyboard: Home for the first, then Down.
void pickEntry(QWidget* dialog, int id, int entry) {
    auto* combo = control<QComboBox>(dialog, id);
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    // Entries count from 1: Home already stands on the first, so entry 4 takes three Down keys and
    // entry 1 none.
    for (int k = 1; k < entry; ++k) QTest::keyClick(combo, Qt::Key_Down);
}

// Clicks a radio button or check box on its indicator, where a user aims (the widget may be
// wider than its text, and a click beside the text does nothing).
void clickChoice(QWidget* dialog, int id) {
    auto* button = control<QAbstractButton>(dialog, id);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Gives the text of a line edit or, failing that, of a label. An id that is neither gives an empty
// string, the same as an empty control does.
QString shown(QWidget* dialog, int id) {
    if (auto* edit = control<QLineEdit>(dialog, id)) return edit->text();
    if (auto* label = control<QLabel>(dialog, id)) return label->text();
    return {};
}

// Each test gets a fresh fixture, so rules stored by one test do not reach the next. Tests go
// through run, which opens the dialog and lets their steps work on it; afterwards they check
// state.rules and the boxes that were shown.
class RulesDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DLGLOAD(dlg186::Template, dialog()));
        wireRulesDialog(dialog());
        ImportRuleSet& rules = state.rules;
        // One more than the number of fields: the names below fill 1 to 5, and 6 is the first free
        // one.
        rules.fieldsInUse = 6;
        const char* names[] = {"Nr", "Navn", "Alder", "Svar", "Stilling"};
        for (int k = 1; k <= 5; ++k) rules.fieldNames.at(k) = fixedWidth(names[k - 1], kRuleNameWidth);
        // Only columns 1 and 2 get a sample value. The number 101 lets field 1 take a number
        // shift, and the words in field 2 make the dialog refuse one.
        state.firstRecord.at(1) = fixedWidth("101", kImportValueWidth);
        state.firstRecord.at(2) = fixedWidth("Berg, Anna", kImportValueWidth);
    }
    // Runs before the fixture's members are destroyed, so the shell that holds the dialog record
    // is still there for the release.
    void TearDown() override { DLGRELEASE(dialog()); }

    DialogRecord& dialog() { return shell.dialogs.importRules; }

    // Runs the dialog on field's rule with the user's steps; SETUP_RULE when it did not end with
    // Afbryd, as the import panel does. Returns how the run ended.
    int run(int field, std::function<void(QWidget*)> steps) {
        // The field and the steps must both be in place before DLGRUNMODAL, which does not return
        // until the dialog ends. The steps run while it is open and have to end it themselves with
        // OK or Afbryd.
        state.rules.currentField = field;
        answerNextModal(std::move(steps));
        const int result = DLGRUNMODAL(dialog());
        // After Afbryd the store is left out, so a test can use a second run just to look at what
        // the dialog shows.
        if (result != dlg186::Afbryd) SETUP_RULE();
        return result;
    }

    ShellState shell;
    Installation<ShellState> shellInstalled{shell};
    ImportRulesState state;
    Installation<ImportRulesState> stateInstalled{state};
    ScriptedPrompter boxes;
};

// No choice is clicked here: typing into the split's own fields has to choose the split. The
// second run opens the dialog on the stored rule and must show the same texts, with the radio
// button set.
TEST_F(RulesDialogTest, ASplitTypedInIsStoredAndShownAgain) {
    EXPECT_EQ(run(2,
                  [](QWidget* d) {
                      typeOver(d, dlg186::SplitSeparators, "og/,");
                      typeOver(d, dlg186::SplitNameBefore, "Fornavn");
                      typeOver(d, dlg186::SplitNameAfter, "Efternavn");
                      clickControl(d, dlg186::OK);
                  }),
              dlg186::OK);
    const ImportRule& rule = state.rules.rule(2);
    EXPECT_EQ(rule.type, kRuleSplit);
    EXPECT_EQ(trimRight(rule.text), "og/,");
    EXPECT_EQ(trimRight(rule.name1), "Fornavn");
    EXPECT_EQ(trimRight(rule.name2), "Efternavn");

    QString separators, before, after;
    bool splitChosen = false;
    EXPECT_EQ(run(2,
                  [&](QWidget* d) {
                      separators = shown(d, dlg186::SplitSeparators);
                      before = shown(d, dlg186::SplitNameBefore);
                      after = shown(d, dlg186::SplitNameAfter);
                      splitChosen = control<QRadioButton>(d, dlg186::OpdelFeltdataVed)->isChecked();
                      clickControl(d, dlg186::Afbryd);
                  }),
              dlg186::Afbryd);
    EXPECT_EQ(separators, "og/,");
    EXPECT_EQ(before, "Fornavn");
    EXPECT_EQ(after, "Efternavn");
    EXPECT_TRUE(splitChosen);
    EXPECT_TRUE(boxes.texts().empty());
}

// Skip is a flag beside the rule and not a rule type of its own. Clicking it on a field that
// splits sets skipIfBlank and leaves type and text alone, while IngenRegel in the second run takes
// away both the split and the flag.
TEST_F(RulesDialogTest, SkipOnAFieldThatSplitsKeepsTheSplit) {
    ImportRule& rule = state.rules.rule(2);
    rule.type = kRuleSplit;
    rule.text = fixedWidth("og/,", kRuleTextWidth);
    rule.a1 = 6;
    rule.a2 = 7;
    run(2, [](QWidget* d) {
        clickChoice(d, dlg186::ChoiceSkip);
        clickControl(d, dlg186::OK);
    });
    EXPECT_EQ(rule.type, kRuleSplit);
    EXPECT_EQ(trimRight(rule.text), "og/,");
    EXPECT_TRUE(rule.skipIfBlank);

    run(2, [](QWidget* d) {
        clickChoice(d, dlg186::IngenRegel);
        clickControl(d, dlg186::OK);
    });
    EXPECT_EQ(rule.type, kRuleNone);
    EXPECT_FALSE(rule.skipIfBlank);
}

TEST_F(RulesDialogTest, TranslationEntriesAreAddedReplacedAndRemoved) {
    run(4, [](QWidget* d) {
        EXPECT_FALSE(control<QWidget>(d, dlg186::Tilfoej)->isEnabled());
        const auto add = [d](const QString& from, const QString& to) {
            typeOver(d, dlg186::TranslateFrom, from);
            typeOver(d, dlg186::TranslateTo, to);
            clickControl(d, dlg186::Tilfoej);
        };
        add("ja", "X");
        add("ja", "J");  // the same text again: the later translation replaces the first
        add("nej", "N");
        add("kan", "K");
        add("a|b", "K");  // refused: "|" separates the stored entries
        auto* entries = control<QComboBox>(d, dlg186::TranslateEntries);
        // Five adds leave three entries: ja stands there once, with J, followed by nej and kan,
        // and a|b was refused.
        EXPECT_EQ(entries->count(), 3);
        pickEntry(d, dlg186::TranslateEntries, 1);
        clickControl(d, dlg186::Fjern);  // the last entry takes the place of the first
        typeOver(d, dlg186::TranslateOther, "?");
        clickControl(d, dlg186::OK);
    });
    const ImportRule& rule = state.rules.rule(4);
    EXPECT_EQ(rule.type, kRuleTranslate);
    // With ja removed, kan has moved from the last place to the first, ahead of nej. The final
    // part, with a blank before the arrow, is what was typed in TranslateOther; it is not counted
    // among the entries, so the next run finds two.
    EXPECT_EQ(trimRight(rule.text), "|kan=>K|nej=>N| =>?");

    int count = 0;
    QString other;
    run(4, [&](QWidget* d) {
        count = control<QComboBox>(d, dlg186::TranslateEntries)->count();
        other = shown(d, dlg186::TranslateOther);
        clickControl(d, dlg186::Afbryd);
    });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(other, "?");
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Tegnet | kan ikke bruges i en overs\xE6ttelse"});
}

TEST_F(RulesDialogTest, ANumberShiftStoresTheDistanceFromTheSample) {
    QString sample;
    run(1, [&](QWidget* d) {
        clickChoice(d, dlg186::TalforskydningAlleTalI);
        // Read once the choice is clicked and before a target is typed. It is field 1's value from
        // the first record, shown without its padding.
        sample = shown(d, dlg186::ShiftSample);
        typeOver(d, dlg186::ShiftTarget, "1");
        typeOver(d, dlg186::ShiftName, "Nr ny");
        clickControl(d, dlg186::OK);
    });
    EXPECT_EQ(sample, "101");
    const ImportRule& rule = state.rules.rule(1);
    EXPECT_EQ(rule.type, kRuleNumberShift);
    EXPECT_EQ(rule.a2, 101);
    EXPECT_EQ(trimRight(rule.name1), "Nr ny");
    EXPECT_TRUE(boxes.texts().empty());

    QString target;
    run(1, [&](QWidget* d) {
        target = shown(d, dlg186::ShiftTarget);
        clickControl(d, dlg186::Afbryd);
    });
    EXPECT_EQ(target, "1");
}

// Each case enters a rule that cannot be stored and presses OK; the dialog must stay open, show
// exactly the listed warnings and leave the rule alone. Afbryd then ends the run, so getting
// Afbryd back also shows that OK did not close the dialog.
TEST_F(RulesDialogTest, RulesThatCannotBeStoredKeepTheDialogOpen) {
    struct Refusal {
        const char* what;
        int field;
        std::function<void(QWidget*)> steps;
        // The boxes of the whole run in order. The shift on a word has two, from the click and the
        // OK together.
        std::vector<std::string> warnings;
    };
    const std::vector<Refusal> refusals = {
        {"shift on a word",
         2,
         [](QWidget* d) { clickChoice(d, dlg186::TalforskydningAlleTalI); },
         {"Denne regel kan kun bruges ved felter med tal", "Denne regel kan kun bruges ved felter med tal"}},
        {"merge without partner",
         3,
         [](QWidget* d) { typeOver(d, dlg186::MergeName, "Hele"); },
         {"V\xE6lg feltet, som data skal sammenl\xE6gges med"}},
        {"shift too far",
         1,
         [](QWidget* d) { typeOver(d, dlg186::ShiftTarget, "9999"); },
         {"Forskydningen er for stor - den kan h\xF8jst skrives med 4 cifre"}},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        boxes.clear();
        // A copy and not a reference, or the comparison at the end would hold the rule against
        // itself.
        const ImportRule before = state.rules.rule(r.field);
        bool stillOpen = false;
        EXPECT_EQ(run(r.field,
                      [&](QWidget* d) {
                          r.steps(d);
                          clickControl(d, dlg186::OK);
                          stillOpen = d->isVisible();
                          clickControl(d, dlg186::Afbryd);
                      }),
                  dlg186::Afbryd);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(boxes.texts(), r.warnings);
        EXPECT_TRUE(state.rules.rule(r.field) == before);
    }
}

// The list leaves out field 3, which the rule belongs to, and shows the unnamed field 4 by its
// number alone. Its fourth entry is therefore field 5, and a1 must hold that field number, not the
// place in the list.
TEST_F(RulesDialogTest, AMergeTakesThePartnerPickedFromTheList) {
    state.rules.fieldNames.at(4) = fixedWidth("", kRuleNameWidth);  // a column without a name ends nothing
    QStringList partners;
    run(3, [&](QWidget* d) {
        auto* list = control<QComboBox>(d, dlg186::MergePartner);
        EXPECT_FALSE(list->isEnabled());
        typeOver(d, dlg186::MergeJoin, "\"\"");
        typeOver(d, dlg186::MergeName, "Hele");
        EXPECT_TRUE(list->isEnabled());
        for (int k = 0; k < list->count(); ++k) partners << list->itemText(k);
        pickEntry(d, dlg186::MergePartner, 4);
        clickControl(d, dlg186::OK);
    });
    EXPECT_EQ(partners, (QStringList{"   1Nr", "   2Navn", "   4", "   5Stilling"}));
    const ImportRule& rule = state.rules.rule(3);
    EXPECT_EQ(rule.type, kRuleMerge);
    EXPECT_EQ(rule.a1, 5);
    EXPECT_EQ(trimRight(rule.text), "\"\"");
    EXPECT_EQ(state.rules.fieldsInUse, 6);
}

TEST_F(RulesDialogTest, AnAgeSplitWithoutUnitsGetsTheUsualOnes) {
    QString units;
    run(3, [&](QWidget* d) {
        clickChoice(d, dlg186::AlderOpdelesVed);
        units = shown(d, dlg186::AgeUnits);
        typeOver(d, dlg186::AgeRestName, "Alder rest");
        clickControl(d, dlg186::OK);
    });
    EXPECT_EQ(fromQString(units), "\xE5r/md/ug/dg");
    EXPECT_EQ(state.rules.rule(3).type, kRuleAgeSplit);
    // The units filled in by the click have to reach the rule as well, though the user typed
    // nothing there.
    EXPECT_EQ(trimRight(state.rules.rule(3).text), "\xE5r/md/ug/dg");
}

// The flag is set beforehand on a field without a rule. Once a fixed text is typed, the box must
// be visible and already checked, so the click turns it off and OK stores false.
TEST_F(RulesDialogTest, AFixedTextShowsTheSkipBoxAsTheFieldsFlagStands) {
    state.rules.rule(5).skipIfBlank = true;
    bool boxShown = false, boxChecked = false;
    run(5, [&](QWidget* d) {
        typeOver(d, dlg186::FixedText, "Ribe");
        auto* box = control<QAbstractButton>(d, dlg186::FixedSkip);
        boxShown = box->isVisible();
        boxChecked = box->isChecked();
        clickChoice(d, dlg186::FixedSkip);
        clickControl(d, dlg186::OK);
    });
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(boxChecked);
    EXPECT_EQ(state.rules.rule(5).type, kRuleFixedText);
    EXPECT_EQ(trimRight(state.rules.rule(5).text), "Ribe");
    EXPECT_FALSE(state.rules.rule(5).skipIfBlank);
}

TEST_F(RulesDialogTest, AMultipleSplitTakesTheCountTypedBesideItsBox) {
    QString countShown;
    run(2, [&](QWidget* d) {
        // This radio button is found by a name of its own and not by an id, so clickChoice cannot
        // be used; the click goes to the same spot on the indicator.
        auto* choice = d->findChild<QRadioButton*>(QString::fromLatin1(kChoiceMultipleSplitName));
        ASSERT_NE(choice, nullptr);
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
        countShown = shown(d, dlg186::MultipleCountText);
        typeOver(d, dlg186::MultipleSeparators, "\"-\"");
        typeOver(d, dlg186::MultipleCountText, "4");
        typeOver(d, dlg186::MultipleName, "Del #");
        clickControl(d, dlg186::OK);
    });
    EXPECT_EQ(countShown, "2");
    const ImportRule& rule = state.rules.rule(2);
    EXPECT_EQ(rule.type, kRuleMultipleSplit);
    EXPECT_EQ(rule.a1, 4);
    EXPECT_EQ(trimRight(rule.text), "\"-\"");
    EXPECT_EQ(trimRight(rule.name1), "Del #");

    QString countAgain;
    int boxAgain = 0;
    run(2, [&](QWidget* d) {
        countAgain = shown(d, dlg186::MultipleCountText);
        // The count stands in two controls, an edit and a spin box, and both must show the stored
        // 4.
        boxAgain = control<QSpinBox>(d, dlg186::MultipleCount)->value();
        clickControl(d, dlg186::Afbryd);
    });
    EXPECT_EQ(countAgain, "4");
    EXPECT_EQ(boxAgain, 4);
}

}  // namespace
}  // namespace vurn::test
