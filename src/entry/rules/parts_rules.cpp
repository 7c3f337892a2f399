#include "entry/rules/parts_rules.h"

#include <algorithm>
#include <vector>

#include "core/case_conversion.h"
#include "core/text.h"

namespace vurn {
namespace {

// The parts text as the field gives it: at most 399 characters.
constexpr std::size_t kPartsTextWidth = 399;
// Group titles are compared by their first 30 characters.
constexpr std::size_t kTitleCompareWidth = 30;

// The beginning of a title that names its group among several parts, with the ")" or the blank
// that ends it: "DÅB (FØDTE) 1814" -> "DÅB (FØDTE)", "VIEDE 1814" -> "VIEDE ".
std::string_view severalPartsName(std::string_view paddedTitle) {
    const std::size_t close = paddedTitle.find(')');
    const std::size_t end = close != std::string_view::npos ? close : paddedTitle.find(' ');
    return paddedTitle.substr(0, end == std::string_view::npos ? paddedTitle.size() : end + 1);
}

}  // namespace

std::string partName(std::string_view groupTitle, bool singlePart) {
    const std::string padded = fixedWidth(groupTitle, 60);
    return std::string(trimRight(singlePart ? std::string_view(padded) : severalPartsName(padded)));
}

NamedParts partsNamedInText(std::string_view partsText, const FormDefinition& definition, bool singlePart) {
    NamedParts parts;
    const std::string_view read = partsText.substr(0, kPartsTextWidth);
    // The text is searched with its blank padding, so that the last name ends with a blank too.
    const std::string text = caps(fixedWidth(read, kPartsTextWidth + 1));
    const int lastDataGroup = std::min(definition.dataGroupCount, definition.groupCount);
    for (int g = 2; g <= lastDataGroup; ++g) {
        const std::string title = caps(fixedWidth(definition.group(g).groupTitle, 60));
        const std::string_view searched =
            singlePart ? std::string_view(title).substr(0, std::min(read.size(), kTitleCompareWidth))
                       : severalPartsName(title).substr(0, kTitleCompareWidth);
        if (searched.empty() || text.find(searched) == std::string::npos) continue;
        parts.named.at(g) = true;
        parts.found = true;
        if (singlePart) break;
    }
    return parts;
}

int linkedPartNamedWithItsParent(std::string_view partsText, const FormDefinition& definition) {
    const NamedParts parts = partsNamedInText(partsText, definition, false);
    std::vector<int> named;
    for (int g = 2; g <= kMaxGroups; ++g) {
        if (parts.named.at(g)) named.push_back(g);
    }
    if (named.size() != 2 || named[1] != named[0] + 1) return 0;
    return definition.group(named[1]).groupLink == -named[0] ? named[1] : 0;
}

bool partsDialogOffered(bool laterPartsHoldRecords, bool found, bool forceDialog) {
    return !laterPartsHoldRecords && (!found || forceDialog);
}

std::string chosenPartsText(const FormDefinition& definition, const OneBasedArray<bool, kMaxGroups>& partInUse,
                            bool singlePart) {
    std::string text;
    const int lastDataGroup = std::min(definition.dataGroupCount, definition.groupCount);
    for (int g = 2; g <= lastDataGroup; ++g) {
        if (!partInUse.at(g)) continue;
        if (!text.empty()) text += ' ';
        text += partName(definition.group(g).groupTitle, singlePart);
    }
    return text;
}

}  // namespace vurn
