#pragma once
// Walking a part of the project base: the user profiles or the documentation records, post by
// post in list order, as the lookups and the user list read them. Qt-free: the caller hands in
// the store state, the form and the project base's name.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/form_definition.h"
#include "store/block_format.h"
#include "store/store_state.h"

namespace vurn {

// The part head's record count of project group g (the user or documentation group), and a
// walk of its posts: visit(post block, first block) until it returns false. Each post read
// becomes the group's current post. The walk ends at an I/O error (left in the shared status
// word) and at damage (a link outside the file, a post met twice). The project base must be
// the open database of the store state given (its name is projectBaseName); false when it is not
// or the head cannot be read.
bool walkProjectPart(StoreState& store, const FormDefinition& form, std::string_view projectBaseName, int group,
                     std::int32_t& recordCount,
                     const std::function<bool(std::int32_t post, const RecordBlock& first)>& visit);

// The id a profile or documentation post is known by: the text before the first NUL of its
// first block, as 8 characters; `none` when the text has no NUL or begins with one.
std::string postIdentifier(const RecordBlock& first, const std::string& none);

// The whole text of a post whose first block is at hand, with its continuation blocks (up to
// the 5000 characters a post holds); false when a block cannot be read.
bool wholePostText(StoreState& store, std::int32_t post, const RecordBlock& first, std::string& text);

}  // namespace vurn
