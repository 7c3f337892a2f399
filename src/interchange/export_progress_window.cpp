/*
 * Forwards each progress event of an export to the shared progress window: start sends 0 of 0
 * before its two texts, end sends -1.
 */
#include "interchange/export_progress_window.h"

#include "platform/progress_window.h"

namespace vurn {

void ExportProgressWindow::start(const std::string& message, const std::string& status) {
    PROGRESS(0, 0);
    P_MESSAGE(message);
    P_STATUS(status);
}

void ExportProgressWindow::status(const std::string& text) { P_STATUS(text); }

void ExportProgressWindow::step(std::int32_t done, std::int32_t total) { PROGRESS(done, total); }

void ExportProgressWindow::end() { PROGRESS(-1, 0); }

}  // namespace vurn
