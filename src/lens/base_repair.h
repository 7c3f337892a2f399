#pragma once
// "Repair the base": a pass over blocks 1..last of a file whose header the listing found
// damaged. Every block is read and written back with its own 512 bytes, so no word and no text
// changes; the pass shows each block before and after:
//
//      rec    next    prev lk_data   seq-#    lk_x    nr_x  text area
//        1       2       0       0       4       0       1  12345678G01 -   ---
//      --->
//        1       2       0       0       4       0       1  12345678G01 -   ---
//
// The "after" line is read back from the file, so it shows what the file now holds. A block
// that cannot be read or written ends the pass with an error naming its number; the lines made
// so far stay.
#include <string>
#include <vector>

#include "core/status.h"
#include "lens/database_listing.h"
#include "store/block_file.h"

namespace vurn {

Status repairBase(BlockFile& file, BlockProgress* progress, std::vector<std::string>& lines);

}  // namespace vurn
