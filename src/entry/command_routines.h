#pragma once
// The upper-case routines of the entry commands (entry/commands/) and of the entry window as the
// window half calls them: each is a one-line wrapper that hands the installed store to the
// lower-case function that does the work, which takes its store as an argument, as a database
// handle is passed. The contracts are those of the functions named beside each.
//
//   if (!ACCEPT_DATA()) return;   // acceptData on the installed store: the record typed, checked and saved
#include <string>

#include "entry/project_setup.h"

namespace vurn {

// record_storing.h
bool CHECKOBLIGATORIC(int group, int& field);                        // checkObligatoric
bool ACCEPT_DATA();                                                  // acceptData

// documentation.h
bool ACCEPT_DOC();                                                   // acceptDocumentation
bool LOOKUPDOC(const std::string& number);                           // lookupDocumentation

// entry_partner.h
void SETUP_NAVIGATION(int group);                                    // setupNavigation

// project_setup.h
void PROJECTSETUP(TranscriptionCheck check = TranscriptionCheck::Now);  // projectSetup

}  // namespace vurn
