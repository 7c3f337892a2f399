#pragma once
// The start, the message loop and the end of VURNlens.
//
//   VURNlens                      the open-file dialog at once
//   VURNlens /data/12345678.vdb   the file listed at once (further arguments are ignored)
#include <memory>
#include <string>
#include <vector>

namespace vurn {

struct LensState;

inline constexpr const char* kLensCaption = "VURN Database Viewer / Editor - Version: 2.51 (1. oktober 2012)";
inline constexpr const char* kLensStartFailure = "Programmet VURNlens kunne ikke startes";

// One run of the tool. start() loads and shows the main window and acts as a "Database" click:
// with a path among the arguments (the first one is taken) the file is listed, without one the
// open-file dialog asks for it. The window is released when the run ends.
class LensRun {
public:
    explicit LensRun(std::vector<std::string> arguments);
    ~LensRun();
    LensRun(const LensRun&) = delete;
    LensRun& operator=(const LensRun&) = delete;

    bool start();
    // Runs the message loop until the window is closed; the exit code (0).
    int messageLoop();
    LensState& state();

private:
    struct States;
    std::vector<std::string> arguments_;
    std::unique_ptr<States> states_;
};

// main() of VURNlens, after the QApplication exists.
int runLens(int argc, char** argv);

}  // namespace vurn
