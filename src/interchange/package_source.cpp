/*
 * Finds a package's files by candidate name, in a zip file or in a folder, and records in taken_
 * which were handed out. find() adds to that record while holdsAny() and ZipSource's untaken()
 * leave it unchanged, so untaken() gives the true leftovers only after the last find().
 */
#include "interchange/package_source.h"

#include <algorithm>
#include <filesystem>

#include "core/case_conversion.h"
#include "core/file_exists.h"
#include "core/system_path.h"

namespace vurn {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only the last dot splits: "/d/K1.a.CSV" gives "K1.a" and ".csv"; without a dot the extension is
// empty.
void splitName(const std::string& path, std::string& namePart, std::string& extension) {
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.find_last_of('.');
    namePart = dot == std::string::npos ? name : name.substr(0, dot);
    extension = dot == std::string::npos ? std::string() : lowcase(name.substr(dot));
}

std::optional<std::string> findInFolder(const std::string& folder, const std::string& name) {
    if (fileExists(folder + name)) return folder + name;
    std::error_code error;
    // Reached when the exact spelling fails. With the error code, a folder that cannot be opened
    // gives an empty loop and so nullopt, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(systemPath(folder), error)) {
        const std::string candidate = pathFromSystem(entry.path().filename().string());
        if (caps(candidate) == caps(name) && entry.is_regular_file(error)) return folder + candidate;
    }
    return std::nullopt;
}

std::optional<std::string> ZipSource::find(const std::vector<std::string>& names) {
    // The order of the names decides, not the order in the zip. A taken member is passed over, so
    // a later name can still match.
    for (const std::string& wanted : names) {
        for (const ZipEntry& entry : zip_.entries()) {
            if (caps(fileNameOf(entry.name)) != caps(wanted) || taken_.count(entry.name) != 0) continue;
            taken_.insert(entry.name);
            return entry.name;
        }
    }
    return std::nullopt;
}

std::unique_ptr<PackageStream> ZipSource::stream(const std::string& name) {
    return std::make_unique<ZipMemberStream>(zip_, name);
}

std::vector<std::string> ZipSource::untaken() const {
    std::vector<std::string> left;
    for (const ZipEntry& entry : zip_.entries()) {
        std::string part;
        std::string extension;
        splitName(entry.name, part, extension);
        if (extension == ".csv" && taken_.count(entry.name) == 0) left.push_back(entry.name);
    }
    return left;
}

// Ignores taken_, so a caller whose find() came back empty can tell a file already handed out from
// one the package lacks.
bool ZipSource::holdsAny(const std::vector<std::string>& names) const {
    for (const std::string& wanted : names) {
        for (const ZipEntry& entry : zip_.entries()) {
            if (caps(fileNameOf(entry.name)) == caps(wanted)) return true;
        }
    }
    return false;
}

std::optional<std::string> FolderSource::find(const std::vector<std::string>& names) {
    for (const std::string& wanted : names) {
        const std::optional<std::string> path = findInFolder(folder_, wanted);
        // A path already in taken_ makes insert() report false, and the next name is tried.
        if (path && taken_.insert(*path).second) return *path;
    }
    return std::nullopt;
}

bool FolderSource::holdsAny(const std::vector<std::string>& names) const {
    return std::any_of(names.begin(), names.end(),
                       [this](const std::string& name) { return findInFolder(folder_, name).has_value(); });
}

}  // namespace vurn
