#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the test.
#include <filesystem>
#include <string>

namespace vurn::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Makes the folder the process's current folder for the lifetime of the object, and the one
// before it current again afterwards (the programs take their start folder from it).
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// The path as the programs spell it (cp1252), for handing a test's file to a function of the
// programs and for finding it in their messages; the test's own file calls take path itself.
// Under a temporary folder such as /tmp/Ã¦bler the two differ ("/tmp/\xE6" "bler").
std::string programPath(const std::filesystem::path& path);

// Writes bytes to a file, replacing it.
void writeFile(const std::filesystem::path& path, const std::string& bytes);
// The whole file as bytes ("" when it cannot be read).
std::string readFile(const std::filesystem::path& path);

}  // namespace vurn::test
