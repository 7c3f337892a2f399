/*
 * Finds documentation records in the project base, shows them on the documentation page and writes
 * them back. Each look-up by number goes through findDocumentation, which opens the project base
 * and unpacks the match into a StoredDocumentation of the caller. takeStoredDocumentation makes
 * that record current: its values go into the store, takeDocumentationValues spreads them over the
 * page and the entry state, and the group's cursor keeps the post that a later write goes over.
 * documentationExists and storedDocumentedData leave the current record alone, yet they too leave
 * the project base open in the store given.
 */
#include "entry/commands/documentation.h"

#include <algorithm>

#include "core/case_conversion.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "entry/commands/database_files.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/field_texts.h"
#include "entry/commands/project_base.h"
#include "entry/commands/record_storing.h"
#include "entry/commands/entry_shell.h"
#include "entry/project/documentation_record.h"
#include "entry/project/project_texts.h"
#include "entry/rules/field_frame.h"
#include "entry/rules/identifier_rules.h"
#include "input/input_aids.h"
#include "store/base_io.h"
#include "store/field_packing.h"
#include "store/read_record.h"
#include "store/write_record.h"

namespace vurn {
namespace {

EntryShell& shell() { return installed<EntryShell>(); }

std::string firstUpper(std::string text) {
    upperCaseAt(text, 0);
    return text;
}

// The sum of the records of the data groups after the first, as counted last.
std::string postSum() {
    long long sum = 0;
    const EntryState& entry = entryState();
    for (int g = 2; g <= std::min(formDefinition().dataGroupCount, kMaxGroups); ++g) sum += entry.PostCounts.at(g);
    return decimal(sum);
}

// The value a version field shows: the program's or the definition's version, cut at its "-".
std::string versionValue(const StoreState& store, const std::string& keyword) {
    if (keywordIs(keyword, "Version_VURN")) return versionBeforeDash(fixedWidth(store.host->programVersion(), 60));
    return versionBeforeDash(fixedWidth(formDefinition().DefinitionVersion, 40));
}
bool isVersionField(const std::string& keyword) {
    return keywordIs(keyword, "Version_VURN") || keywordIs(keyword, "Version_def");
}

// The documentation page shows record values and fills the DocumentationRecord and the
// settings its fields name.
void takeDocumentationValues(StoreState& store, int d, FieldValues& values) {
    // `values` is changed in place, so corrected texts reach the caller's record as well as the
    // page. Field 1 is taken as the transcription number whatever its keyword; it is upper-cased
    // before the loop so that the page, Doc and the count below all get the same form.
    EntryState& entry = entryState();
    FormDefinition& def = formDefinition();
    entry.Doc.SourceForm = fixedWidth("???", 200);
    values.at(1) = firstUpper(values.at(1));
    // Cleared first, so that a definition without a "Skema " field leaves it false and the form
    // type is not applied below.
    def.CensusFormFlag = false;
    for (int f = 1; f <= fieldCountOf(d); ++f) {
        const std::string& keyword = def.field(d, f).keyword;
        std::string& value = values.at(f);
        if (startsWith(keyword, "Skema ")) {
            def.CensusFormFlag = true;
            value = std::string(trimRight(withCensusHyphen(fixedWidth(value, kValueSize))));
            entry.SkemaWord = fixedWidth(skemaWord(keyword), 40);
        } else if (keywordIs(keyword, "Sti")) {
            entry.DataFolder = documentationDataFolder(store, value);
        } else if (keywordIs(keyword, "CorrID")) {
            // Any non-blank value turns proof-reading on, even "0".
            entry.proofReading = !isBlank(value);
        } else if (isImageRootKeyword(keyword)) {
            shell().setImageRoot(imageRootOf(trimRight(value)));
        } else if (isVersionField(keyword)) {
            // The stored version is replaced by the present one, in the record as well as on the
            // page, so the next write of these values stores the present version.
            value = versionValue(store, keyword);
        }
        const DocItem item = documentationPageItem(keyword);
        // Comes after the branches so that Doc gets the value as they changed it, padded or cut to
        // the slot's own width. A field without a place in Doc gives null and is only shown.
        if (std::string* slot = itemText(entry.Doc, item)) *slot = fixedWidth(value, slot->size());
        setFieldText(d, f, value);
    }
    // Waits for the end of the loop because the form type is read from Doc.SourceForm, which the
    // loop fills.
    if (def.CensusFormFlag) shell().applyFormType(store);
    keepNamesOfTranscriptionLeft(fixedWidth(values.at(1), 8), entry.DataFolder);
    // The records of this transcription, counted now: the counts of the last statistics may
    // belong to another transcription.
    const std::string number = fixedWidth(values.at(1), 8);
    // The number is checked before a path is built from it. With an unusable number or an
    // unreadable file the counts become 0, so the sum shown is 0 and not that of a transcription
    // counted earlier.
    if (!isUsableTranscriptionNumber(number) ||
        !countTranscriptionPosts(store, transcriptionDatabasePath(entry.DataFolder, number))) {
        entry.PostCounts.fill(0);
    }
    // A second pass, because the counts need the data folder from the "Sti" field, which may stand
    // after a count field in the definition.
    for (int f = 1; f <= fieldCountOf(d); ++f) {
        if (!isPostCountKeyword(def.field(d, f).keyword)) continue;
        values.at(f) = postSum();
        setFieldText(d, f, values.at(f));
    }
}

// The stored documentation of a transcription number, found in the project base and unpacked.
struct StoredDocumentation {
    // Stays 0 until a post matches. It can be set while `values` is still empty, when the post was
    // found but its text could not be read; documentationExists relies on this.
    std::int32_t post = 0;      // its first block
    RecordBlock first;
    FieldValues values;
    std::int32_t valueCount = 0;
};

// Finds the documentation post of `number` (its first character compared upper-cased) in the
// project base, which is opened; `count` gets the documentation part's post count. False when
// there is none (found.post 0), or its text cannot be read.
bool findDocumentation(StoreState& store, const std::string& number, StoredDocumentation& found, std::int32_t& count) {
    const FormDefinition& def = formDefinition();
    const int d = def.docGroup;
    count = 0;
    // openProjectBase stands last in the test, so a blank number or a definition without a
    // documentation group leaves the open database as it is.
    if (isBlank(number) || d < 1 || !openProjectBase(store)) return false;
    const std::string wanted = documentationNumber(number);
    // The callback returns true to go on and false to stop, so the first match wins if a number is
    // stored twice. Only the first block is needed to compare; the whole text is read afterwards,
    // for the match alone.
    walkProjectPart(store, def, entryState().ProjectBaseName, d, count, [&](std::int32_t post, const RecordBlock& first) {
        if (!sameText(firstUpper(postIdentifier(first, "")), wanted)) return true;
        found.post = post;
        found.first = first;
        return false;
    });
    std::string text;
    if (found.post == 0 || !wholePostText(store, found.post, found.first, text)) return false;
    unpackFields(text, def, d, store.database.formatLevel, found.first.seq(), found.values, found.valueCount);
    return true;
}

}  // namespace

// "k1234" gives "K1234" followed by three blanks. Numbers compared with a stored one must take
// this form first.
std::string documentationNumber(const std::string& typed) { return firstUpper(fixedWidth(typed, 8)); }

bool lookupDocumentation(StoreState& store, const std::string& number) {
    if (!takeStoredDocumentation(store, number)) return false;
    focusField(formDefinition().docGroup, 1);
    return true;
}

bool takeStoredDocumentation(StoreState& store, const std::string& number) {
    EntryState& entry = entryState();
    const int d = formDefinition().docGroup;
    entry.DocCount = 0;
    entry.Doc.SourceForm = fixedWidth("???", 200);
    // Cleared even when the look-up then fails: the post numbers held here may belong to the
    // transcription's file, and they would name other blocks once the project base is open.
    for (GroupCursor& cursor : store.cursors) {
        cursor.currentPost = 0;
        cursor.seq = 0;
    }
    StoredDocumentation found;
    std::int32_t count = 0;
    const bool read = findDocumentation(store, number, found, count);
    // Taken over before the result is tested, so that DocCount holds the part's count even when
    // the number is not found.
    entry.DocCount = count;
    if (!read) return false;
    store.values.current = found.values;
    store.values.currentCount = found.valueCount;
    takeDocumentationValues(store, d, store.values.current);
    entry.FoundDocSeq = found.first.seq();
    // Set only after the clearing above and only for a record that was read.
    // updateDocumentationRemarks writes over the post kept here.
    store.cursors.at(d).currentPost = found.post;
    store.cursors.at(d).seq = found.first.seq();
    return true;
}

bool documentationExists(StoreState& store, const std::string& number) {
    StoredDocumentation found;
    std::int32_t count = 0;
    findDocumentation(store, number, found, count);
    return found.post != 0;  // found, whether or not the rest of its text reads
}

std::string documentationDataFolder(const StoreState& store, const std::string& stiValue) {
    if (isBlank(stiValue)) return store.host->startFolder();
    return dataFolderText(stiValue);
}

void takeBrowsedDocumentation(StoreState& store) {
    takeDocumentationValues(store, formDefinition().docGroup, store.values.current);
}

DocumentedData storedDocumentedData(StoreState& store, const std::string& number) {
    StoredDocumentation found;
    std::int32_t count = 0;
    if (!findDocumentation(store, number, found, count)) return {};
    return documentedData(formDefinition().group(formDefinition().docGroup), found.values);
}

bool storeDocumentationFolder(StoreState& store, const std::string& number, const std::string& folder) {
    const FormDefinition& def = formDefinition();
    const int d = def.docGroup;
    StoredDocumentation found;
    std::int32_t count = 0;
    if (!findDocumentation(store, number, found, count)) return false;
    // 0 means that the definition has no "Sti" field; nothing is written then.
    int folderField = 0;
    for (int f = 1; f <= fieldCountOf(d); ++f) {
        if (keywordIs(def.field(d, f).keyword, "Sti")) folderField = f;
    }
    if (folderField == 0) return false;
    found.values.at(folderField) = std::string(trimRight(folder));
    // The whole unpacked record is put in place before the write, so the other fields go back with
    // the values they had. This replaces the values being edited and the group's cursor, also when
    // the write fails.
    store.values.current = found.values;
    store.values.currentCount = fieldCountOf(d);
    store.cursors.at(d).currentPost = found.post;
    store.cursors.at(d).seq = found.first.seq();
    return writeGroupRecord(store, d, found.post);
}

void setupDocumentation(StoreState& store) {
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    const int d = def.docGroup;
    store.values.current.fill(std::string());
    // With another database open, or none, only the values are emptied and the focus is moved.
    // Otherwise the page shows the current transcription's record, or, when there is none, a page
    // blank but for the versions and record counts, with the transcription number blanked too.
    if (store.database.isOpen && sameText(store.database.openName, entry.ProjectBaseName)) {
        entry.NewUserProfile = false;
        entry.NewDocumentation = false;
        if (!lookupDocumentation(store, entry.TranscriptionNumber)) {
            entry.TranscriptionNumber = fixedWidth("", 8);
            for (int f = 1; f <= fieldCountOf(d); ++f) {
                const std::string& keyword = def.field(d, f).keyword;
                std::string value;
                if (isVersionField(keyword)) value = versionValue(store, keyword);
                if (isPostCountKeyword(keyword)) value = postSum();
                store.values.current.at(f) = value;
                setFieldText(d, f, value);
            }
        }
    }
    focusField(d, 1);
}

bool acceptDocumentation(StoreState& store) {
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    const int d = def.docGroup;
    int missing = 0;
    if (!checkObligatoric(store, d, missing)) {
        reportMissingField(d, missing);
        return false;
    }
    // An empty page that may be left counts as accepted, though nothing is stored.
    if (acceptEmptyRecord(d)) return true;
    GroupCursor& cursor = store.cursors.at(d);
    for (int f = 1; f <= fieldCountOf(d); ++f) {
        const std::string& keyword = def.field(d, f).keyword;
        if (startsWith(keyword, "DocID")) {
            // Leading blanks are dropped before the comparison below, so " K1234" is no change by
            // itself, while "k1234" becomes "K1234" and marks the record as modified, which gets
            // it saved.
            const std::string typed = fixedWidth(trimLeft(fieldText(d, f)), 8);
            const std::string number = documentationNumber(typed);
            if (!isUsableTranscriptionNumber(number)) {
                WARN(unusableNumberMessage(number));
                focusField(d, f);
                return false;
            }
            if (number != typed) cursor.modified = true;
            // Asked only for a new record, since a stored one would find itself.
            if (entry.NewDocumentation && documentationExists(store, number)) {
                WARN("Der findes allerede en dokumentation for " + std::string(trim(number)));
                focusField(d, f);
                return false;
            }
            entry.TranscriptionNumber = number;
            setFieldText(d, f, number);
        } else if (startsWith(keyword, "Sti  ")) {
            // The two blanks in the pattern keep out longer keywords that merely begin with "Sti".
            entry.DataFolder = documentationDataFolder(store, fixedWidth(fieldText(d, f), 260));
        }
    }
    if (!entry.NewDocumentation && !cursor.modified) return true;
    if (!storeProjectPage(store, d, entry.NewDocumentation)) return false;
    // Cleared only after a successful store: a failed one is tried again as new, and a later save
    // goes over the post instead of appending a second.
    entry.NewDocumentation = false;
    return true;
}

void updateDocumentationRemarks(StoreState& store) {
    EntryState& entry = entryState();
    const FormDefinition& def = formDefinition();
    std::string code;
    std::string sourceRemarks;
    std::string transcriberRemarks;
    bool changed = false;
    for (int f = 1; f <= fieldCountOf(1); ++f) {
        const std::string& keyword = def.field(1, f).keyword;
        // Refers to group 1's values, which the look-up below replaces with the documentation's;
        // the three texts are therefore copied out first.
        const std::string& value = store.values.current.at(f);
        if (startsWith(keyword, "C &I")) {
            changed = changed || !sameText(fixedWidth(value, 6), entry.Doc.IdCode);
            code = fixedWidth(value, 20);
        } else if (startsWith(keyword, "Kildebem")) {
            changed = changed || !sameText(fixedWidth(value, kValueSize), entry.Doc.Kildebem);
            sourceRemarks = value;
        } else if (startsWith(keyword, "Indtasterbem")) {
            changed = changed || !sameText(fixedWidth(value, kValueSize), entry.Doc.Indtasterbem);
            transcriberRemarks = value;
        }
    }
    // Without a change the look-up is not reached, so the open database stays open.
    if (!changed || !lookupDocumentation(store, entry.TranscriptionNumber)) return;
    const int d = def.docGroup;
    for (int f = 1; f <= fieldCountOf(d); ++f) {
        const std::string& keyword = def.field(d, f).keyword;
        if (startsWith(keyword, "C &I")) store.values.current.at(f) = std::string(trimRight(code));
        if (startsWith(keyword, "Kildebem")) store.values.current.at(f) = sourceRemarks;
        if (startsWith(keyword, "Indtasterbem")) store.values.current.at(f) = transcriberRemarks;
    }
    store.values.currentCount = fieldCountOf(d);
    // The look-up has filled Doc with the stored texts. The new ones replace them only after a
    // successful write, so a failed write is seen as a change again next time.
    if (writeGroupRecord(store, d, store.cursors.at(d).currentPost)) {
        entry.Doc.IdCode = fixedWidth(code, 6);
        entry.Doc.Kildebem = fixedWidth(sourceRemarks, kValueSize);
        entry.Doc.Indtasterbem = fixedWidth(transcriberRemarks, kValueSize);
    }
    // Done whether or not the write succeeded; the transcription's file must be opened again
    // before its records are used.
    closeBase(store);
}

}  // namespace vurn
