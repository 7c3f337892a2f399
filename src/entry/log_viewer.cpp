#include "entry/log_viewer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/shell/shell_state.h"
#include "core/message_boxes.h"
#include "core/system_path.h"
#include "core/text.h"
#include "dialogs/d157.h"
#include "entry/commands/entry_states.h"
#include "entry/entry_state.h"
#include "print/print_services.h"

namespace vurn {
namespace {
constexpr std::size_t kFirstLines = 100;
constexpr std::size_t kLineWidth = 100;

void fillViewer(DialogRecord& viewer, const std::vector<std::string>& lines, std::size_t listed, const std::string& path) {
    DLGSETNUMBER(viewer, dlg157::Lines, 0, ITEMCOUNT);
    for (std::size_t i = 0; i < listed; ++i) DLGSETTEXT(viewer, dlg157::Lines, lines[i], APPEND);
    DLGSETCAPTION(viewer, "Indhold af logfilen " + std::string(trim(path)));
    DLGSETTEXT(viewer, dlg157::ListedCount, decimal(static_cast<long long>(listed)));
    DLGSETTEXT(viewer, dlg157::TotalCount, decimal(static_cast<long long>(lines.size())));
}

void saveLogCopy(const std::string& logPath) {
    const EntryState& entry = entryState();
    const std::string target =
        std::string(trim(entry.DataFolder)) + std::string(trim(entry.TranscriptionNumber)) + ".log";
    if (!ASK_YN("Logfilen gemmes som " + target)) return;
    std::error_code failed;
    std::filesystem::copy_file(systemPath(logPath), systemPath(target), std::filesystem::copy_options::overwrite_existing,
                               failed);
    if (failed) WARN("Logfilen kunne ikke gemmes");
}

}  // namespace

std::vector<std::string> readLogLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(systemPath(path), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line.substr(0, kLineWidth));
    }
    return lines;
}

void showLogViewer() {
    ShellState& shell = shellState();
    DialogRecord& viewer = shell.dialogs.logViewer;
    const std::string path = shell.log.path().empty() ? shell.identity.LogPath : shell.log.path();
    const std::vector<std::string> lines = readLogLines(path);
    std::size_t listed = std::min(lines.size(), kFirstLines);
    for (;;) {
        fillViewer(viewer, lines, listed, path);
        const int result = DLGRUNMODAL(viewer);
        if (result == dlg157::VisAlle) {
            listed = lines.size();
            continue;
        }
        if (result == dlg157::PrintLogfilen) PRINTLISTBOX(viewer, dlg157::Lines);
        if (result == dlg157::GemLogfilen) saveLogCopy(path);
        return;
    }
}

void endLogViewerForPrint(DialogRecord& viewer) {
    DLGSETRESULT(viewer, dlg157::PrintLogfilen);
    DLGCLOSE(viewer);
}

}  // namespace vurn
