#include "entry/command_routines.h"

#include "entry/commands/documentation.h"
#include "entry/commands/new_data.h"
#include "entry/commands/record_storing.h"
#include "entry/commands/update_field.h"
#include "entry/commands/user_profiles.h"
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

}  // namespace vurn
