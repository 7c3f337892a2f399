#include "core/system_path.h"

#include "core/cp1252.h"

namespace vurn {

std::string systemPath(std::string_view path) { return cp1252ToUtf8(std::string(path)); }

std::string pathFromSystem(std::string_view systemName) { return utf8ToCp1252(std::string(systemName)); }

bool canNameEverything(std::string_view systemName) { return systemPath(pathFromSystem(systemName)) == systemName; }

}  // namespace vurn
