#pragma once
// Where an export writes its files: the members of one zip file, or single files in a folder.
// Nothing appears under a final name before the whole package is written: the zip file is
// written under a temporary name beside its target, each single file likewise, and commit()
// renames them into place only after every byte was written, flushed and closed without an
// error. abandon() (and the destructor of an output not committed) removes what was written, so
// an export that stops half-way never leaves a package that looks whole.
//
//   auto out = PackageOutput::zip("/data/K1234.zip", time);
//   out->beginFile("K1234dok.csv");  out->writeLine("Sogn;");  out->endFile();
//   out->commit("VURN for ???");      // the zip file is there now, with its comment
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"
#include "interchange/package_format.h"

namespace vurn {

class PackageOutput {
public:
    virtual ~PackageOutput() = default;

    // One zip file at path; every member carries the time as its modification time.
    static std::unique_ptr<PackageOutput> zip(const std::string& path, const ExportTime& time);
    // Single files in folder (which ends with its separator).
    static std::unique_ptr<PackageOutput> singleFiles(const std::string& folder);

    // The zip file is created (its temporary one); single files need nothing.
    virtual Status open() = 0;
    // A new member or file of that name; the previous one must have ended.
    virtual Status beginFile(const std::string& name) = 0;
    // The line and its CR LF.
    virtual Status writeLine(std::string_view line) = 0;
    virtual Status endFile() = 0;
    // Everything written takes its final name; comment is the zip file's comment.
    virtual Status commit(const std::string& comment) = 0;
    // Removes every temporary file; nothing takes a final name.
    virtual void abandon() = 0;
};

// The first free name of the form folder + name + "(" + k + ")" + extension, k = 1..100, for a
// target that exists already: "/d/K1234.zip" -> "/d/K1234(1).zip". Empty when all 100 exist.
std::string firstFreeNumberedName(const std::string& target);

}  // namespace vurn
