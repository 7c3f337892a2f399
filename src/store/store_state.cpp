#include "store/store_state.h"

#include <stdexcept>

namespace vurn {
namespace {

StoreState* g_store = nullptr;

}  // namespace

StoreState* installStoreState(StoreState* state) {
    StoreState* previous = g_store;
    g_store = state;
    return previous;
}

StoreState& storeState() {
    if (g_store == nullptr) throw std::logic_error("no StoreState is installed");
    return *g_store;
}

int partOfGroup(const FormDefinition& form, int group) {
    return group > form.dataGroupCount ? group - form.dataGroupCount : group;
}

}  // namespace vurn
