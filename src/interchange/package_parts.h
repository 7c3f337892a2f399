#pragma once
// The data members of an exchange package: the data file of each part the package's part list
// names, found in the package, checked through and written into the new database, and the
// links between a parent part and its child part rebuilt as block numbers.
//
//   PackageParts parts(settings, host, made, source, {number, period, zip, members, documentation});
//   for (const ImportedPartName& name : names) if (!parts.importPart(name, importLog)) ... stop
//   parts.lastFile()   // the last data file read
#include <string>
#include <vector>

#include "interchange/data_file_import.h"
#include "interchange/package_import.h"
#include "interchange/package_import_rules.h"
#include "interchange/package_source.h"

namespace vurn {

// What the parts need of the package.
struct PackagePartsSetting {
    std::string packageNumber;            // the number the package's files carry
    std::string period;                   // the new transcription's period: "91" or "92" members
    bool zip = false;                     // the package is a zip file
    std::vector<std::string> memberNames; // the zip's members (none for single files)
    FieldValues checkedDocumentation;     // what the data files' check lines are compared with
};

class PackageParts {
public:
    PackageParts(const PackageImportSettings& settings, PackageImportHost& host, ImportedPackage& made,
                 PackageSource& source, PackagePartsSetting setting);
    // The part the name names, written from its data file; a line for it added to importLog.
    // False when the import stops (told on the way).
    bool importPart(const ImportedPartName& name, std::string& importLog);
    // The name of the last data file read ("" before the first).
    const std::string& lastFile() const { return lastFile_; }

private:
    // What the links need of one written record: the block it was written to and the two numbers
    // of its link columns ("X+ref" and "X+nr" of a parent, "X-ref" and "X-nr" of a child).
    struct WrittenRecord {
        std::int32_t block = 0;
        std::int32_t ref = 0;
        std::int32_t number = 0;
    };
    // A written part, by running number, as far as the links need it; nothing of a part without links.
    struct WrittenPart {
        int group = 0;
        std::vector<WrittenRecord> asParent;  // a part with "X+ref": each record's first child and count
        std::vector<WrittenRecord> asChild;   // a part with "X-ref": each record's parent and place
    };

    int groupOfToken(const std::string& token) const;
    std::vector<std::string> dataFileNames(int group, const ImportedPartName& name) const;
    bool failPart(const std::string& token);
    void tellUnreadable(const std::string& file, const Status& fault);
    bool emptyPart(int g, std::string& importLog);
    bool writePart(int g, const std::string& fileName, const CheckedDataFile& part, DataFileImport& file);
    bool linkChildren(const WrittenPart& child);
    std::int32_t fieldCount(int g) const;

    PackageImportHost& host_;
    ImportedPackage& made_;
    const FormDefinition& form_;
    StoreState& store_;
    const OneBasedArray<std::string, kMaxGroups> partIds_;
    PackageSource& source_;
    PackagePartsSetting setting_;
    bool schema_ = false;   // group 1 has a "Del" field: census parts, named by the number
    WrittenPart parent_;    // the last parent part written in this import
    std::string lastFile_;
};

}  // namespace vurn
