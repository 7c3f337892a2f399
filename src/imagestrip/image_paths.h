#pragma once
// Image paths as records store them, found on this system. References were often written on
// Windows: "C:\scan\data\b1\IMG0012.jpg" or ".\b1\img0012.jpg" (".\" stands for the image root),
// with names in whatever case the user typed. Here a "\" is a folder separator, a drive letter
// is dropped, and every folder and file name is looked up without regard to case, because the
// scan files were made where case does not count and the stepping to the next scan upper-cases
// the name:
//
//   resolveImagePath("C:\\scan\\data\\b1\\IMG0012.JPG")  -> "/scan/data/b1/img0012.jpg" when that file exists
//   resolveImagePath("/home/ao/data/b1/IMG0013.jpg")     -> "/home/ao/data/b1/img0013.jpg"
//   resolveImagePath("/home/ao/data/b1/none.jpg")        -> none
// An exact match wins over one that differs in case.
#include <optional>
#include <string>
#include <string_view>

namespace vurn {

// The path with "/" for "\" and without a leading drive ("D:"); trailing blanks dropped.
std::string localImagePath(std::string_view stored);

// The existing regular file the stored path names, case ignored; none when there is none.
std::optional<std::string> resolveImagePath(std::string_view stored);
// The same for an existing folder.
std::optional<std::string> resolveImageFolder(std::string_view stored);

// The image of a record's reference "path [x,y]": the path and the position text, when the file
// exists and lies under the image root (a blank root: anywhere; a record of a transcription
// without an image folder still shows its image).
//   recordImageOf("/ao/data/b1/IMG0012.jpg [400,80]", "/ao/data/") -> {"/ao/data/b1/IMG0012.jpg", "[400,80]"}
struct RecordImage {
    std::string file;
    std::string position;
};
std::optional<RecordImage> recordImageOf(std::string_view reference, std::string_view imageRoot);

// A reference relative to the image root (".\b1\IMG0012.jpg", "./b1/IMG0012.jpg", as a package
// import writes it) as the path under the root; any other reference as it stands. The strip
// shows and the stepping looks for a record's scan through it.
//   rootedImageReference("./b1/IMG0012.jpg [400,80]", "/ao/data/") -> "/ao/data/b1/IMG0012.jpg [400,80]"
std::string rootedImageReference(std::string_view reference, std::string_view imageRoot);

// The extension of a path, lower-cased, from the last "." of its file name: ".tif", ".jpeg", "".
std::string lowerExtension(std::string_view path);

}  // namespace vurn
