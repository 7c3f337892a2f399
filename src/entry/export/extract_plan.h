#pragma once
// ExtractPlan: what the extract's preparation ("Ekstrakt" in the export menu) settles and the
// extract's two steps on the import panel (EXPORT_SETUP) carry out. EntryState holds the one
// instance; the preparation fills it, the panel's steps read it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vurn {

struct ExtractPlan {
    std::string newNumber;          // 8: the new transcription's number, upper case, letters and digits
    std::string sourcePath;         // the source transcription's database file
    std::string sourceDataFolder;   // the data folder when the extract was prepared (ends with "/")
    int group = 0;                  // the data group whose posts are extracted
    std::int32_t first = 0;         // the run of posts chosen, both included
    std::int32_t last = 0;
    std::string description;        // 80: names the chosen posts and the source transcription
    int docIdField = 0;             // the import documentation's field whose keyword begins "DocID"
    int stiField = 0;               // its field whose keyword is "Sti"; 0 none
    // How the import panel looked before the extract borrowed it, to be given back as it was:
    std::string pageTitle;                              // the import documentation page's title
    std::vector<std::pair<int, std::string>> captions;  // the controls whose captions the extract sets
    std::vector<std::pair<int, bool>> shown;            // the controls it shows or hides, and whether they were shown

    // The new transcription's folder below the data folder, and its database file there.
    std::string newFolder() const { return sourceDataFolder + newNumber + "/"; }
    std::string newDatabasePath() const { return newFolder() + newNumber + ".vdb"; }
};

}  // namespace vurn
