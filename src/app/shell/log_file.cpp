#include "app/shell/log_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "app/definition/separated_file.h"
#include "core/io_status.h"
#include "core/system_path.h"
#include "core/text.h"

namespace vurn {

LogFile::~LogFile() { close(); }

bool LogFile::open(const std::string& path) {
    close();
    path_ = path;
    // Not O_TRUNC: the file is emptied only once the lock is ours.
    const int descriptor = ::open(systemPath(path).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) return false;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(descriptor, 0) != 0) {
        ::close(descriptor);
        return false;
    }
    descriptor_ = descriptor;
    connectUnit(unit::kLog);
    return true;
}

void LogFile::writeLine(std::string_view line) {
    if (descriptor_ < 0) return;
    std::string bytes(line);
    bytes += "\r\n";
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(descriptor_, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

void LogFile::close() {
    if (descriptor_ < 0) return;
    ::flock(descriptor_, LOCK_UN);
    ::close(descriptor_);
    descriptor_ = -1;
    disconnectUnit(unit::kLog);
}

std::vector<std::string> rememberListLines(const std::vector<std::vector<std::string>>& lists) {
    std::vector<std::string> lines;
    for (std::size_t l = 0; l < lists.size(); ++l) {
        const std::vector<std::string>& entries = lists[l];
        if (entries.empty() || isBlank(entries.front())) continue;
        lines.push_back("Huskeliste nr. " + rightAligned(static_cast<long long>(l + 1), 2));
        for (const std::string& entry : entries) {
            if (isBlank(entry)) break;
            lines.emplace_back(trim(entry));
        }
    }
    return lines;
}

}  // namespace vurn
