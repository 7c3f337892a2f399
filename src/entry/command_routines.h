#pragma once
// The upper-case routines of the entry commands (entry/commands/) and of the entry window as the
// window half calls them: each is a one-line wrapper that hands the installed store to the
// lower-case function that does the work, which takes its store as an argument, as a database
// handle is passed. The contracts are those of the functions named beside each.
//
//   if (!ACCEPT_DATA()) return;   // acceptData on the installed store: the record typed, checked and saved
#include <cstdint>
#include <string>

#include "entry/editing/edit_modes.h"
#include "entry/project_setup.h"
#include "platform/window_handles.h"

namespace vurn {

// record_storing.h
bool CHECKOBLIGATORIC(int group, int& field);                        // checkObligatoric
void WRITERECORD(std::int32_t& status, std::int32_t n);              // writeCurrentRecord
void WRITE_DATA(std::int32_t& status, std::int32_t unused, RecordMode mode);  // writeData
bool ACCEPT_DATA();                                                  // acceptData

// new_data.h
void NEW_DATA(std::int32_t& status, std::int32_t seq, std::int32_t parentReference, std::int32_t linkNumber,
              RecordMode mode);                                      // newData

// update_field.h
bool UPDATEFIELD(int& field, int& group, int& nextField, bool interactive);  // updateField

// documentation.h
bool ACCEPT_DOC();                                                   // acceptDocumentation
bool LOOKUPDOC(const std::string& number);                           // lookupDocumentation
void UPDATE_DOC();                                                   // updateDocumentationRemarks

// user_profiles.h
bool LOOKUPUSER(const std::string& id);                              // lookupUser
bool ACCEPT_USER();                                                  // acceptUser

// store/read_record.h and store/list_check.h, on the group the entry window shows (as WRITE_DATA
// saves its record there). Code that means a particular group calls the store with that group
// instead, whichever group the window shows. A current group that is none (0) or the table view
// (negative) reads nothing and is told ("ingen gruppe er valgt").
void READ_DATA(std::int32_t& status, std::int32_t seq);              // readDataAndReport
void LISTCHECK(std::int32_t post, std::int32_t& first, std::int32_t& last, std::int32_t& parent,
               std::int32_t& parentSeq, std::int32_t& count);        // listCheckAndReport

// entry_partner.h
void SETUP_NAVIGATION(int group);                                    // setupNavigation
void ASK_DELE(WindowHandle& field, bool singlePart, bool forceDialog);  // askParts

// project_setup.h
void PROJECTSETUP(TranscriptionCheck check = TranscriptionCheck::Now);  // projectSetup

}  // namespace vurn
