#pragma once
// Stepping an image reference to the next or previous scan file (the work of NEXT_AO without
// its windows). Scanned pages are named with a running number, optionally followed by a page
// letter A or B (after a "-" or not). The name is upper-cased (scans are made on Windows, where
// case does not count); the folder and the extension stay as they were written.
//
//   "+" img0012.jpg   -> IMG0013.jpg            img0019.jpg -> IMG0020.jpg
//       img9999.jpg   -> IMG0000.jpg            (the number keeps its width)
//       img0012A.jpg  -> IMG0012B.jpg if it exists, else IMG0013A.jpg if it exists, else IMG0014A.jpg
//       img0012-B.jpg -> IMG0013-A.jpg if it exists, else IMG0014-A.jpg
//   "-" img0010.jpg   -> IMG0009.jpg
//       img0012B.jpg  -> IMG0012A.jpg if it exists, else IMG0011B.jpg
//       img0012A.jpg  -> IMG0011B.jpg
// A name without a digit is tried as it is.
#include <functional>
#include <string>
#include <string_view>

namespace vurn {

// A reference split as the stepping sees it: the folder up to its last "\" or "/", the name,
// the extension from the name's last "." to the first blank after it (at most 20 characters);
// each is empty when the reference has none.
struct ImageReferenceParts {
    std::string folder;
    std::string name;
    std::string extension;
};
ImageReferenceParts splitImageReference(std::string_view reference);

struct ImageStepResult {
    std::string lastTried;  // the path tried last
    bool exists = false;    // that path names an existing file
};

// Steps the reference (a path without its position) in the direction '+' or '-'; `exists` tells
// whether a tried path names a file. Any other direction returns the reference untried.
ImageStepResult stepImageReference(std::string_view reference, char direction,
                                   const std::function<bool(const std::string&)>& exists);

// The reference of a field text and its position text: "D:\a\b.jpg [400,80]" -> "D:\a\b.jpg"
// and "[400,80]". The position starts at the last " [" (a folder may hold "["); none: "".
struct ReferenceAndPosition {
    std::string reference;
    std::string position;
};
ReferenceAndPosition splitReferenceText(std::string_view fieldText);

}  // namespace vurn
