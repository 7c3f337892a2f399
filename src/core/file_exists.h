#pragma once
// Whether a path names anything in the file system now. A path that cannot be looked at (a
// folder without access, a name too long) names nothing for the caller: no exception, no error.
//
//   fileExists("/data/K1845.vdb")   true while the database lies there
#include <filesystem>
#include <string>
#include <system_error>

#include "core/system_path.h"

namespace vurn {

inline bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(systemPath(path), error);
}

}  // namespace vurn
