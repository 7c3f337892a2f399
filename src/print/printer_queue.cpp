#include "print/printer_queue.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <string_view>

namespace vurn {

namespace {

// The print system's library, loaded at the first question and kept: linked at start it would
// bring some twenty libraries of its own (security, zeroconf, encryption) into every start,
// while the program only asks it just before a printout. Functions stay null when the library
// or one of them is missing.
struct PrintSystemLibrary {
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;

    PrintSystemLibrary() {
        void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return;
        getNamedDest = reinterpret_cast<decltype(getNamedDest)>(dlsym(library, "cupsGetNamedDest"));
        getOption = reinterpret_cast<decltype(getOption)>(dlsym(library, "cupsGetOption"));
        freeDests = reinterpret_cast<decltype(freeDests)>(dlsym(library, "cupsFreeDests"));
    }
    bool loaded() const { return getNamedDest != nullptr && getOption != nullptr && freeDests != nullptr; }
};

const PrintSystemLibrary& printSystemLibrary() {
    static const PrintSystemLibrary library;
    return library;
}

}  // namespace

bool printSystemQueueAcceptsJobs(const std::string& printerName) {
    const PrintSystemLibrary& cups = printSystemLibrary();
    if (!cups.loaded()) return true;
    cups_dest_t* queue = cups.getNamedDest(CUPS_HTTP_DEFAULT, printerName.c_str(), nullptr);
    if (queue == nullptr) return true;
    const char* accepting = cups.getOption("printer-is-accepting-jobs", queue->num_options, queue->options);
    const bool refuses = accepting != nullptr && std::string_view(accepting) == "false";
    cups.freeDests(1, queue);
    return !refuses;
}

}  // namespace vurn
