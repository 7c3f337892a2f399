#pragma once
// Where the edition's own files are and how they are read whole: the definition file
// (program name + "def.csv") and the help file (program name + "hlp.csv") lie beside the
// program, or else in the folder the program was started from.
//
//   editionFilePath("/opt/vurn/", "VURN_cenA", "def.csv")
//       == "/opt/vurn/VURN_cenAdef.csv" when that file exists,
//       else the full path of "VURN_cenAdef.csv" in the current folder.
#include <string>
#include <string_view>

namespace vurn {

std::string editionFilePath(std::string_view programFolder, std::string_view programName, std::string_view suffix);

// A whole file read into memory, or why it could not be.
struct WholeFile {
    enum class Outcome { Read, Missing, NotOpened, ReadFailed };
    Outcome outcome = Outcome::Missing;
    int errorNumber = 0;  // the system's error number when the open or a read failed
    std::string bytes;    // the file's bytes when it was read
};

WholeFile readWholeFile(const std::string& path);

}  // namespace vurn
