// The parish look-up: LOOKUPSOGN. The choice among several rows is the host's: the selection list (dialog 223).
#include <fstream>

#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/system_path.h"
#include "input/input_aids.h"
#include "input/input_state.h"

namespace vurn {
namespace {

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace

bool LOOKUPSOGN(std::string_view name, int n, std::vector<ParishAnswer>& answers, bool quiet) {
    const InputState& input = installed<InputState>();
    EntryAidsHost& host = *input.entryHost;
    const std::string path(trimRight(host.parishListPath()));
    const std::size_t pairs = static_cast<std::size_t>(std::max(n, 0));
    answers.assign(pairs, ParishAnswer{});
    std::ifstream list(systemPath(path), std::ios::binary);
    const bool opened = !path.empty() && list.is_open();
    ParishSearchResult found;
    if (opened) found = searchParishList(list, {name, pairs, input.PlaceKind.empty() ? ' ' : input.PlaceKind[0], input.parishCode});
    if (!opened || (found.readFailed && !found.headerRead)) {
        WARN("Jeg kan ikke \xE5" "bne sognelisten: " + path);
        return false;
    }
    list.close();
    for (std::size_t k = 0; k < pairs; ++k) answers[k].name = found.columns.labels[k];
    if (!found.columns.warnings.empty()) {
        WARN(joinedLines(found.columns.warnings));
        return false;
    }
    if (found.readFailed) {
        WARN("Sognelisten " + path + " kan ikke l\xE6ses til ende; kun linierne f\xF8r fejlen er gennems\xF8gt.");
    }
    if (found.choiceLines.empty()) return false;
    std::string chosen;
    if (quiet && found.confirmed) {
        chosen = found.choiceLines.front();
    } else if (!host.chooseParishLine(found.choiceLines, chosen)) {
        return false;
    }
    answers = parishAnswers(found.columns.labels, chosen);
    return true;
}

}  // namespace vurn
