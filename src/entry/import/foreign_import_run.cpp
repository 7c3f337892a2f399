#include "entry/import/foreign_import_run.h"

#include <algorithm>

#include "app/shell/shell_state.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "entry/commands/database_files.h"
#include "entry/commands/documentation.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/new_transcription.h"
#include "entry/import/import_panel_steps.h"
#include "entry/project/project_texts.h"
#include "interchange/foreign_import.h"
#include "platform/progress_window.h"
#include "platform/window_handles.h"

namespace vurn {
namespace {

// The program as the Qt-free half of the import reaches it: the panel's status, the progress
// window, the log file, and the transcription's files through the entry commands.
class ProgramForeignImportHost : public ForeignImportHost {
public:
    ProgramForeignImportHost(StoreState& store, DialogRecord& panel) : panel_(panel), store_(store) {}

    void phaseReached(int phase) override {
        entryState().ImportPhase = phase;
        showPanelStatus(panel_);
    }
    std::optional<std::string> transcriptionFile() override {
        const std::optional<std::string> path = vurn::transcriptionFile();
        if (!path) WARN(unusableNumberMessage(entryState().TranscriptionNumber));
        return path;
    }
    // The group 1 record repeats the documentation the panel saved.
    NewTranscription createDatabase(const std::string& fileName) override {
        EntryState& entry = entryState();
        const std::string number(trim(entry.TranscriptionNumber));
        entry.DocFound = lookupDocumentation(store_, number);
        return createTranscriptionDatabase(store_, fileName, number, entry.Doc);
    }
    std::optional<std::int32_t> openDocumentation() override {
        EntryState& entry = entryState();
        entry.DocFound = lookupDocumentation(store_, entry.TranscriptionNumber);
        if (!entry.DocFound) return std::nullopt;
        return store_.cursors.at(formDefinition().docGroup).currentPost;
    }
    void writingRecords(bool writing) override { entryState().ImportRunning = writing; }
    // The bar counts thousandths of the source's bytes.
    void progressStart(const std::string& message, int recordCount) override {
        PROGRESS(0, 0);
        P_MESSAGE(message);
        P_STATUS(fixedWidth(trim(entryState().Doc.SourceForm), 200));
        const std::string count = decimal(std::max(recordCount, 0));
        P_OF(std::string(count.size() < 6 ? 6 - count.size() : 0, ' ') + count);
        pacer_ = ProgressPacer{};
    }
    void progressStep(std::size_t done, std::size_t total) override {
        if (!pacer_.due()) return;
        // From 1: a step of 0 would open another window.
        const std::size_t whole = std::max<std::size_t>(total, 1);
        const auto step = static_cast<std::int32_t>(1 + std::min(done, whole) * (kBarSteps - 1) / whole);
        PROGRESS(step, kBarSteps);
    }
    void progressEnd() override { PROGRESS(-1, 0); }
    void log(const std::string& line) override { shellState().log.writeLine(line); }

private:
    static constexpr std::int32_t kBarSteps = 1000;
    DialogRecord& panel_;
    StoreState& store_;  // the program's store, which the import fills
    ProgressPacer pacer_;
};

ForeignImportSettings programSettings(StoreState& store) {
    const EntryState& entry = entryState();
    return ForeignImportSettings{&formDefinition(), &store, std::string(trim(entry.DataFolder)),
                                 std::string(trim(shellState().identity.ProgramName)),
                                 std::string(trim(entry.TranscriptionNumber))};
}

}  // namespace

// The conversion leaves the panel as it was: it has nothing to show there.
void convertImportFile(StoreState& store, DialogRecord& panel) {
    ProgramForeignImportHost host(store, panel);
    runForeignConversion(programSettings(store), host, foreignImport(), importRules().rules);
}

// Back to the start page, which names the imported transcription.
void importForeignFile(StoreState& store, DialogRecord& panel) {
    ProgramForeignImportHost host(store, panel);
    if (!runForeignImport(programSettings(store), host, foreignImport(), importRules().rules)) return;
    showWindow(panel.window, false);
    showStartPageAfterImport();
}

}  // namespace vurn
