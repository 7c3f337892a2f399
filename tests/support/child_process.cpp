/*
 * Starts a program with fork and execv, its standard input and output on two pipes, and gathers
 * what it writes as lines. Bytes read collect in partial_ and move to lines_ once a newline
 * completes them. After a successful wait ended_ is set, so that neither a signal nor a second
 * wait goes to a pid the system may have given away.
 */
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace vurn::test {

ChildProcess::ChildProcess(const std::string& program, std::vector<std::string> arguments) {
    int input[2];
    int output[2];
    if (::pipe(input) != 0 || ::pipe(output) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        ::close(input[1]);
        ::close(output[0]);
        std::vector<char*> argv;
        std::string path = program;
        argv.push_back(path.data());
        for (std::string& a : arguments) argv.push_back(a.data());
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    // The parent has closed its copy of the output's write end; otherwise read would never see the
    // end.
    toChild_ = input[1];
    fromChild_ = output[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (toChild_ >= 0) ::close(toChild_);
    if (fromChild_ >= 0) ::close(fromChild_);
}

bool ChildProcess::readAvailable() {
    char chunk[4096];
    const ssize_t got = ::read(fromChild_, chunk, sizeof chunk);
    // 0 is the end of the output and -1 an error; both end the reading.
    if (got <= 0) {
        open_ = false;
        return false;
    }
    partial_.append(chunk, static_cast<std::size_t>(got));
    // A chunk may stop inside a line: "ab\ncd" gives the line "ab", and "cd" waits for its
    // newline.
    for (std::size_t end; (end = partial_.find('\n')) != std::string::npos; partial_.erase(0, end + 1)) {
        lines_.push_back(partial_.substr(0, end));
    }
    return true;
}

const std::vector<std::string>& ChildProcess::readToEnd() {
    while (readAvailable()) {
    }
    exitCode();
    return lines_;
}

bool ChildProcess::said(const std::string& start) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

std::vector<std::string> ChildProcess::linesStartingWith(const std::string& start) const {
    std::vector<std::string> found;
    for (const std::string& l : lines_) {
        if (l.rfind(start, 0) == 0) found.push_back(l.substr(start.size()));
    }
    return found;
}

void ChildProcess::writeLine(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(toChild_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

int ChildProcess::exitCode() {
    if (ended_) return -1;
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return -1;
    ended_ = true;
    // A process ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::kill() {
    if (pid_ > 0 && !ended_) ::kill(pid_, SIGKILL);
    exitCode();
}

}  // namespace vurn::test
