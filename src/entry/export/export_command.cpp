/*
 * Runs the export command from the choice dialog to the finished call of EXPORT. The dialog's
 * answer is turned into a target path and a flag for zip or single files, and a target left empty
 * means nothing is exported. ExportRunning is set before the dialog opens and guards against a
 * second start; it is cleared at the end, except when a prepared extract takes over.
 */
#include "entry/export/export_command.h"

#include <string>

#include "app/shell/shell_state.h"
#include "core/text.h"
#include "dialogs/d196.h"
#include "entry/commands/entry_states.h"
#include "entry/export/export_transcription.h"
#include "entry/export/extract_preparation.h"
#include "platform/file_dialogs.h"

namespace vurn {
namespace {

constexpr const char* kSaveTitle = "Eksport\xE9r indtastning";

// The chosen name with ".zip" when it has no extension.
std::string withZipExtension(const std::string& chosen) {
    const std::size_t slash = chosen.find_last_of('/');
    const std::size_t dot = chosen.find_last_of('.');
    // A dot counts only after the last slash: "/data.d/1234" has its dot at 5 and its slash at 7,
    // so it still gets ".zip".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return chosen;
    return chosen + ".zip";
}

// The folder of a chosen file, with its trailing "/".
std::string folderOf(const std::string& chosen) {
    const std::size_t slash = chosen.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : chosen.substr(0, slash + 1);
}

// The save dialog's answer; empty when the user cancelled.
std::string askSaveName(const std::string& proposal, const std::string& filter) {
    // The dialog call takes the proposal in name and leaves its answer in the same string.
    std::string name = proposal;
    SAVE_FILEW_O(shellState().FrameWindow, name, kSaveTitle, filter);
    return std::string(trim(name));
}

}  // namespace

void exportCommand(StoreState& store) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    if (entry.TableMode || entry.ImportRunning || entry.ExportRunning) return;
    entry.ExportRunning = true;
    DialogRecord& dialog = shell.dialogs.exportChoices;
    // The number is kept blank-padded to 8 characters; untrimmed, the blanks would land inside the
    // file names built below.
    const std::string number(trim(entry.TranscriptionNumber));
    const std::string folder(trim(entry.DataFolder));
    const std::string zipName = folder + number + ".zip";
    DLGSETTEXT(dialog, dlg196::DefaultEksport,
               "Eksport\xE9r indtastningen som " + number + ".zip\r\rtil datamappen: " + folder);
    DLGSETTEXT(dialog, dlg196::AlternativMappe,
               "Eksport\xE9r indtastningen som " + number + ".zip\r\rtil en anden mappe");
    DLGSETCAPTION(dialog, "Eksport af " + number + " - " + std::string(trim(entry.Doc.Sogn)));
    // With zip true this is the path of the zip file, with zip false a folder ending in "/".
    std::string target;
    bool zip = true;
    switch (DLGRUNMODAL(dialog)) {
        case dlg196::DefaultEksport:
            target = zipName;
            break;
        case dlg196::AlternativMappe:
            target = askSaveName(zipName, "Gem eksporten som (xxxx.zip)|*.zip||");
            if (!target.empty()) target = withZipExtension(target);
            break;
        case dlg196::EksporterSomEnkeltfiler:
            target = askSaveName(folder + number + "dok.csv", "Gem eksporten som (xxxx.csv)|*.csv||");
            // Only the folder of the answer is used; a changed file name has no effect.
            if (!target.empty()) target = folderOf(target);
            zip = false;
            break;
        // When the preparation returns false, target is still empty, so nothing is exported and
        // the flag is cleared below.
        case dlg196::Ekstrakt:
            // A prepared extract goes on in the import panel, which ends the export.
            if (prepareExtract(store)) return;
            break;
        default:
            break;
    }
    if (!target.empty()) EXPORT(store, target, zip);
    entry.ExportRunning = false;
}

}  // namespace vurn
