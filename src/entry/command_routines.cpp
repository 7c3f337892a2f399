#include "entry/command_routines.h"

#include "entry/commands/documentation.h"
#include "entry/commands/record_storing.h"
#include "entry/entry_partner.h"
#include "store/store_state.h"

namespace vurn {

bool CHECKOBLIGATORIC(int group, int& field) { return checkObligatoric(storeState(), group, field); }

bool ACCEPT_DATA() { return acceptData(storeState()); }

bool ACCEPT_DOC() { return acceptDocumentation(storeState()); }

bool LOOKUPDOC(const std::string& number) { return lookupDocumentation(storeState(), number); }

void SETUP_NAVIGATION(int group) { setupNavigation(storeState(), group); }

void PROJECTSETUP(TranscriptionCheck check) { projectSetup(storeState(), check); }

}  // namespace vurn
