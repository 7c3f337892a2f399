/*
 * Forwards the entry window's record calls to the store, adding the group that the installed entry
 * state names at the moment of each call.
 */
#include "entry/commands/store_routines.h"

#include <cstdlib>

#include "core/installed_state.h"
#include "entry/entry_state.h"
#include "store/list_check.h"
#include "store/read_record.h"
#include "store/write_record.h"

namespace vurn {
namespace {

int currentGroup() { return installed<EntryState>().currentGroup; }

}  // namespace

void READ_DATA(std::int32_t& status, std::int32_t seq) { readDataAndReport(status, currentGroup(), seq); }

bool DELETE_DATA(std::int32_t seq) { return deleteDataAndReport(currentGroup(), seq); }

void LISTCHECK(std::int32_t post, std::int32_t& first, std::int32_t& last, std::int32_t& parent,
               std::int32_t& parentSeq, std::int32_t& count) {
    // The caller's values go in as well as out, so whatever the check leaves alone comes back as
    // it was.
    ListCheckResult result{first, last, parent, parentSeq, count};
    listCheckAndReport(post, std::abs(currentGroup()), result);
    first = result.first;
    last = result.last;
    parent = result.parent;
    parentSeq = result.parentSeq;
    count = result.count;
}

}  // namespace vurn
