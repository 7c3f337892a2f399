#pragma once
// A test's helper program run as a process of its own, its standard input and output on pipes,
// killed if it is still running when the object goes.
//
//   ChildProcess writer(STORE_WRITER_PROGRAM, {folder, "A", "10", "10"});
//   writer.writeLine("go");
//   std::vector<std::string> lines = writer.readToEnd();   // every line it wrote, once it ended
#include <string>
#include <sys/types.h>
#include <vector>

namespace vurn::test {

class ChildProcess {
public:
    ChildProcess(const std::string& program, std::vector<std::string> arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    int output() const { return fromChild_; }
    bool open() const { return open_; }
    const std::vector<std::string>& lines() const { return lines_; }

    // Reads what the process wrote so far into lines (false at the end of its output).
    bool readAvailable();
    // Reads until the output ends and waits for the process: every line it wrote.
    const std::vector<std::string>& readToEnd();
    bool said(const std::string& start) const;
    std::vector<std::string> linesStartingWith(const std::string& start) const;
    void writeLine(const std::string& line);
    // Waits for the end of the process: its exit code, -1 when it did not exit by itself.
    int exitCode();
    // Ends the process at once (SIGKILL) and waits for it.
    void kill();

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    bool open_ = true;
    bool ended_ = false;
    std::string partial_;
    std::vector<std::string> lines_;
};

}  // namespace vurn::test
