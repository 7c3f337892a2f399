#include "entry/log_viewer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/message_boxes.h"
#include "core/text.h"
#include "entry/entry_services.h"
#include "entry/entry_state.h"

namespace vurn {
namespace {

constexpr int kLines = 1057;
constexpr int kListedCount = 1227;
constexpr int kTotalCount = 1229;
constexpr int kPrint = 1042;
constexpr int kSave = 1043;
constexpr int kShowAll = 1044;
constexpr std::size_t kFirstLines = 100;
constexpr std::size_t kLineWidth = 100;

void fillViewer(DialogRecord& viewer, const std::vector<std::string>& lines, std::size_t listed, const std::string& path) {
    DLGSETNUMBER(viewer, kLines, 0, ITEMCOUNT);
    for (std::size_t i = 0; i < listed; ++i) DLGSETTEXT(viewer, kLines, lines[i], APPEND);
    DLGSETCAPTION(viewer, "Indhold af logfilen " + std::string(trim(path)));
    DLGSETTEXT(viewer, kListedCount, decimal(static_cast<long long>(listed)));
    DLGSETTEXT(viewer, kTotalCount, decimal(static_cast<long long>(lines.size())));
}

void saveLogCopy(const std::string& logPath) {
    const EntryState& entry = entryState();
    const std::string target =
        std::string(trim(entry.DataFolder)) + std::string(trim(entry.TranscriptionNumber)) + ".log";
    if (!ASK_YN("Logfilen gemmes som " + target)) return;
    std::error_code failed;
    std::filesystem::copy_file(logPath, target, std::filesystem::copy_options::overwrite_existing, failed);
    if (failed) WARN("Logfilen kunne ikke gemmes");
}

}  // namespace

std::vector<std::string> readLogLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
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
        if (result == kShowAll) {
            listed = lines.size();
            continue;
        }
        if (result == kPrint) TELL("Udskrivning af logfilen er endnu ikke tilg\xE6ngelig i denne version");
        if (result == kSave) saveLogCopy(path);
        return;
    }
}

void endLogViewerForPrint(DialogRecord& viewer) {
    DLGSETRESULT(viewer, kPrint);
    DLGCLOSE(viewer);
}

}  // namespace vurn
