#pragma once
// Where the files of an exchange package come from: the members of its zip file, or the single
// files in the folder of its documentation file. Names are matched without regard to case
// (Windows-made packages differ in case), and each file is handed to one part only.
//
//   ZipSource members(zip);
//   members.take("K1234dok.csv");                       // the documentation member
//   members.find({"K1234dab.csv", "K1234dab91.csv"});   // the first the zip holds
//   members.untaken();                                   // data members no part took
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "interchange/package_input.h"

namespace vurn {

// The folder of a path with its trailing "/" ("./" for a bare name).
std::string folderOf(const std::string& path);
// The name of a path without its folder ("/" or "\" before it).
std::string fileNameOf(const std::string& path);
// The name part (no folder, no extension) and the lower-cased extension with its dot.
void splitName(const std::string& path, std::string& namePart, std::string& extension);
// The file of that name in a folder, its case as the folder spells it; nullopt when there is none.
std::optional<std::string> findInFolder(const std::string& folder, const std::string& name);

class PackageSource {
public:
    virtual ~PackageSource() = default;
    // The first of the names that the package holds and that was not taken before (case ignored).
    virtual std::optional<std::string> find(const std::vector<std::string>& names) = 0;
    // The part of that name, to be read from its start as often as the import needs it.
    virtual std::unique_ptr<PackageStream> stream(const std::string& name) = 0;
    // The data files the package holds that no part took.
    virtual std::vector<std::string> untaken() const = 0;
    // Whether the package holds one of the names, taken by a part or not (case ignored).
    virtual bool holdsAny(const std::vector<std::string>& names) const = 0;
};

class ZipSource : public PackageSource {
public:
    explicit ZipSource(ZipPackage& zip) : zip_(zip) {}
    std::optional<std::string> find(const std::vector<std::string>& names) override;
    std::unique_ptr<PackageStream> stream(const std::string& name) override;
    std::vector<std::string> untaken() const override;
    bool holdsAny(const std::vector<std::string>& names) const override;
    // A member read by the import itself (the documentation), never a part's.
    void take(const std::string& name) { taken_.insert(name); }

private:
    ZipPackage& zip_;
    std::set<std::string> taken_;
};

class FolderSource : public PackageSource {
public:
    explicit FolderSource(std::string folder) : folder_(std::move(folder)) {}
    std::optional<std::string> find(const std::vector<std::string>& names) override;
    std::unique_ptr<PackageStream> stream(const std::string& name) override { return std::make_unique<FileStream>(name); }
    // A folder holds other files than the package's: none of them is told about.
    std::vector<std::string> untaken() const override { return {}; }
    bool holdsAny(const std::vector<std::string>& names) const override;

private:
    std::string folder_;
    std::set<std::string> taken_;
};

}  // namespace vurn
