#include "entry/command_routines.h"

#include <cstdlib>

#include "entry/commands/documentation.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/new_data.h"
#include "entry/commands/record_storing.h"
#include "entry/commands/update_field.h"
#include "entry/commands/user_profiles.h"
#include "entry/entry_partner.h"
#include "store/list_check.h"
#include "store/read_record.h"
#include "store/store_state.h"

namespace vurn {

bool CHECKOBLIGATORIC(int group, int& field) { return checkObligatoric(storeState(), group, field); }

void WRITERECORD(std::int32_t& status, std::int32_t n) { writeCurrentRecord(storeState(), status, n); }

void WRITE_DATA(std::int32_t& status, std::int32_t, RecordMode mode) { writeData(storeState(), status, mode); }

bool ACCEPT_DATA() { return acceptData(storeState()); }

void NEW_DATA(std::int32_t& status, std::int32_t seq, std::int32_t parentReference, std::int32_t linkNumber,
              RecordMode mode) {
    newData(storeState(), status, seq, parentReference, linkNumber, mode);
}

bool UPDATEFIELD(int& field, int& group, int& nextField, bool interactive) {
    return updateField(storeState(), field, group, nextField, interactive);
}

bool ACCEPT_DOC() { return acceptDocumentation(storeState()); }

bool LOOKUPDOC(const std::string& number) { return lookupDocumentation(storeState(), number); }

void UPDATE_DOC() { updateDocumentationRemarks(storeState()); }

bool LOOKUPUSER(const std::string& id) { return lookupUser(storeState(), id); }

bool ACCEPT_USER() { return acceptUser(storeState()); }

void READ_DATA(std::int32_t& status, std::int32_t seq) {
    readDataAndReport(storeState(), status, entryState().currentGroup, seq);
}

void LISTCHECK(std::int32_t post, std::int32_t& first, std::int32_t& last, std::int32_t& parent,
               std::int32_t& parentSeq, std::int32_t& count) {
    ListCheckResult result{first, last, parent, parentSeq, count};
    listCheckAndReport(storeState(), post, std::abs(entryState().currentGroup), result);
    first = result.first;
    last = result.last;
    parent = result.parent;
    parentSeq = result.parentSeq;
    count = result.count;
}

void SETUP_NAVIGATION(int group) { setupNavigation(storeState(), group); }

void PROJECTSETUP(TranscriptionCheck check) { projectSetup(storeState(), check); }

void ASK_DELE(WindowHandle& field, bool singlePart, bool forceDialog) {
    askParts(storeState(), field, singlePart, forceDialog);
}

}  // namespace vurn
