#include "entry/command_routines.h"


#include "entry/commands/documentation.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/record_storing.h"
#include "entry/commands/update_field.h"
#include "entry/entry_partner.h"
#include "store/read_record.h"
#include "store/store_state.h"

namespace vurn {

bool CHECKOBLIGATORIC(int group, int& field) { return checkObligatoric(storeState(), group, field); }

bool ACCEPT_DATA() { return acceptData(storeState()); }

bool UPDATEFIELD(int& field, int& group, int& nextField, bool interactive) {
    return updateField(storeState(), field, group, nextField, interactive);
}

bool ACCEPT_DOC() { return acceptDocumentation(storeState()); }

bool LOOKUPDOC(const std::string& number) { return lookupDocumentation(storeState(), number); }

void UPDATE_DOC() { updateDocumentationRemarks(storeState()); }

void READ_DATA(std::int32_t& status, std::int32_t seq) {
    readDataAndReport(storeState(), status, entryState().currentGroup, seq);
}

void SETUP_NAVIGATION(int group) { setupNavigation(storeState(), group); }

void PROJECTSETUP(TranscriptionCheck check) { projectSetup(storeState(), check); }

void ASK_DELE(WindowHandle& field, bool singlePart, bool forceDialog) {
    askParts(storeState(), field, singlePart, forceDialog);
}

}  // namespace vurn
