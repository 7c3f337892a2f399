#pragma once
// The posts of a database file read without the program, straight from its blocks, so a test
// sees what was really written and not what the program believes it wrote.
//
//   for (const StoredPost& post : storedPosts(folder / "K1801.vdb", 2)) ...   // part 2 in order
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/form_definition.h"

namespace vurn::test {

struct StoredPost {
    std::int32_t block = 0;
    std::int32_t lkX = 0;  // a child's parent post, a parent's first child
    std::int32_t nrX = 0;  // a child's place in its run, a parent's number of children
    std::vector<std::string> values;  // the post's text split at its NULs, right blanks cut
};

// The posts of part p in list order; a damaged list ends it, a missing file gives none.
std::vector<StoredPost> storedPosts(const std::filesystem::path& file, int part);
// Value v (1-based) of each post of part p: {"Hans", "Maren", ...}.
std::vector<std::string> storedColumn(const std::filesystem::path& file, int part, int value);
// The whole-file check's verdict on a transcription's file as it lies on disk: nothing to repair.
bool wholeFileIsSound(const std::filesystem::path& file, const FormDefinition& form);

}  // namespace vurn::test
