/*
 * Ties a folder on disk and the process's current folder to the lifetime of objects, and moves
 * whole files as raw bytes.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/system_path.h"

namespace vurn::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vurn-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in pattern itself, so path_ is taken from it
    // only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code a failed removal is dropped; an exception leaving the destructor would
    // end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// previous_ is filled before the body changes the folder, so it holds the old one.
WorkingFolder::WorkingFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

WorkingFolder::~WorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

std::string programPath(const std::filesystem::path& path) { return pathFromSystem(path.string()); }

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vurn::test
