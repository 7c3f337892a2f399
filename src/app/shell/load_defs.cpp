#include "app/shell/load_defs.h"

#include <filesystem>
#include <system_error>

#include "app/definition/definition_reader.h"
#include "app/definition/edition_files.h"
#include "core/io_status.h"
#include "core/message_boxes.h"
#include "core/system_path.h"

namespace vurn {

std::string logRefusedMessage(const std::string& logPath) {
    return "Programmet k\xF8rer allerede- eller logfilen " + logPath + " er skrivebeskyttet";
}

std::string unnamableStartFolderMessage(const std::string& startFolder) {
    return "Programmet kan ikke arbejde i mappen " + startFolder +
           "\rMappens navn har tegn, som programmet ikke kan skrive - start det fra en anden mappe";
}

bool loadDefinitions(const std::string& executablePath, const CalendarDate& today,
                     ProgramIdentity& identity, LogFile& log, FormDefinition& definition) {
    std::error_code ignored;
    const std::string systemStartFolder = std::filesystem::current_path(ignored).string();
    std::string startFolder = pathFromSystem(systemStartFolder);
    if (startFolder.empty() || startFolder.back() != '/') startFolder += '/';
    identity.StartFolder = startFolder;
    if (executablePath.empty()) return false;
    // The log and every transcription lie under the start folder, named in cp1252: a folder
    // whose name cp1252 cannot spell would be a folder of '?'s that does not exist.
    if (!canNameEverything(systemStartFolder)) {
        WARN(unnamableStartFolderMessage(startFolder));
        return false;
    }
    const std::filesystem::path executable =
        pathFromSystem(std::filesystem::absolute(systemPath(executablePath)).lexically_normal().string());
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
