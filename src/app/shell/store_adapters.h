#pragma once
// What the record store writes through the shell: the program's log file (the whole-file check
// and the conversion log their lines there) and the start page's status text.
#include "app/shell/log_file.h"
#include "platform/dialog_layer.h"
#include "store/store_state.h"

namespace vurn {

class ProgramLogForStore : public StoreLog {
public:
    explicit ProgramLogForStore(LogFile& log) : log_(log) {}
    void writeLine(const std::string& line) override { log_.writeLine(line); }
    std::string path() const override { return log_.path(); }

private:
    LogFile& log_;
};

// Control 1091 of the start page.
class StartPageStatusLine : public StatusLine {
public:
    explicit StartPageStatusLine(DialogRecord& startPage) : startPage_(startPage) {}
    void showStatus(const std::string& text) override;

private:
    DialogRecord& startPage_;
};

}  // namespace vurn
