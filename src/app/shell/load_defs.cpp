#include "app/shell/load_defs.h"

#include <filesystem>
#include <system_error>

#include "app/definition/definition_reader.h"
#include "app/definition/edition_files.h"
#include "core/io_status.h"
#include "core/message_boxes.h"

namespace vurn {

std::string logRefusedMessage(const std::string& logPath) {
    return "Programmet k\xF8rer allerede- eller logfilen " + logPath + " er skrivebeskyttet";
}

bool loadDefinitions(const std::string& executablePath, const CalendarDate& today,
                     ProgramIdentity& identity, LogFile& log, FormDefinition& definition) {
    std::error_code ignored;
    std::string startFolder = std::filesystem::current_path(ignored).string();
    if (startFolder.empty() || startFolder.back() != '/') startFolder += '/';
    identity.StartFolder = startFolder;
    if (executablePath.empty()) return false;
    const std::filesystem::path executable = std::filesystem::absolute(executablePath).lexically_normal();
    identity.ProgramFolder = executable.parent_path().string() + "/";
    identity.ProgramName = executable.stem().string();
    deriveEdition(identity.ProgramName, identity);

    identity.LogPath = startFolder + identity.ProgramName + ".log";
    if (!log.open(identity.LogPath)) {
        WARN(logRefusedMessage(identity.LogPath));
        return false;
    }
    identity.LogDate = logDateText(today.year, today.month, today.day);
    identity.CurrentYear = today.year;
    log.writeLine(logHeaderLine(identity));

    identity.DefinitionPath = editionFilePath(identity.ProgramFolder, identity.ProgramName, "def.csv");
    return READ_DEFS(unit::kDefinition, identity.DefinitionPath, identity.ProgramFolder, identity.ProgramName,
                     definition);
}

}  // namespace vurn
