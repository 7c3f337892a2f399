#pragma once
// A zip file written member by member, as a package made elsewhere (or a hostile one) would be.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vurn::test {

void writeZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace vurn::test
