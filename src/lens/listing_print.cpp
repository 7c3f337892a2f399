/*
 * Builds the print text line by line, counting listed and printed lines so the caller can report a
 * cut.
 */
#include "lens/listing_print.h"

#include <algorithm>

#include "core/text.h"
#include "lens/block_text.h"

namespace vurn {

ListingPrintText listingPrintText(const TextLines& lines) {
    ListingPrintText result;
    result.listed = lines.size();
    for (const std::string& listed : lines) {
        std::string line(trimRight(std::string_view(listed).substr(0, std::min(listed.size(), kListingLineLimit))));
        std::replace_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }, kMiddleDot);
        line += "\r\n";
        // CR LF counts too: 63 full lines take 63,126 characters, a 64th would make 64,128 and
        // ends the text.
        if (result.text.size() + line.size() > kListingPrintLimit) break;
        result.text += line;
        ++result.printed;
    }
    return result;
}

}  // namespace vurn
