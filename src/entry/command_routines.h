#pragma once
// The upper-case routines of the entry commands (entry/commands/) and of the entry window as the
// window half calls them: each is a one-line wrapper that hands the installed store to the
// lower-case function that does the work, which takes its store as an argument, as a database
// handle is passed. The contracts are those of the functions named beside each.
//
//   if (!ACCEPT_DATA()) return;   // acceptData on the installed store: the record typed, checked and saved
#include <cstdint>
#include <string>

#include "entry/project_setup.h"
#include "platform/window_handles.h"

namespace vurn {

// record_storing.h
bool CHECKOBLIGATORIC(int group, int& field);                        // checkObligatoric
bool ACCEPT_DATA();                                                  // acceptData

// update_field.h
bool UPDATEFIELD(int& field, int& group, int& nextField, bool interactive);  // updateField

// documentation.h
bool ACCEPT_DOC();                                                   // acceptDocumentation
bool LOOKUPDOC(const std::string& number);                           // lookupDocumentation
void UPDATE_DOC();                                                   // updateDocumentationRemarks

// store/read_record.h, on the group the entry window shows (as the entry saves its record
// there). Code that means a particular group calls the store with that group
// instead, whichever group the window shows. A current group that is none (0) or the table view
// (negative) reads nothing and is told ("ingen gruppe er valgt").
void READ_DATA(std::int32_t& status, std::int32_t seq);              // readDataAndReport

// entry_partner.h
void SETUP_NAVIGATION(int group);                                    // setupNavigation
void ASK_DELE(WindowHandle& field, bool singlePart, bool forceDialog);  // askParts

// project_setup.h
void PROJECTSETUP(TranscriptionCheck check = TranscriptionCheck::Now);  // projectSetup

}  // namespace vurn
