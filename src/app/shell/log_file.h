#pragma once
// The log file of a run (program name + ".log" in the start folder, file unit 4): replaced at
// every start, open for the whole run, written line by line with CR LF, each line handed to
// the system at once so that nothing written is lost when the program is killed.
//
// It is also the guard against a second running copy in the same folder: the file is locked
// (flock, exclusive) before it is emptied, so a second copy neither gets the file nor empties
// the first copy's log. The system drops the lock when its holder ends in any way, so a copy
// that crashed or was killed never blocks the next start.
//
//   LogFile log;
//   if (!log.open("/home/anna/vurn/VURN_cenA.log")) ...   // running already, or read-only
//   log.writeLine("VURN_cenA - logfil  5 maj 2025");
//   log.close();
#include <string>
#include <string_view>
#include <vector>

namespace vurn {

class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Locks and empties the file at path, creating it when it does not exist. False, with the
    // file untouched, when another open LogFile holds it or it cannot be opened for writing.
    bool open(const std::string& path);
    bool isOpen() const { return descriptor_ >= 0; }
    const std::string& path() const { return path_; }
    // Appends the line (cp1252) and CR LF. Does nothing while the log is not open.
    void writeLine(std::string_view line);
    // Unlocks and closes; the file keeps what was written.
    void close();

private:
    int descriptor_ = -1;  // the open file, -1 while closed
    std::string path_;     // the path given to the last open
};

// The remember lists as CLOSELOG writes them: for each list whose first entry is not blank, the
// line "Huskeliste nr. " + its number right-aligned in 2, then its entries trimmed, up to the
// first blank entry.
std::vector<std::string> rememberListLines(const std::vector<std::vector<std::string>>& lists);

}  // namespace vurn
