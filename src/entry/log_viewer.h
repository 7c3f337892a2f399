#pragma once
// The log viewer ("Vis logfilen", dialog 157): the first 100 lines of the run's log, or all of
// them after "Vis alle"; "Gem logfilen" copies the log beside the transcription as
// <data folder><transcription number>.log. The log is read on a handle of its own, so the
// run's log keeps appending where it was.
#include <string>
#include <vector>

#include "platform/dialog_layer.h"

namespace vurn {

void showLogViewer();
// The lines of a log file as the viewer lists them: at most 100 characters each, CR LF removed.
std::vector<std::string> readLogLines(const std::string& path);
// "Print logfilen" of the viewer: ends it with that button's id (1042).
void endLogViewerForPrint(DialogRecord& viewer);

}  // namespace vurn
