#include "entry/rules/period_rule.h"

#include <algorithm>
#include <string>

#include "core/number_text.h"

namespace vurn {

FieldOutcome periodRule(std::string_view text) {
    if (holdsUncertaintyMarker(text)) return {FieldEnding::Leave, std::nullopt, ""};
    std::string period(text);
    period.erase(std::remove(period.begin(), period.end(), ' '), period.end());
    FieldOutcome outcome{FieldEnding::Remember, period, ""};
    if (period.empty()) return outcome;
    const auto from = readInteger(std::string_view(period).substr(0, 4));
    const auto to = period.size() == 9 ? readInteger(std::string_view(period).substr(5, 4)) : std::nullopt;
    if (period.size() != 9 || period[4] != '-' || !from || !to) {
        outcome.ending = FieldEnding::KeepFocus;
        outcome.warning = "Perioden skal angives som f.eks. 1814-1835";
    } else if (*from < 1000 || *from > *to) {
        outcome.ending = FieldEnding::KeepFocus;
        outcome.warning = "Start\xE5ret skal st\xE5 f\xF8rst";
    }
    return outcome;
}

}  // namespace vurn
