#include "app/definition/edition_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/file_exists.h"
#include "core/system_path.h"
#include "core/text.h"

namespace vurn {

std::string editionFilePath(std::string_view programFolder, std::string_view programName, std::string_view suffix) {
    const std::string fileName = std::string(trim(programName)) + std::string(suffix);
    const std::filesystem::path besideProgram = std::filesystem::path(std::string(trim(programFolder))) / fileName;
    std::error_code ignored;
    if (!trim(programFolder).empty() && std::filesystem::is_regular_file(systemPath(besideProgram.string()), ignored)) {
        return besideProgram.string();
    }
    return pathFromSystem(std::filesystem::absolute(systemPath(fileName), ignored).string());
}

WholeFile readWholeFile(const std::string& path) {
    WholeFile file;
    const int descriptor = ::open(systemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        file.errorNumber = errno;
        file.outcome = fileExists(path) ? WholeFile::Outcome::NotOpened : WholeFile::Outcome::Missing;
        return file;
    }
    file.outcome = WholeFile::Outcome::Read;
    char buffer[64 * 1024];
    while (true) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            file.outcome = WholeFile::Outcome::ReadFailed;
            file.errorNumber = errno;
            file.bytes.clear();
            break;
        }
        file.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return file;
}

}  // namespace vurn
