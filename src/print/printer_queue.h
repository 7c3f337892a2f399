#pragma once
// Whether a printer queue takes jobs now. A queue can be set to refuse jobs ("not accepting
// jobs", while it is serviced or moved): the print system then drops a job without a word to the
// program that sent it, and the printer reports the print as done. So the printer device asks
// before a job starts, and the user is told that the printer refused the printout.
//
//   QtPrintDevice device(std::move(printer), [](const std::string&) { return false; });  // a test's queue
#include <functional>
#include <string>

namespace vurn {

// The answer to "does the queue of this name take jobs now?". Tests give their own.
using QueueAcceptsJobs = std::function<bool(const std::string& printerName)>;

// The print system's answer: its "printer-is-accepting-jobs" of the queue. A queue it does not
// know, or whose answer it does not give, counts as accepting: the job then goes to the print
// system, which answers for it as before. The print system's library is loaded at the first
// question, not at start; where it cannot be loaded, every queue counts as accepting.
bool printSystemQueueAcceptsJobs(const std::string& printerName);

}  // namespace vurn
