/*
 * Turns image references as records store them into paths of existing files or folders on this
 * system. A stored path is first rewritten to local form and tried as it stands; only if that
 * fails is it walked part by part, comparing names without regard to case. The remaining functions
 * work on the text of a reference: they place it under the image root, separate its position or
 * take its extension. Failed look-ups give an empty result, not an exception for a file system
 * error.
 */
#include "imagestrip/image_paths.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/case_conversion.h"
#include "core/system_path.h"
#include "core/text.h"
#include "imagestrip/image_step.h"

namespace vurn {
namespace fs = std::filesystem;
namespace {

// The entry of the folder (as the system names it) whose name equals the wanted one (cp1252),
// case ignored (exact first).
std::optional<fs::path> entryIgnoringCase(const fs::path& folder, const std::string& wanted) {
    // The error_code overloads keep a missing or unreadable folder from throwing; the loop then
    // ends and nothing is found.
    std::error_code error;
    const fs::path exact = folder / systemPath(wanted);
    if (fs::exists(exact, error)) return exact;
    const std::string key = caps(wanted);
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Names from the system are converted back to cp1252 first, so that both sides of the
        // comparison are capitalised in the same character set.
        if (caps(pathFromSystem(it->path().filename().string())) == key) return it->path();
    }
    return std::nullopt;
}

// The existing entry the stored path names, case ignored, when it is of the wanted kind.
std::optional<std::string> resolveStoredPath(std::string_view stored, bool (*isWanted)(const fs::path&, std::error_code&)) {
    const std::string local = localImagePath(stored);
    if (local.empty()) return std::nullopt;
    std::error_code error;
    if (isWanted(systemPath(local), error)) return local;
    // The walk begins at the root for an absolute path and at the working directory for a relative
    // one.
    fs::path found = local.front() == '/' ? fs::path("/") : fs::path(".");
    for (const fs::path& part : fs::path(local).relative_path()) {
        const std::string name = part.string();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            // ".." is no entry to look up; it is appended as it stands and folded away by
            // lexically_normal at the end.
            found /= name;
            continue;
        }
        const std::optional<fs::path> entry = entryIgnoringCase(found, name);
        if (!entry) return std::nullopt;
        found = *entry;
    }
    if (!isWanted(found, error)) return std::nullopt;
    return pathFromSystem(found.lexically_normal().string());
}

}  // namespace

std::string localImagePath(std::string_view stored) {
    std::string path(trim(stored));
    // "D:\scan\a.jpg" becomes "/scan/a.jpg". The cast matters because isalpha is undefined for
    // negative values, which cp1252 letters above 127 can be as plain char.
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) path.erase(0, 2);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

std::optional<std::string> resolveImagePath(std::string_view stored) {
    return resolveStoredPath(stored, [](const fs::path& p, std::error_code& e) { return fs::is_regular_file(p, e); });
}

std::optional<std::string> resolveImageFolder(std::string_view stored) {
    return resolveStoredPath(stored, [](const fs::path& p, std::error_code& e) { return fs::is_directory(p, e); });
}

std::optional<RecordImage> recordImageOf(std::string_view reference, std::string_view imageRoot) {
    // The position is the text from the last " [" on: a folder's name may hold blanks
    // ("/home/anna/mine scanninger/IMG0001.jpg [400,80]").
    ReferenceAndPosition parts = splitReferenceText(reference);
    RecordImage image{std::move(parts.reference), std::move(parts.position)};
    const std::string_view root = trimRight(imageRoot);
    // The root is compared as a plain text prefix, so "./b1/IMG0012.jpg" does not pass for the
    // root "/ao/data/" until rootedImageReference has been applied. The file is returned in its
    // stored spelling, not the one found on disk.
    if (image.file.empty() || !startsWith(image.file, root) || !resolveImagePath(image.file)) return std::nullopt;
    return image;
}

std::string rootedImageReference(std::string_view reference, std::string_view imageRoot) {
    if (!startsWith(reference, ".\\") && !startsWith(reference, "./")) return std::string(reference);
    // No separator is inserted, so the root has to end with one: "/ao/data" and "./b1/x.jpg" would
    // give "/ao/datab1/x.jpg".
    return std::string(trimRight(imageRoot)) + std::string(reference.substr(2));
}

std::string lowerExtension(std::string_view path) {
    const std::string_view text = trimRight(path);
    // The dot is sought in the file name only: "/b1.old/IMG0001" has no extension.
    const std::size_t nameStart = text.find_last_of("\\/");
    const std::string_view name = nameStart == std::string_view::npos ? text : text.substr(nameStart + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return "";
    return lowcase(std::string(name.substr(dot)));
}

}  // namespace vurn
