#pragma once
// CONVERT_BASE: rebuilds a transcription's database for the current form when its parts no
// longer fit it (another number of parts, or parts whose ids are not the groups' ids). The open
// for update offers it (see OPEN_BASE) and reopens the file afterwards.
//
//   12345678.vdb   the database; read only, never changed by the conversion
//   12345678.vd$   the new file, built next to it: header and part heads for the current form,
//                  then the posts of every old part that has a group, repacked for that group
//                  (format level 3), cross references translated to the new blocks
//   12345678.vdx   a copy of the old file, kept; when an earlier conversion left one, the copy
//                  is 12345678.vdx2 (then .vdx3, ...): no copy of an earlier version is replaced
//
// The new file takes the database's name in one rename, and only after a whole-file check of
// it found nothing to repair and every post copied: at every moment the database file is either
// the old file or the new one, whole. A failure anywhere leaves the old file as it was.
//
// An old part goes to the first group whose id equals its id; a census part whose id differs
// from the census code the open found, or that has no group, also goes to the group named by
// the census code of part 1's first post ("CEN1845" or "CEN-1845 B" give "45" and "45B"). An
// old part with posts that reaches no group (none has its id, or the group has a part already)
// is named in a warning and in the log with its number of posts; its posts stay in the copy.
#include <cstdint>
#include <string>

#include "core/status.h"
#include "store/store_messages.h"
#include "store/store_state.h"

namespace vurn {

// The next block of the new file: its header's last plus 1, which becomes its last. (The new
// file has no free blocks.)
std::int32_t NEW_FREE(RecordBlock& newHeader);

// The conversion of the database `name` (closed) on the given store. converted: the database
// file is now the new one. The warnings to show go to notices.
Status convertDatabase(StoreState& store, const std::string& name, const std::string& censusType, bool& converted,
                       Notices& notices);

// The conversion with its notices shown and its status word in store.ioStatus; true when the
// database file is the converted one.
bool convertBaseAndReport(StoreState& store, const std::string& name, const std::string& censusType);

// The conversion as OPEN_BASE calls it: install one in StoreState::converter.
class CurrentLayoutConverter : public DatabaseConverter {
public:
    bool convertBase(StoreState& store, int, const std::string& name, const std::string& censusCode) override {
        return convertBaseAndReport(store, name, censusCode);
    }
};

}  // namespace vurn
