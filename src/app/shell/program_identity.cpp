#include "app/shell/program_identity.h"

#include "core/case_conversion.h"
#include "core/text.h"

namespace vurn {
namespace {

constexpr std::size_t kEditionWidth = 6;

// The month abbreviations of written dates, blank-framed.
constexpr const char* kMonthAbbreviations[12] = {" jan ", " feb ", " mar ", " apr ", " maj ", " jun ",
                                                 " jul ", " aug ", " sep ", " okt ", " nov ", " dec "};

std::string padded(std::string text, std::size_t width, char fill) {
    if (text.size() < width) text.insert(0, width - text.size(), fill);
    return text;
}

}  // namespace

void deriveEdition(std::string_view programName, ProgramIdentity& identity) {
    const std::size_t underscore = programName.find('_');
    const std::string_view part =
        underscore == std::string_view::npos ? programName : programName.substr(underscore + 1);
    identity.EditionCode = fixedWidth(std::string(trim(part)) + "_", kEditionWidth);
    std::string label = caps(fixedWidth(part, kEditionWidth));
    identity.IsRegisterEdition = startsWith(label, "REG");
    identity.IsCensusEdition = !identity.IsRegisterEdition && startsWith(label, "CEN");
    identity.EditionDigits =
        identity.IsRegisterEdition || identity.IsCensusEdition ? label.substr(3, 2) : std::string("--");
    identity.EditionLabel = label.substr(0, 1) + lowcase(label.substr(1));
}

std::string logDateText(int year, int month, int day) {
    const std::string abbreviation = month >= 1 && month <= 12 ? kMonthAbbreviations[month - 1] : "     ";
    return fixedWidth(padded(decimal(day), 2, ' ') + abbreviation + padded(decimal(year), 4, '0'), 16);
}

std::string logHeaderLine(const ProgramIdentity& identity) {
    return std::string(trim(identity.ProgramName)) + " - logfil " + fixedWidth(identity.LogDate, 16);
}

}  // namespace vurn
