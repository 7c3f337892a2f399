#pragma once
// Paths as the programs hold them and as the file system names them. Every text of the programs
// is cp1252, a path included: a path is typed into a field, stored in a record and in the
// project base, and shown in a message. The file system names files in UTF-8. So a path crosses
// over at each call that hands it to the system (open, stat, rename, std::filesystem, the zip
// and TIFF libraries) and at each name the system hands back (a folder's entries, the current
// folder, the program's own path):
//
//   ::open(systemPath("/data/\xE6" "bler/K1845.vdb").c_str(), ...)   // opens /data/æbler/K1845.vdb
//   pathFromSystem(std::filesystem::current_path().string())        // "/data/\xE6" "bler" again
//
// ASCII is the same in both, so a path of ASCII alone passes through unchanged. A name on disk
// with a character cp1252 lacks (or with bytes that are no UTF-8) comes back with '?' in its
// place; canNameEverything() tells the caller that such a path cannot be used as it stands.
#include <string>
#include <string_view>

namespace vurn {

// The bytes the file system knows a cp1252 path by.
std::string systemPath(std::string_view path);

// The cp1252 path of a name the file system handed back.
std::string pathFromSystem(std::string_view systemName);

// Whether pathFromSystem(systemName) names the same file again: every character of the name
// is well-formed UTF-8 and has a place in cp1252.
bool canNameEverything(std::string_view systemName);

}  // namespace vurn
