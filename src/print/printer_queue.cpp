#include "print/printer_queue.h"

#include <cups/cups.h>

#include <string_view>

namespace vurn {

bool printSystemQueueAcceptsJobs(const std::string& printerName) {
    cups_dest_t* queue = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printerName.c_str(), nullptr);
    if (queue == nullptr) return true;
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", queue->num_options, queue->options);
    const bool refuses = accepting != nullptr && std::string_view(accepting) == "false";
    cupsFreeDests(1, queue);
    return !refuses;
}

}  // namespace vurn
