/*
 * Lets the user choose one import rule for the current field, fill in its texts and store the
 * result in that field's rule. Wired events enter through RULE_SETUP: INIT copies the rule into
 * the controls, later clicks and edits select the matching choice, and keepConsistent then adjusts
 * the controls that depend on it. The radio buttons are the only record of the choice; ruleProblem
 * and storeRule both read it back through selectedChoice. SETUP_RULE runs after the dialog and
 * works on the rule set's current field, so that number must still be the one INIT saw.
 */
#include "interchange/rules_dialog.h"

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <optional>

#include "app/definition/separated_file.h"
#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/text.h"
#include "dialogs/d186.h"
#include "interchange/import_rules_state.h"
#include "interchange/rules_dialog_controls.h"
#include "platform/qt_text.h"

namespace vurn {

using namespace rules_dialog;

namespace {

// The units an age split gets when its own are blank, both when a stored rule is shown and when
// that choice is selected with an empty units edit. The escape is the Latin-1 code of the letter
// å.
const std::string kDefaultUnits = "\xE5r/md/ug/dg";
// The text for all other values is brought to this width inside the table. The padding does not
// count against the table's length, because ruleProblem trims it off before measuring.
constexpr std::size_t kTranslationOtherWidth = 100;
constexpr std::size_t kShiftTargetWidth = 8;

// Nothing stands for no checked button or an unknown id, while None is the user's own choice of no
// rule: storeRule leaves the rule alone for the first and sets kRuleNone for the second. Skip has
// no rule type; it lives in the rule's skipIfBlank flag.
enum class Choice {
    Nothing,
    None,
    Skip,
    FixedText,
    DateCheck,
    NumberShift,
    AgeSplit,
    Split,
    MultipleSplit,
    Merge,
    DoubleLine,
    Translate,
    CopyPrevious,
    NameSplit
};

// Ties a choice to its radio button. The name is looked at only when the id is 0, so a row needs
// one of the two.
struct ChoiceControl {
    Choice choice;
    int id;                 // 0 for a choice without a control id
    std::string_view name;  // the object name of a choice without a control id
};

// Each choice but Nothing has one row. A new choice needs a row here and a case in both initialise
// and storeRule; without the row choose cannot check its button and selectedChoice never reports
// it.
constexpr ChoiceControl kChoices[] = {
    {Choice::None, dlg186::IngenRegel, {}},
    {Choice::Skip, dlg186::ChoiceSkip, {}},
    {Choice::FixedText, dlg186::TilfoejFeltMedFast, {}},
    {Choice::DateCheck, dlg186::DatoKontrol, {}},
    {Choice::NumberShift, dlg186::TalforskydningAlleTalI, {}},
    {Choice::AgeSplit, dlg186::AlderOpdelesVed, {}},
    {Choice::Split, dlg186::OpdelFeltdataVed, {}},
    {Choice::MultipleSplit, 0, kChoiceMultipleSplitName},
    {Choice::Merge, dlg186::SammenlaegDataMed, {}},
    {Choice::DoubleLine, 0, kChoiceDoubleLineName},
    {Choice::Translate, dlg186::OversaetFeltdataFra, {}},
    {Choice::CopyPrevious, dlg186::HvisFeltetErBlankt, {}},
    {Choice::NameSplit, 0, kChoiceNameSplitName},
};

// The edits initialise empties before it shows a rule, so that a text left from another field's
// rule is not stored with this one. The edit beside the piece count is not listed because
// setPieceCount writes it.
constexpr int kEdits[] = {
    dlg186::SplitSeparators, dlg186::SplitNameBefore,    dlg186::SplitNameAfter, dlg186::MergeJoin,
    dlg186::MergeName,       dlg186::FixedText,          dlg186::FixedName,      dlg186::DateInvalidName,
    dlg186::DateYearName,    dlg186::TranslateFrom,      dlg186::TranslateTo,    dlg186::TranslateOther,
    dlg186::AgeUnits,        dlg186::AgeRestName,        dlg186::DoubleLineName, dlg186::ShiftTarget,
    dlg186::ShiftName,       dlg186::MultipleSeparators, dlg186::MultipleName,   dlg186::NameFirstPart,
    dlg186::NameSecondPart,  dlg186::ShiftSample};

// Null when the control is missing or is not a radio button, so callers test the result before
// using it.
QRadioButton* choiceButton(const DialogRecord& dialog, const ChoiceControl& control) {
    if (control.id != 0) return qobject_cast<QRadioButton*>(dialogControl(dialog, control.id));
    QDialog* window = dialogWidget(dialog);
    return window == nullptr ? nullptr : window->findChild<QRadioButton*>(QString::fromLatin1(control.name));
}

// Asks the buttons in table order and returns the first checked one; a button that cannot be found
// counts as unchecked.
Choice selectedChoice(const DialogRecord& dialog) {
    for (const ChoiceControl& control : kChoices) {
        const QRadioButton* button = choiceButton(dialog, control);
        if (button != nullptr && button->isChecked()) return control.choice;
    }
    // ruleProblem turns this into a warning, so neither OK nor SETUP_RULE stores anything while no
    // button is checked.
    return Choice::Nothing;
}

std::string text(DialogRecord& dialog, int id) {
    std::string value;
    return DLGGETTEXT(dialog, id, value) ? value : std::string();
}

// Rule texts are kept padded with blanks to a fixed width; trimming here keeps that padding out of
// the edits.
void setText(DialogRecord& dialog, int id, std::string_view value) {
    DLGSETTEXT(dialog, id, std::string(trimRight(value)));  // a control of this template always takes it
}

void setVisible(const DialogRecord& dialog, int id, bool visible) {
    if (QWidget* w = dialogControl(dialog, id)) w->setVisible(visible);
}

void setEnabled(const DialogRecord& dialog, int id, bool enabled) {
    if (QWidget* w = dialogControl(dialog, id)) w->setEnabled(enabled);
}

// The selector says which number of the control is meant, such as its item count, selection or
// position. A failed read gives 0, which callers take as an empty list or no selection, since list
// items count from 1.
int number(DialogRecord& dialog, int id, int selector) {
    int value = 0;
    return DLGGETNUMBER(dialog, id, value, selector) ? value : 0;
}

bool checked(DialogRecord& dialog, int id) {
    bool flag = false;
    return DLGGETFLAG(dialog, id, flag) && flag;
}

// Points into the shared rule set, so a write through it changes the stored rule at once. Null
// when currentField is outside the range of the rules.
ImportRule* currentRule() {
    ImportRuleSet& rules = importRules().rules;
    return decltype(rules.rules)::inRange(rules.currentField) ? &rules.rule(rules.currentField) : nullptr;
}

// The current field's value in the first record, without surrounding blanks. A number shift is
// worked out from this one value, so it has to be the same when the rule is shown, checked and
// stored.
std::string sampleValue() {
    const ImportRulesState& state = importRules();
    const int field = state.rules.currentField;
    return ImportRecord::inRange(field) ? std::string(trim(state.firstRecord.at(field))) : std::string();
}

// Selects a choice; the skip box of the fixed-text rule shows only with that choice, checked as
// the field's skip flag stands.
void choose(DialogRecord& dialog, Choice choice) {
    // Nothing matches no row, so choosing it leaves the buttons as they are and only hides and
    // clears the skip box.
    for (const ChoiceControl& control : kChoices) {
        if (control.choice != choice) continue;
        if (QRadioButton* button = choiceButton(dialog, control)) button->setChecked(true);
    }
    const bool fixedText = choice == Choice::FixedText;
    const ImportRule* rule = currentRule();
    setVisible(dialog, dlg186::FixedSkip, fixedText);
    // The box is loaded from the stored flag on every call. A call while the fixed text is already
    // chosen would therefore undo a tick that is not stored yet, which is why changed avoids it.
    DLGSETFLAG(dialog, dlg186::FixedSkip, fixedText && rule != nullptr && rule->skipIfBlank);
}

// The translation table of the entries of the list and "alt andet til": "|ja=>J|nej=>N| =>?".
std::string translationTable(DialogRecord& dialog) {
    std::string table;
    const int entries = number(dialog, dlg186::TranslateEntries, ITEMCOUNT);
    for (int k = 1; k <= entries; ++k) {
        std::string entry;
        DLGGETTEXT(dialog, dlg186::TranslateEntries, entry, k);
        table += "|" + std::string(trimRight(entry));
    }
    // The text for all other values goes last because fillTranslation takes the last entry as that
    // one. With an empty list the table is this entry alone.
    return table + "| =>" + fixedWidth(trimRight(text(dialog, dlg186::TranslateOther)), kTranslationOtherWidth);
}

// The typed target as a number, brought to the width given to shiftableNumber; nothing when it
// cannot serve as one.
std::optional<int> shiftTarget(DialogRecord& dialog) {
    return shiftableNumber(fixedWidth(text(dialog, dlg186::ShiftTarget), kShiftTargetWidth));
}

// Why the chosen rule cannot be stored as the dialog holds it; nothing when it can.
std::optional<std::string> ruleProblem(DialogRecord& dialog) {
    switch (selectedChoice(dialog)) {
    case Choice::Nothing:
        return "Intern fejl - manglende regelh\xE5ndtering";
    case Choice::Merge:
        // Positions in the partner list count from 1, so 0 means the user has not picked a field.
        if (number(dialog, dlg186::MergePartner, SELECTION) < 1)
            return "V\xE6lg feltet, som data skal sammenl\xE6gges med";
        return std::nullopt;
    case Choice::NumberShift: {
        const std::optional<int> sample = shiftableNumber(sampleValue());
        if (!sample) return "Denne regel kan kun bruges ved felter med tal";
        const std::optional<int> target = shiftTarget(dialog);
        if (!target) return "Her skal st\xE5 et tal";
        // The shift makes the first record's value become the target: sample 1200 with target 1
        // gives 1200, sample 5 with target 100 gives -94. It is computed as long long so that the
        // difference cannot overflow before it is tested.
        const long long shift = static_cast<long long>(*sample) - *target + 1;
        // The limits are what four characters can hold, sign included, because composeRulesFile
        // writes the shift into a column of that width and rejects a wider one.
        if (shift < -999 || shift > 9999) return "Forskydningen er for stor - den kan h\xF8jst skrives med 4 cifre";
        return std::nullopt;
    }
    case Choice::Translate:
        if (trimRight(translationTable(dialog)).size() > kRuleTextWidth) {
            return "Overs\xE6ttelsestabellen er for lang - fjern nogle af linierne";
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Emptied first, since the entries are appended. fieldsInUse is one more than the last field in
// use, hence the minus 1, and the field itself is left out because it cannot be merged with
// itself.
void fillPartners(DialogRecord& dialog, const ImportRuleSet& rules) {
    DLGSETNUMBER(dialog, dlg186::MergePartner, 0, ITEMCOUNT);
    const int last = std::min(rules.fieldsInUse - 1, kImportFields);
    for (int field = 1; field <= last; ++field) {
        if (field == rules.currentField) continue;
        // The field number fills the first four characters, as in "   4Navn". It has to be read
        // back from there, because leaving out the current field shifts the positions: with field
        // 3 current, field 4 is entry 3.
        DLGSETTEXT(dialog, dlg186::MergePartner,
                   rightAligned(field, 4) + std::string(trimRight(rules.fieldNames.at(field))), APPEND);
    }
    DLGSETNUMBER(dialog, dlg186::MergePartner, 0, SELECTION);  // no partner until the user picks one
}

// Finds the entry by the number in its first four characters. When the stored partner is not
// listed, nothing is selected and OK asks the user to pick a field.
void selectPartner(DialogRecord& dialog, int partner) {
    const int entries = number(dialog, dlg186::MergePartner, ITEMCOUNT);
    for (int k = 1; k <= entries; ++k) {
        std::string entry;
        DLGGETTEXT(dialog, dlg186::MergePartner, entry, k);
        if (readInteger(entry.substr(0, 4)) == partner) DLGSETNUMBER(dialog, dlg186::MergePartner, k, SELECTION);
    }
}

// The reverse of translationTable: of the entries "ja=>J", "nej=>N" and " =>?" the first two go to
// the list, and the last gives "?" to the edit for all other values.
void fillTranslation(DialogRecord& dialog, const std::string& table) {
    const std::vector<std::string> entries = translationEntries(table);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::string entry(trimRight(entries[k]));
        if (k + 1 < entries.size()) {
            DLGSETTEXT(dialog, dlg186::TranslateEntries, entry, APPEND);
        } else if (const std::size_t arrow = entry.find("=>"); arrow != std::string::npos) {
            setText(dialog, dlg186::TranslateOther, entry.substr(arrow + 2));
        }
    }
}

// The largest number of pieces of a multiple split, also shown in the edit beside its box.
void setPieceCount(DialogRecord& dialog, int count) {
    DLGSETNUMBER(dialog, dlg186::MultipleCount, count, POSITION);
    // The number is read back from the box, so the edit shows what the box really holds and not
    // what was asked for.
    setText(dialog, dlg186::MultipleCountText, decimal(number(dialog, dlg186::MultipleCount, POSITION)));
}

// The piece count's box shows its number in the edit beside it, and a number typed there moves
// the box, as an up-down control does with the edit it is bound to.
void linkPieceCountEdit(const DialogRecord& dialog) {
    auto* box = qobject_cast<QSpinBox*>(dialogControl(dialog, dlg186::MultipleCount));
    auto* edit = qobject_cast<QLineEdit*>(dialogControl(dialog, dlg186::MultipleCountText));
    if (box == nullptr || edit == nullptr) return;
    QObject::connect(box, &QSpinBox::valueChanged, edit, [edit](int count) { edit->setText(QString::number(count)); });
    // textEdited is sent for the user's typing only, not for setText, so the two connections do
    // not set each other off in a loop.
    QObject::connect(edit, &QLineEdit::textEdited, box, [box](const QString& typed) {
        bool isNumber = false;
        const int count = typed.trimmed().toInt(&isNumber);
        // A number outside the box's range is ignored while it is typed. With the box at 2 and a
        // range of 2 to 9, typing "12" leaves the box at 2.
        if (isNumber && count >= box->minimum() && count <= box->maximum()) box->setValue(count);
    });
    // Once the user leaves the edit, a text the box did not accept is replaced by the box's
    // number, so both show the same count.
    QObject::connect(edit, &QLineEdit::editingFinished, box, [box, edit] { edit->setText(QString::number(box->value())); });
}

void showSample(DialogRecord& dialog) { setText(dialog, dlg186::ShiftSample, sampleValue()); }

// Resets the controls to their empty state first and then fills in those the stored rule uses. The
// partner list has to be filled before the switch, since selectPartner searches its entries.
void initialise(DialogRecord& dialog) {
    for (int id : kEdits) setText(dialog, id, "");
    DLGSETNUMBER(dialog, dlg186::TranslateEntries, 0, ITEMCOUNT);
    setVisible(dialog, dlg186::FixedSkip, false);
    setEnabled(dialog, dlg186::MergePartner, false);
    setEnabled(dialog, dlg186::Tilfoej, false);
    setEnabled(dialog, dlg186::Fjern, false);
    // The range is set before the position, so that the first count is placed within 2 to 9. The
    // rules file reader accepts the same range.
    DLGSETNUMBER(dialog, dlg186::MultipleCount, 2, RANGEMIN);
    DLGSETNUMBER(dialog, dlg186::MultipleCount, 9, RANGEMAX);
    setPieceCount(dialog, 2);
    DLGSETFLAG(dialog, dlg186::ForEfternavn, true);

    const ImportRuleSet& rules = importRules().rules;
    fillPartners(dialog, rules);
    const ImportRule* rule = currentRule();
    // Without a current field the dialog stays empty and no rule is chosen.
    if (rule == nullptr) {
        choose(dialog, Choice::Nothing);
        return;
    }
    switch (rule->type) {
    case kRuleSplit:
        setText(dialog, dlg186::SplitSeparators, rule->text);
        setText(dialog, dlg186::SplitNameBefore, rule->name1);
        setText(dialog, dlg186::SplitNameAfter, rule->name2);
        choose(dialog, Choice::Split);
        break;
    case kRuleMerge:
        selectPartner(dialog, rule->a1);
        setText(dialog, dlg186::MergeJoin, rule->text);
        setText(dialog, dlg186::MergeName, rule->name1);
        // keepConsistent does not run after INIT, so the partner list disabled above has to be
        // enabled here for a stored merge.
        setEnabled(dialog, dlg186::MergePartner, true);
        choose(dialog, Choice::Merge);
        break;
    case kRuleFixedText:
        setText(dialog, dlg186::FixedText, rule->text);
        setText(dialog, dlg186::FixedName, rule->name1);
        choose(dialog, Choice::FixedText);
        break;
    case kRuleDateCheck:
        setText(dialog, dlg186::DateInvalidName, rule->name1);
        setText(dialog, dlg186::DateYearName, rule->name2);
        choose(dialog, Choice::DateCheck);
        break;
    case kRuleTranslate:
        fillTranslation(dialog, rule->text);
        choose(dialog, Choice::Translate);
        break;
    case kRuleAgeSplit:
        setText(dialog, dlg186::AgeUnits, isBlank(rule->text) ? kDefaultUnits : rule->text);
        setText(dialog, dlg186::AgeRestName, rule->name1);
        choose(dialog, Choice::AgeSplit);
        break;
    case kRuleDoubleLine:
        setText(dialog, dlg186::DoubleLineName, rule->name1);
        choose(dialog, Choice::DoubleLine);
        break;
    case kRuleNumberShift: {
        showSample(dialog);
        const std::optional<int> sample = shiftableNumber(sampleValue());
        if (sample) {
            // Solves the stored shift for the target: sample 1200 with a shift of 1200 shows 1,
            // and sample 5 with a shift of -94 shows 100. storeRule computes the shift by the same
            // formula the other way round.
            setText(dialog, dlg186::ShiftTarget, decimal(static_cast<long long>(*sample) - rule->a2 + 1));
        } else {
            WARN("Forskydningsreglen kan kun bruges ved felter med tal");
        }
        setText(dialog, dlg186::ShiftName, rule->name1);
        choose(dialog, Choice::NumberShift);
        break;
    }
    case kRuleMultipleSplit:
        setText(dialog, dlg186::MultipleSeparators, rule->text);
        setPieceCount(dialog, rule->a1);
        setText(dialog, dlg186::MultipleName, rule->name1);
        choose(dialog, Choice::MultipleSplit);
        break;
    case kRuleCopyPrevious:
        choose(dialog, Choice::CopyPrevious);
        break;
    case kRuleNameSplit:
        // The rule's text holds which of the two name buttons was checked; anything but "Name1"
        // selects the second.
        DLGSETFLAG(dialog, trimRight(rule->text) == "Name1" ? dlg186::ForEfternavn : dlg186::EfterFornavn, true);
        setText(dialog, dlg186::NameFirstPart, rule->name1);
        setText(dialog, dlg186::NameSecondPart, rule->name2);
        choose(dialog, Choice::NameSplit);
        WARN("Setup rule split name");
        break;
    default:
        // Without a rule type the skip flag alone tells Skip from None.
        choose(dialog, rule->skipIfBlank ? Choice::Skip : Choice::None);
        DLGSETFLAG(dialog, dlg186::FixedSkip, rule->skipIfBlank);
        break;
    }
}

// Adds the pair to the list, or replaces the entry that already translates the same text, so each
// source text added here occurs once.
void addEntry(DialogRecord& dialog) {
    const std::string from(trimRight(text(dialog, dlg186::TranslateFrom)));
    const std::string entry = from + "=>" + std::string(trimRight(text(dialog, dlg186::TranslateTo)));
    if (entry.find('|') != std::string::npos) {  // "|" separates the entries of the stored table
        WARN("Tegnet | kan ikke bruges i en overs\xE6ttelse");
        return;
    }
    const int entries = number(dialog, dlg186::TranslateEntries, ITEMCOUNT);
    for (int k = 1; k <= entries; ++k) {
        std::string existing;
        DLGGETTEXT(dialog, dlg186::TranslateEntries, existing, k);
        // The arrow is part of the comparison, so "j" does not match "ja=>J", while a new "ja=>Y"
        // takes the place of "ja=>J".
        if (startsWith(existing, from + "=>")) {
            DLGSETTEXT(dialog, dlg186::TranslateEntries, entry, k);
            return;
        }
    }
    DLGSETTEXT(dialog, dlg186::TranslateEntries, entry, APPEND);
}

// The last entry takes the place of the one removed, so the list's order changes.
void removeEntry(DialogRecord& dialog) {
    const int selected = number(dialog, dlg186::TranslateEntries, SELECTION);
    const int entries = number(dialog, dlg186::TranslateEntries, ITEMCOUNT);
    if (selected < 1 || selected > entries) return;
    std::string last;
    DLGGETTEXT(dialog, dlg186::TranslateEntries, last, entries);
    // Removing entry 1 of a, b, c gives c, b. When the last entry is the selected one it is
    // written over itself, and the shorter count then drops it.
    DLGSETTEXT(dialog, dlg186::TranslateEntries, last, selected);
    DLGSETNUMBER(dialog, dlg186::TranslateEntries, entries - 1, ITEMCOUNT);
}

// The choice is selected even after the warning, so the user sees which rule it concerns;
// ruleProblem still refuses to store it.
void chooseNumberShift(DialogRecord& dialog) {
    showSample(dialog);
    if (!shiftableNumber(sampleValue())) WARN("Denne regel kan kun bruges ved felter med tal");
    choose(dialog, Choice::NumberShift);
}

Choice choiceOfButton(int id) {
    for (const ChoiceControl& control : kChoices) {
        // Rows without a control id hold 0 and must not match, or an id of 0 would select the
        // first of them.
        if (control.id != 0 && control.id == id) return control.choice;
    }
    return Choice::Nothing;
}

void clicked(DialogRecord& dialog, int id) {
    if (id == dlg186::OK) {
        // The dialog stays open with its contents after the warning, so the user can correct the
        // rule and press OK again.
        if (const std::optional<std::string> problem = ruleProblem(dialog)) {
            WARN(*problem);
            return;
        }
        DLGSETRESULT(dialog, dlg186::OK);
        DLGCLOSE(dialog);
    } else if (id == dlg186::Tilfoej) {
        addEntry(dialog);
    } else if (id == dlg186::Fjern) {
        removeEntry(dialog);
    } else if (id == dlg186::TalforskydningAlleTalI) {
        chooseNumberShift(dialog);
    } else {
        choose(dialog, choiceOfButton(id));
    }
}

// A whole number, or the sign a user types first: "-" on its way to "-5" is not warned about.
bool isNumberBeingTyped(std::string_view value) {
    const std::string_view typed = trim(value);
    return typed == "-" || typed == "+" || readInteger(typed).has_value();
}

// Typing in an edit of a rule selects that rule, so the user need not click its radio button
// first.
void changed(DialogRecord& dialog, int id) {
    switch (id) {
        case dlg186::DateInvalidName:
        case dlg186::DateYearName:
            choose(dialog, Choice::DateCheck);
            break;
        case dlg186::FixedText:
        case dlg186::FixedName:
            // Chosen only when it is not chosen already, because choose reloads the skip box from
            // the stored flag and would lose the user's tick at the next key.
            if (selectedChoice(dialog) != Choice::FixedText) choose(dialog, Choice::FixedText);
            break;
        case dlg186::SplitSeparators:
        case dlg186::SplitNameBefore:
        case dlg186::SplitNameAfter:
            choose(dialog, Choice::Split);
            break;
        case dlg186::MergeName:
            choose(dialog, Choice::Merge);
            break;
        case dlg186::TranslateFrom:
        case dlg186::TranslateTo:
            choose(dialog, Choice::Translate);
            break;
        case dlg186::ShiftName:
            choose(dialog, Choice::NumberShift);
            break;
        case dlg186::ShiftTarget:
            choose(dialog, Choice::NumberShift);
            if (!isNumberBeingTyped(text(dialog, dlg186::ShiftTarget))) WARN("Her skal st\xE5 et tal");
            break;
        // Reached by an id that wireRulesDialog registers for CHANGE but that has no case above;
        // the two lists have to be extended together.
        default:
            WARN("Intern fejl - manglende regelh\xE5ndtering");
            break;
    }
}

// What every event leaves consistent once it has been handled.
void keepConsistent(DialogRecord& dialog) {
    // An entry can be added only when both of its texts are filled, so addEntry does not get a
    // blank source from this button.
    setEnabled(dialog, dlg186::Tilfoej,
               !isBlank(text(dialog, dlg186::TranslateFrom)) && !isBlank(text(dialog, dlg186::TranslateTo)));
    setEnabled(dialog, dlg186::Fjern, number(dialog, dlg186::TranslateEntries, SELECTION) > 0);
    const Choice choice = selectedChoice(dialog);
    // The partner list can be used only under the merge choice, so it follows the radio buttons
    // after each event.
    setEnabled(dialog, dlg186::MergePartner, choice == Choice::Merge);
    if (choice == Choice::AgeSplit && isBlank(text(dialog, dlg186::AgeUnits)))
        setText(dialog, dlg186::AgeUnits, kDefaultUnits);
}

// Cut to the list width first and then padded to the full text width: the rule's text keeps its
// fixed size, but only the first kRuleListWidth characters can be filled.
std::string field40(DialogRecord& dialog, int id) { return fixedWidth(fixedWidth(text(dialog, id), kRuleListWidth), kRuleTextWidth); }
std::string name60(DialogRecord& dialog, int id) { return fixedWidth(text(dialog, id), kRuleNameWidth); }

// Writes only the members the chosen rule uses; the others keep what they held. Call it after
// ruleProblem has found nothing, since the merge and the number shift rely on values checked
// there.
void storeRule(DialogRecord& dialog, ImportRule& rule) {
    switch (selectedChoice(dialog)) {
    case Choice::Nothing:
        break;
    // The flag is cleared with the type, because initialise would otherwise show the field as
    // Skip.
    case Choice::None:
        rule.type = kRuleNone;
        rule.skipIfBlank = false;
        break;
    case Choice::Skip:
        rule.skipIfBlank = true;
        break;
    case Choice::AgeSplit:
        rule.type = kRuleAgeSplit;
        rule.text = field40(dialog, dlg186::AgeUnits);
        rule.name1 = name60(dialog, dlg186::AgeRestName);
        break;
    case Choice::Split:
        rule.type = kRuleSplit;
        rule.text = field40(dialog, dlg186::SplitSeparators);
        rule.name1 = name60(dialog, dlg186::SplitNameBefore);
        rule.name2 = name60(dialog, dlg186::SplitNameAfter);
        break;
    case Choice::Merge: {
        std::string partner;
        DLGGETTEXT(dialog, dlg186::MergePartner, partner, SELECTION);
        rule.type = kRuleMerge;
        // Reads the field number from the first four characters, where fillPartners put it; the
        // position in the list would be wrong for fields after the current one.
        rule.a1 = readInteger(partner.substr(0, 4)).value_or(0);
        rule.text = field40(dialog, dlg186::MergeJoin);
        rule.name1 = name60(dialog, dlg186::MergeName);
        break;
    }
    case Choice::FixedText:
        rule.type = kRuleFixedText;
        rule.text = fixedWidth(text(dialog, dlg186::FixedText), kRuleTextWidth);
        rule.name1 = name60(dialog, dlg186::FixedName);
        rule.skipIfBlank = checked(dialog, dlg186::FixedSkip);
        break;
    case Choice::DateCheck:
        rule.type = kRuleDateCheck;
        rule.name1 = name60(dialog, dlg186::DateInvalidName);
        rule.name2 = name60(dialog, dlg186::DateYearName);
        break;
    case Choice::DoubleLine:
        rule.type = kRuleDoubleLine;
        rule.name1 = name60(dialog, dlg186::DoubleLineName);
        break;
    case Choice::Translate:
        rule.type = kRuleTranslate;
        // ruleProblem has made sure that the trimmed table fits, so bringing it to the text width
        // can only drop or add blanks.
        rule.text = fixedWidth(translationTable(dialog), kRuleTextWidth);
        break;
    case Choice::NumberShift:
        rule.type = kRuleNumberShift;
        // With sample 5 and target 100 the stored shift is 5 - 100 + 1 = -94.
        rule.a2 = *shiftableNumber(sampleValue()) - *shiftTarget(dialog) + 1;  // both checked by ruleProblem
        rule.name1 = name60(dialog, dlg186::ShiftName);
        break;
    case Choice::MultipleSplit:
        rule.type = kRuleMultipleSplit;
        rule.text = field40(dialog, dlg186::MultipleSeparators);
        rule.a1 = number(dialog, dlg186::MultipleCount, POSITION);
        rule.name1 = name60(dialog, dlg186::MultipleName);
        break;
    case Choice::CopyPrevious:
        rule.type = kRuleCopyPrevious;
        WARN("Copy previous - more to come");
        break;
    case Choice::NameSplit:
        rule.type = kRuleNameSplit;
        rule.text = fixedWidth(checked(dialog, dlg186::ForEfternavn) ? "Name1" : "Name2", kRuleTextWidth);
        rule.name1 = name60(dialog, dlg186::NameFirstPart);
        rule.name2 = name60(dialog, dlg186::NameSecondPart);
        break;
    }
}

}  // namespace

// Call it once for a dialog, since linkPieceCountEdit makes new connections each time it runs.
void wireRulesDialog(DialogRecord& dialog) {
    linkPieceCountEdit(dialog);
    for (int id : {dlg186::Template, dlg186::OK, dlg186::Tilfoej, dlg186::Fjern, dlg186::IngenRegel,
                   dlg186::ChoiceSkip, dlg186::TilfoejFeltMedFast, dlg186::DatoKontrol,
                   dlg186::TalforskydningAlleTalI, dlg186::AlderOpdelesVed, dlg186::OpdelFeltdataVed,
                   dlg186::SammenlaegDataMed, dlg186::OversaetFeltdataFra, dlg186::HvisFeltetErBlankt}) {
        DLGSETCALLBACK(dialog, id, RULE_SETUP);
    }
    // These edits report each change of their text; every id here needs a case in changed.
    for (int id : {dlg186::TranslateFrom, dlg186::TranslateTo, dlg186::DateInvalidName, dlg186::DateYearName,
                   dlg186::FixedText, dlg186::FixedName, dlg186::SplitSeparators, dlg186::SplitNameBefore,
                   dlg186::SplitNameAfter, dlg186::MergeName, dlg186::ShiftTarget, dlg186::ShiftName}) {
        DLGSETCALLBACK(dialog, id, RULE_SETUP, CHANGE);
    }
    for (int id : {dlg186::MergePartner, dlg186::TranslateEntries}) DLGSETCALLBACK(dialog, id, RULE_SETUP, SELCHANGE);
}

void RULE_SETUP(DialogRecord& dialog, int controlId, int eventKind) {
    // The template's events end here, so keepConsistent does not run on them and initialise has to
    // leave the controls in order itself.
    if (controlId == dlg186::Template) {
        if (eventKind == INIT) initialise(dialog);
        return;
    }
    if (eventKind == CLICKED) {
        clicked(dialog, controlId);
    } else if (eventKind == CHANGE) {
        changed(dialog, controlId);
    } else if (eventKind == SELCHANGE && controlId == dlg186::MergePartner) {
        // Picking a partner selects the merge rule. A selection in the translation list needs no
        // step of its own, since keepConsistent enables the remove button.
        choose(dialog, Choice::Merge);
    }
    keepConsistent(dialog);
}

// Reads the controls after the dialog has ended, so they must still hold what the user entered.
// The rule stays unchanged when there is no current field or a problem is found.
void SETUP_RULE() {
    DialogRecord& dialog = installed<ShellState>().dialogs.importRules;
    ImportRule* rule = currentRule();
    if (rule == nullptr) {
        WARN("Intern fejl - manglende regelh\xE5ndtering");
        return;
    }
    // Checked again although OK has done so, because storeRule dereferences the numbers of a shift
    // without testing them.
    if (const std::optional<std::string> problem = ruleProblem(dialog)) {
        WARN(*problem);
        return;
    }
    storeRule(dialog, *rule);
}

}  // namespace vurn
