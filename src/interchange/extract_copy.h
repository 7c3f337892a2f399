#pragma once
// The copy of an extract: a run of posts of one part of a transcription's database (the source,
// on unit 8) appended to the same part of a new database (unit 3), then, for a parent part, the
// children of each copied post appended to the child part, with the cross links rebuilt for the
// blocks they have in the new file.
//
//   source part 2: H1 H2 H3 (H2 has the children P4 P5 P6 in part 3)
//   run 2..3 of part 2  ->  new part 2: H2' H3'   new part 3: P4' P5' P6'
//   H2'.lk_x = P4', H2'.nr_x = 3;  P4'.lk_x = P5'.lk_x = P6'.lk_x = H2';  nr_x 1, 2, 3
//
// A run that reaches past the part's last post ends there (the part head's count may still
// count posts deleted since); a run that begins after it is refused.
//
// A post is read whole (with its continuation blocks) and written through the store's append,
// so it gets blocks of its own in the new file whatever blocks it had in the old one. The run is
// found by walking the source part's list, not by its seq-#s; a post's children are found by
// walking the child part's list from its first child, as long as each names it as its parent
// and not beyond its child count (children need not lie in adjacent blocks). A post of a child
// part copied on its own loses its parent: its lk_x and nr_x are 0.
//
// Every read and write is checked: the first failure ends the copy, and sourceFailed tells
// which file failed. The new file is synced before a success is reported.
#include <cstdint>
#include <string>
#include <system_error>

#include "core/status.h"
#include "store/store_state.h"

namespace vurn {

// The posts an extract copies: sequence numbers first..last (both included) of a data group.
struct ExtractRun {
    int group = 0;
    std::int32_t first = 0;
    std::int32_t last = 0;
};

// How the copy tells how far it has come (the progress window).
class ExtractProgress {
public:
    virtual ~ExtractProgress() = default;
    // Step `done` of `total` of the pass running now.
    virtual void step(std::int32_t done, std::int32_t total) = 0;
    // The children's pass begins; its steps count the copied posts whose children it copies.
    virtual void childrenPass(std::int32_t total) = 0;
};

// What the copy did.
struct ExtractCopy {
    std::int32_t posts = 0;        // posts of the run copied
    std::int32_t children = 0;     // children copied
    std::int32_t shortRuns = 0;    // copied posts whose child count named more children than their run held
    bool sourceFailed = false;     // after a failure: true when the source failed, false when the new file did
};

// Copies the run from the database attached on unit 8 (store.extract) into the database open on
// unit 3 (store.database), whose parts are the form's data groups. The group cursors of the
// groups written are used for the appends.
Status copyExtract(StoreState& store, const ExtractRun& run, ExtractProgress& progress, ExtractCopy& copy);

// The whole extract, closed and synced under its passing name, takes its own name: linked there,
// never over a file already there, and then the passing name removed, so that a run cut off at
// any moment leaves the own name holding nothing or the whole extract. The link's error (its
// message says why) when the name was not given; passingLeft is true when the passing name stays.
std::error_code giveExtractItsName(const std::string& passingPath, const std::string& finalPath, bool& passingLeft);

}  // namespace vurn
