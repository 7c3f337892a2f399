#pragma once
// The documentation of an exchange package: its file found (the zip's "<n>dok.csv" member, or
// the documentation file beside a chosen data file) and read, the edition and kind of source
// checked, and its columns walked against the documentation group of the form, which gives the
// new documentation record, the people the package names and the number it goes in under.
//
//   PackageDocumentation doc;
//   if (!readPackageDocumentation(settings, host, choice, zip, made, doc)) return false;
//   doc.values.at(1)        // the package's number; made.importNumber the one it goes in under
//   doc.partText            // the parts whose data files follow
#include <string>
#include <vector>

#include "interchange/package_import.h"
#include "interchange/package_input.h"

namespace vurn {

struct PackageDocumentation {
    std::string packageNumber;           // the number the package's files carry
    std::string sourceDescription;       // the file read ("<member> i pakken <zip>", or its path)
    std::string member;                  // the documentation member of a zip package
    FieldValues values;                  // the new documentation record, by field
    std::string partText;                // the part list (or the census form name)
    int partListPosition = 0;            // the documentation field of the part list
    int sourcePosition = 0;              // the field "Import source", 0 for none
    int remarkPosition = 0;              // the field "Import bem", 0 for none
    std::string importLog;               // the import's log text, which each data file adds to
    std::vector<ImportedProfile> newProfiles;  // the people the project base does not know yet
};

// Reads and checks the documentation and walks its columns; sets made.packageFolder,
// made.importNumber and made.replaceExisting. False when the import stops (told on the way).
// zip: the package's zip file, opened here when choice.zip.
bool readPackageDocumentation(const PackageImportSettings& settings, PackageImportHost& host,
                              const PackageChoice& choice, ZipPackage& zip, ImportedPackage& made,
                              PackageDocumentation& doc);

}  // namespace vurn
