#pragma once
// The records per part of a transcription's database file, as the statistics and the
// documentation page show them: read from the part heads on a handle of their own, read-only.
#include <cstdint>
#include <string>

#include "core/form_definition.h"
#include "core/one_based_array.h"
#include "store/block_file.h"

namespace vurn {

using PostCounts = OneBasedArray<std::int32_t, kMaxGroups>;

// counts[p] receives the record count of part p (2..the file's parts; a negative count reads
// as 0); every other entry is 0. False when the file cannot be opened or its header read; a
// part head that cannot be read ends the counting there.
bool countPartPosts(BlockFileSystem& files, const std::string& path, PostCounts& counts);

}  // namespace vurn
