// UPDATEFIELD: the check and completion of the field the user leaves. The rules themselves are
// pure (entry/rules); this file reads the field windows, calls the one rule that
// chooseFieldRule picks and carries its answer out on the windows, the learned names, the
// remember lists, the parish look-up and the documentation and user pages.
#include <chrono>
#include <filesystem>

#include "core/file_exists.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/system_path.h"
#include "core/text.h"
#include "entry/commands/documentation.h"
#include "entry/commands/entry_shell.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/entry_windows.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/update_field.h"
#include "entry/commands/user_profiles.h"
#include "entry/rules/code_rules.h"
#include "entry/rules/date_field_rule.h"
#include "entry/rules/entry_letter.h"
#include "entry/rules/field_frame.h"
#include "entry/rules/identifier_rules.h"
#include "entry/rules/name_rules.h"
#include "entry/rules/parish_rules.h"
#include "entry/rules/period_rule.h"
#include "input/input_aids.h"
#include "input/input_state.h"
#include "input/remember_lists.h"
#include "store/base_io.h"
#include "store/store_state.h"

namespace vurn {
namespace {

EntryShell& shell() { return installed<EntryShell>(); }

// The field being left: the store its record is in, its place and definition.
struct LeftField {
    StoreState& store;
    int g = 0;
    int f = 0;
    const FieldDefinition& def;
    const GroupDefinition& group;
};

CalendarDate systemDate() {
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    return {static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
            static_cast<int>(static_cast<unsigned>(day.day()))};
}

// The store state the look-ups of the user id and transcription-number rules read the project
// base through. Typed in a data group, they read it through a state of their own, handed to them
// as an argument: the transcription's file stays open on unit 3 of the program's state with every
// group's cursor and the values being typed, and whatever runs meanwhile (a dialog's callbacks,
// a timer) still finds that state installed, so the next save goes where it belongs. At its end
// the project base is closed again and the focus comes back to the field. Outside the data
// groups the project base is the open file: the look-ups read it through the program's state.
class ProjectBaseAside {
public:
    explicit ProjectBaseAside(const LeftField& at)
        : at_(at), active_(at.g >= 1 && at.g <= formDefinition().dataGroupCount), main_(at.store) {
        if (!active_) return;
        aside_.fileSystem = main_.fileSystem;
        aside_.host = main_.host;
        aside_.converter = main_.converter;
        aside_.fileOps = main_.fileOps;
        aside_.log = main_.log;
    }
    ~ProjectBaseAside() {
        if (!active_) return;
        if (aside_.database.isOpen) closeBase(aside_);
        focusField(at_.g, at_.f);
    }
    ProjectBaseAside(const ProjectBaseAside&) = delete;
    ProjectBaseAside& operator=(const ProjectBaseAside&) = delete;
    bool active() const { return active_; }
    // The state the look-ups read the project base through.
    StoreState& store() { return active_ ? aside_ : main_; }

private:
    const LeftField& at_;  // the field being left
    bool active_;          // the field is in a data group: the look-ups go aside
    StoreState& main_;     // the program's store state
    StoreState aside_;     // the project base's own store state while this lives
};

// Carries a rule's answer out: the window shows its text and its warning is given.
FieldEnding apply(const LeftField& at, const FieldOutcome& outcome) {
    if (outcome.shownText) setFieldText(at.g, at.f, *outcome.shownText);
    if (!outcome.warning.empty()) WARN(outcome.warning);
    return outcome.ending;
}

FieldEnding nameStep(const LeftField& at, const std::string& text) {
    const GroupTexts texts = groupTexts(at.g);
    const NameOutcome name = nameRule(text, formDefinition().NameWords, sexFieldAfter(at.group, texts, at.f));
    setFieldText(at.g, at.f, name.text);
    if (name.fillSexField) {
        char sex = ' ';
        FIND_SEX(sex, fixedWidth(name.firstName, 100));
        setFieldText(at.g, at.f + 1, std::string(1, sex));
        if (sex != ' ') at.store.values.prevValues.at(at.g).at(at.f + 1) = std::string(1, sex);
    }
    return FieldEnding::Remember;
}

FieldEnding dateStep(const LeftField& at, const std::string& text) {
    const GroupTexts texts = groupTexts(at.g);
    DateFieldInputs inputs;
    inputs.text = text;
    inputs.ageField = at.def.typeCode == "Alder   ";
    inputs.today = systemDate();
    inputs.currentYear = shell().currentYear();
    findDateReferences(at.group, texts, at.f, inputs);
    return apply(at, dateFieldRule(inputs));
}

FieldEnding sexCodeStep(const LeftField& at, const std::string& text) {
    const GroupTexts texts = groupTexts(at.g);
    const std::string firstName = firstNameForSexCode(at.group, texts, at.f);
    char learned = ' ';
    FIND_SEX(learned, fixedWidth(firstName, 100));
    const SexCodeOutcome sex = sexCodeRule(text, at.def.keyword, learned);
    if (sex.setSex) SET_SEX(firstName, *sex.setSex);
    return apply(at, sex.outcome);
}

// A one-letter code. The letter field of a register's marriages, left blank, takes the letter
// the marked dates shown give, as the import of a list gives it: both dates typed -> "B".
FieldEnding oneLetterCodeStep(const LeftField& at, const std::string& text) {
    std::string typed = text;
    if (isBlank(typed)) {
        if (const std::optional<char> letter = entryLetterOfForm(at.group, groupTexts(at.g), at.f)) typed.assign(1, *letter);
    }
    return apply(at, oneLetterCodeRule(typed, at.def.keyword));
}

FieldEnding parishStep(const LeftField& at, const std::string& text, int& nextField) {
    const ParishFieldStep step = parishFieldRule(at.group, groupTexts(at.g), at.f, text);
    apply(at, step.outcome);
    if (step.lookup) {
        installed<InputState>().parishCode = fixedWidth(step.lookup->code, 6);
        std::vector<ParishAnswer> answers;
        if (LOOKUPSOGN(fixedWidth(step.lookup->name, 40), 6, answers, true)) {
            const LabelFill fill = fillByLabel(at.group, answers, nextField);
            for (const FieldFill& shown : fill.fills) setFieldText(at.g, shown.field, shown.text);
            nextField = fill.nextField;
        } else if (!step.notFoundWarning.empty()) {
            WARN(step.notFoundWarning);
        }
    }
    return step.outcome.ending;
}

// The data folder: typed, or chosen with the save dialog when the field is left blank with the
// keyboard; every missing level is created.
FieldEnding dataFolderStep(const LeftField& at, const std::string& text, bool interactive) {
    std::string folder = text;
    if (isBlank(folder)) {
        if (!interactive) return FieldEnding::Leave;
        const std::string chosen = shell().chooseDataFolderFile(dataFolderProposal(entryState().TranscriptionNumber));
        if (isBlank(chosen)) return FieldEnding::Leave;
        folder = folderOfChosenFile(trimRight(chosen));
    }
    const std::string path = dataFolderText(folder);
    setFieldText(at.g, at.f, path);
    entryState().DataFolder = path;
    for (const std::string& level : folderLevels(path)) {
        if (fileExists(level)) continue;
        std::error_code error;
        if (!std::filesystem::create_directory(systemPath(level), error) || error) {
            WARN(kForbiddenPathWarning);
            return FieldEnding::KeepFocus;
        }
    }
    return FieldEnding::Remember;
}

FieldEnding partsStep(const LeftField& at, bool singlePart, bool forceDialog) {
    shell().chooseParts(at.store, at.g, at.f, singlePart, forceDialog);
    return FieldEnding::Leave;
}

// The census form. A text the user typed offers the part choice with it; a text the part choice
// or a look-up wrote, left again with Tab, offers it only when it names no census: the choice
// just made is not asked for a second time.
FieldEnding sourceFormStep(const LeftField& at, const std::string& text) {
    if (isBlank(text)) return FieldEnding::Remember;
    partsStep(at, true, typedIntoField(at.g, at.f));
    entryState().SkemaWord = fixedWidth(skemaWord(at.def.keyword), 40);
    shell().applyFormType(at.store);
    return FieldEnding::Remember;
}

FieldEnding userIdStep(const LeftField& at, const std::string& text) {
    EntryState& entry = entryState();
    const FormDefinition& form = formDefinition();
    const bool userGroup = at.g == form.userGroup;
    ProjectBaseAside aside(at);
    std::string id = fixedWidth(text, 6);
    entry.UserId = id;
    if (userIdNeedsChoice(id, userGroup, at.def.obligatory) &&
        shell().selectUser(aside.store(), entry.UserId))
        id = entry.UserId;
    id = userIdEntry(id);
    entry.UserId = fixedWidth(id, 6);
    setFieldText(at.g, at.f, id);
    UserLookup lookup;
    lookup.found = lookupUser(aside.store(), id);
    lookup.userGroup = userGroup;
    lookup.documentationGroup = at.g == form.docGroup;
    lookup.newUserProfile = entry.NewUserProfile;
    lookup.anonymousImport = entry.AnonymousImport;
    lookup.idBlank = isBlank(id);
    switch (userIdAfterLookup(lookup)) {
        case UserIdFollowUp::RefuseUsedId:
            WARN(kUsedIdWarning);
            setFieldText(at.g, at.f, "");
            entry.UserId = fixedWidth("", 6);
            return FieldEnding::KeepFocus;
        case UserIdFollowUp::ChooseUser:
            entry.UserId = fixedWidth("", 6);
            if (shell().selectUser(aside.store(), entry.UserId))
                setFieldText(at.g, at.f, userIdEntry(entry.UserId));
            return FieldEnding::Remember;
        case UserIdFollowUp::StartNewProfile:
            entry.NewUserProfile = true;
            return FieldEnding::Remember;
        case UserIdFollowUp::ShowProfile:
        case UserIdFollowUp::Remember:
            return FieldEnding::Remember;
    }
    return FieldEnding::Remember;
}

FieldEnding docIdStep(const LeftField& at, const std::string& text) {
    EntryState& entry = entryState();
    const FormDefinition& form = formDefinition();
    const DocIdEntry typed = docIdEntry(text, entry.TranscriptionNumber);
    if (typed.unchanged) return FieldEnding::Leave;
    entry.TranscriptionNumber = fixedWidth(typed.number, 8);
    setFieldText(at.g, at.f, typed.number);
    DocLookup lookup;
    bool dataGroup = false;
    {
        ProjectBaseAside aside(at);
        dataGroup = aside.active();
        lookup.found = lookupDocumentation(aside.store(), typed.number);
    }
    lookup.importRunning = entry.ImportRunning;
    lookup.appending = entry.EditMode.at(at.g) == RecordMode::append;
    lookup.documentationPage = at.g == form.docGroup || at.g == form.importDocGroup;
    if (lookup.found) {
        lookup.dataExist = shell().transcriptionHoldsData();
    }
    const DocIdFollowUp next = docIdAfterLookup(lookup);
    if (next.markFound) {
        entry.DocFound = true;
        shell().offerDocumentedTranscription(typed.number, lookup.dataExist);
    }
    if (!next.overwriteQuestion.empty() && ASK_YN(next.overwriteQuestion))
        shell().askToFinishImportDocumentation();
    if (!next.information.empty()) TELL(next.information);
    if (next.hideImportButton) shell().hideImportButton();
    if (next.browse) {
        entry.EditMode.at(at.g) = RecordMode::browse;
        installed<EntryWindows>().showNavigation(at.store, at.g);
    }
    if (!next.warning.empty()) {
        WARN(next.warning);
        setFieldText(at.g, at.f, "---");
    }
    // The page shows the documentation found; a data group keeps its own record's values.
    if (lookup.found && !dataGroup && lookupDocumentation(at.store, typed.number)) {
        for (int f = 1; f <= fieldCountOf(at.g); ++f)
            setFieldText(at.g, f, trimRight(at.store.values.current.at(f)));
    }
    return FieldEnding::Remember;
}

// The remember step on the field's final text.
void remember(const LeftField& at) {
    const std::string finalText = fieldText(at.g, at.f);
    const RememberStep step = rememberStep(at.def.keyword, finalText);
    if (step.keepAsPrevious) at.store.values.prevValues.at(at.g).at(at.f) = fixedWidth(finalText, 2000);
    if (step.rememberList) REMEMBER_IT(*step.rememberList, finalText);
}

FieldEnding runRule(const LeftField& at, const std::string& cut, int& nextField, bool interactive) {
    const std::string text(trimLeft(cut));
    const FormDefinition& form = formDefinition();
    const bool dataGroup = at.g >= 1 && at.g <= form.dataGroupCount;
    switch (chooseFieldRule(at.def, text, dataGroup)) {
        case FieldRule::PreviousValue:
            setFieldText(at.g, at.f, trimRight(at.store.values.prevValues.at(at.g).at(at.f)));
            return FieldEnding::Remember;
        case FieldRule::UserId: return userIdStep(at, text);
        case FieldRule::DocId: return docIdStep(at, text);
        case FieldRule::Name: return nameStep(at, text);
        case FieldRule::FirstWord:
            setFieldText(at.g, at.f, firstWordRule(text));
            return FieldEnding::Remember;
        case FieldRule::DateOrAge: return dateStep(at, text);
        case FieldRule::Parish: return parishStep(at, text, nextField);
        case FieldRule::SexCode: return sexCodeStep(at, text);
        case FieldRule::CodeList: return apply(at, codeListRule(text, at.def.keyword));
        case FieldRule::TwoLetterCode: return apply(at, twoLetterCodeRule(text, at.def.keyword));
        case FieldRule::OneLetterCode: return oneLetterCodeStep(at, text);
        case FieldRule::DataFolder: return dataFolderStep(at, text, interactive);
        case FieldRule::SinglePart: return partsStep(at, true, false);
        case FieldRule::SeveralParts: return partsStep(at, false, false);
        case FieldRule::Period: return apply(at, periodRule(text));
        case FieldRule::SourceForm: return sourceFormStep(at, text);
        case FieldRule::Plain: return apply(at, plainRule(cut));
    }
    return FieldEnding::Remember;
}

// The field's text becomes the record's value. A text that differs from the value marks the
// record changed: once committed, the save could no longer see that it was typed, and a
// correction would be dropped as unchanged.
void commitFieldText(StoreState& store, int group, int field) {
    std::string& value = store.values.current.at(field);
    const std::string text = fieldText(group, field);
    if (!sameText(text, value)) store.cursors.at(group).modified = true;
    value = text;
}

}  // namespace

bool updateField(StoreState& store, int& field, int& group, int& nextField, bool interactive) {
    if (field < 1 || field > fieldCountOf(group)) return true;
    const FormDefinition& form = formDefinition();
    const LeftField at{store, group, field, form.field(group, field), form.group(group)};
    if (entryState().EditMode.at(group) == RecordMode::browse) {
        remember(at);
        return true;
    }
    const WorkText work = cutOverLength(fieldText(group, field), at.def.fieldLength);
    if (!work.warning.empty()) {
        setFieldText(group, field, work.text);
        WARN(work.warning);
    }
    const FieldEnding ending = runRule(at, work.text, nextField, interactive);
    if (ending == FieldEnding::Remember) remember(at);
    if (group == entryState().currentGroup) commitFieldText(store, group, field);
    return ending != FieldEnding::KeepFocus;
}

}  // namespace vurn
