#include "entry/import/package_import.h"

#include <filesystem>

#include "core/message_boxes.h"
#include "core/system_path.h"
#include "core/text.h"
#include "entry/commands/documentation.h"
#include "app/shell/shell_state.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/new_transcription.h"
#include "entry/commands/record_storing.h"
#include "entry/entry_partner.h"
#include "entry/open_window.h"
#include "entry/project/documentation_record.h"
#include "entry/user_profiles.h"
#include "platform/progress_window.h"
#include "store/base_io.h"
#include "store/database_replacement.h"
#include "store/store_messages.h"

namespace vurn {
namespace {

constexpr std::size_t kKeywordSize = 50;

// The program as the Qt-free half of the import reaches it: the project base through the entry
// window's look-ups, the question through ASK_YN2, the progress window, the log file.
class ProgramImportHost : public PackageImportHost {
public:
    explicit ProgramImportHost(StoreState& store) : store_(store) {}
    void openDocumentation() override { openGroupFile(store_, formDefinition().docGroup); }
    bool documentationExists(const std::string& number) override { return lookupDocumentation(store_, number); }
    bool mayReplace(const std::string& number) override {
        return ASK_YN2("Indtastningen " + number + " findes allerede i databasen\rM\xE5 den overskrives?");
    }
    std::vector<std::string> userIds() override {
        if (!openProjectBase(store_)) return {};
        return storedUserIds(store_);
    }
    bool userProfile(const std::string& id, FieldValues& values) override {
        if (!lookupUser(store_, id)) return false;
        values = store_.values.current;
        return true;
    }
    NewTranscription createDatabase(const std::string& folder, const std::string& fileName, const std::string& number,
                                    const FieldValues& documentation, std::string& period) override {
        EntryState& entry = entryState();
        entry.TranscriptionNumber = fixedWidth(number, 8);
        entry.Doc = DocumentationRecord{};
        entry.Doc.SourceForm = fixedWidth("???", entry.Doc.SourceForm.size());
        fillDocumentationRecord(documentation, entry.Doc);
        entry.DataFolder = folder;
        period = entry.Doc.Periode;
        return createTranscriptionDatabase(store_, fileName, number, entry.Doc);
    }
    void progressStart() override { PROGRESS(0, 0); }
    void progressPhase(const std::string& message, const std::string& status) override {
        P_MESSAGE(message);
        P_STATUS(status);
    }
    void progressStep(std::int32_t done, std::int32_t total) override { PROGRESS(done, total); }
    void progressEnd() override { PROGRESS(-1, 0); }
    void log(const std::string& line) override { shellState().log.writeLine(line); }

private:
    StoreState& store_;  // the program's store, which the import fills

    // The documentation record as LOOKUPDOC fills it, from the documentation values.
    static void fillDocumentationRecord(const FieldValues& documentation, DocumentationRecord& doc) {
        const FormDefinition& form = formDefinition();
        const GroupDefinition& group = form.group(form.docGroup);
        for (int f = 1; f <= group.fieldCount; ++f) {
            std::string* item = itemText(doc, documentationPageItem(fixedWidth(group.fields.at(f).keyword, kKeywordSize)));
            if (item != nullptr) *item = fixedWidth(documentation.at(f), item->size());
        }
    }
};

// The new database under its own name, the transcription it replaces (if the user let it) kept
// as a backup with its documentation deleted, then the new profiles and the documentation stored.
bool commit(StoreState& store, ImportedPackage& made) {
    const FormDefinition& form = formDefinition();
    const std::string finalPath = made.finalPath();
    // The transcription the package replaces is held from here to the rename: one that
    // another program writes is left as it is, and so is its documentation. It is kept as its
    // newest backup copy first: without that copy it stays, and so does its documentation.
    if (store.database.isOpen && store.database.path == finalPath) closeBase(store);
    DatabaseReplacement replacement(store, finalPath);
    const Status prepared = replacement.prepare();
    if (!prepared.ok()) {
        WARN(replacementRefusedMessage(store, prepared, finalPath,
                                       "Den kan ikke erstattes af den importerede database, f\xF8r det andet program "
                                       "har lukket den."));
        made.reported = true;
        return false;
    }
    if (made.replaceExisting) {
        openGroupFile(store, form.docGroup);
        if (lookupDocumentation(store, made.importNumber) &&
            !deleteRecordAndReport(store, store.cursors.at(form.docGroup).currentPost, form.docGroup)) {
            TELL("Den gamle dokumentation kunne ikke slettes - Importen opgives");
            made.reported = true;
            return false;
        }
    }
    if (store.database.isOpen) closeBase(store);
    const Status renamed = replacement.commit(made.passingPath());
    if (!renamed.ok()) {
        WARN("Jeg kan ikke give databasen navnet " + finalPath + ": " + fileErrorText(renamed.ioStatus()));
        made.reported = true;
        return false;
    }
    made.databaseMade = false;
    openGroupFile(store, form.userGroup);
    for (const ImportedProfile& profile : made.newProfiles) {
        TELL("Brugerdata inds\xE6ttes for " + profile.id);
        if (!appendRecordValues(store, form.userGroup, profile.values)) {
            shellState().log.writeLine("Import: brugerdata for " + profile.id + " kunne ikke gemmes");
        }
    }
    openGroupFile(store, form.docGroup);
    if (!appendRecordValues(store, form.docGroup, made.documentation)) {
        WARN("Dokumentationen for " + made.importNumber + " kunne ikke gemmes - databasen " + finalPath +
             " er importeret");
        made.reported = true;
        return false;
    }
    return true;
}

// A failed import's database under its passing name, removed.
void removePassingFile(StoreState& store, const ImportedPackage& made) {
    if (!made.databaseMade) return;
    if (store.database.isOpen) closeBase(store);
    std::error_code error;
    std::filesystem::remove(systemPath(made.passingPath()), error);
}

}  // namespace

bool VURN_IMPORT(StoreState& store, const PackageChoice& choice, bool& reported, std::string& importedNumber) {
    reported = false;
    importedNumber.clear();
    EntryState& entry = entryState();
    const std::string dataFolderBefore = entry.DataFolder;
    const std::string numberBefore = entry.TranscriptionNumber;
    const DocumentationRecord docBefore = entry.Doc;
    PackageImportSettings settings;
    settings.form = &formDefinition();
    settings.store = &store;
    settings.programName = shellState().identity.ProgramName;
    settings.partIds = shellState().formWindows.groupId;
    ProgramImportHost host(store);
    ImportedPackage made;
    const bool ok = readAndWritePackage(settings, host, choice, made) && commit(store, made);
    reported = made.reported;
    if (!ok) {
        removePassingFile(store, made);
        entry.DataFolder = dataFolderBefore;
        entry.TranscriptionNumber = numberBefore;
        entry.Doc = docBefore;
        return false;
    }
    entry.DataFolder = made.packageFolder;
    importedNumber = made.importNumber;
    return true;
}

}  // namespace vurn
