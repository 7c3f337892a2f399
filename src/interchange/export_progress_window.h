#pragma once
// The export's progress shown in the program's progress window (PROGRESS, P_MESSAGE, P_STATUS):
// what the start page's "Eksport" shows, record by record.
//
//   ExportProgressWindow progress;
//   exportPackage(settings, source, progress, target, zip);
#include "interchange/export_run.h"

namespace vurn {

class ExportProgressWindow : public ExportProgress {
public:
    void start(const std::string& message, const std::string& status) override;
    void status(const std::string& text) override;
    void step(std::int32_t done, std::int32_t total) override;
    void end() override;
};

}  // namespace vurn
