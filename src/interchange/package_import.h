#pragma once
// The package import's Qt-free half: an exchange package (a zip file, or the documentation file
// of single files) read, checked and written into a new transcription database under a passing
// name ("<n>.import.vdb") in the package's folder, with the links between households and persons
// rebuilt. The window half (entry/import/package_import.h) gives it the program through a
// PackageImportHost, and then commits what it made: the database under its own name, the old
// transcription's documentation replaced, the new profiles and documentation stored.
//
// The run in its order lies here; its pieces beside it: package_source.h (the zip file or the
// folder of single files), package_documentation.h (the documentation file, the edition check,
// the label walk, the number), package_users.h (the people the package names) and
// package_parts.h (the data members, their records and links).
//
// Every data file is read three times through its PackageStream (checked, counted, written),
// each reading held against the first; of each record only its 4-byte check sum stays for that,
// and of each written record 12 bytes for the links, which are written in batches.
//
//   PackageImportSettings settings = ...;          // the form, the program, the store
//   ImportedPackage made;
//   if (readAndWritePackage(settings, host, {"/data/K1845.zip", true}, made)) ... commit made
//   else if (made.databaseMade) ... remove made.passingPath
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/form_definition.h"
#include "core/one_based_array.h"
#include "store/store_state.h"

namespace vurn {

// The package: the zip file or the documentation file (or a data file beside it) the user chose.
struct PackageChoice {
    std::string path;
    bool zip = false;
};

enum class NewTranscription { Created, NotCreated, GroupOneNotWritten };

// What the import needs of the program: the project base, the questions to the user, the new
// database and the progress window.
class PackageImportHost {
public:
    virtual ~PackageImportHost() = default;
    // The documentation group opened for the look-ups of documentationExists that follow.
    virtual void openDocumentation() = 0;
    // Whether the project base holds the documentation of transcription `number`.
    virtual bool documentationExists(const std::string& number) = 0;
    // The package's number is taken: may the package replace transcription `number`?
    virtual bool mayReplace(const std::string& number) = 0;
    // The ids of the stored user profiles; none when the project base cannot be opened.
    virtual std::vector<std::string> userIds() = 0;
    // The profile with that id (fields of the user group); false when there is none.
    virtual bool userProfile(const std::string& id, FieldValues& values) = 0;
    // The new database `fileName` (without ".vdb") made in `folder`, which becomes the data
    // folder, open with its group 1 record of transcription `number` from the documentation
    // values (by field). period: the documentation's period as the new transcription holds it.
    virtual NewTranscription createDatabase(const std::string& folder, const std::string& fileName,
                                            const std::string& number, const FieldValues& documentation,
                                            std::string& period) = 0;
    // The progress window: a phase's message and status line, a step, the end.
    virtual void progressStart() = 0;
    virtual void progressPhase(const std::string& message, const std::string& status) = 0;
    virtual void progressStep(std::int32_t done, std::int32_t total) = 0;
    virtual void progressEnd() = 0;
    // A line into the program's log file.
    virtual void log(const std::string& line) = 0;
};

// The program, as the import needs it.
struct PackageImportSettings {
    const FormDefinition* form = nullptr;
    StoreState* store = nullptr;      // the store the new database is written through
    std::string programName;          // decides which editions the program takes
    OneBasedArray<std::string, kMaxGroups> partIds;  // the 3-character id of each data group
};

// A new user profile the package brings.
struct ImportedProfile {
    std::string id;
    FieldValues values;  // fields of the user group
};

// What readAndWritePackage made, for the window half to commit.
struct ImportedPackage {
    bool reported = false;            // the import told the user itself why it stopped
    bool databaseMade = false;        // the passing database file exists
    std::string packageFolder;        // the folder the new database is made in
    std::string importNumber;         // the number the package goes in under
    bool replaceExisting = false;     // the user let the package replace the transcription of that number
    FieldValues documentation;        // the new documentation record, by field
    std::vector<ImportedProfile> newProfiles;
    std::string passingPath() const;  // "<folder><number>.import.vdb"
    std::string finalPath() const;    // "<folder><number>.vdb"
};

// The package read, checked and written under the passing name, the database closed (synced).
// False when the import stops; every message is shown on the way.
bool readAndWritePackage(const PackageImportSettings& settings, PackageImportHost& host, const PackageChoice& choice,
                         ImportedPackage& made);

}  // namespace vurn
