#include "input/name_sex.h"

#include <algorithm>
#include <array>

#include "core/text.h"

namespace vurn {
namespace {

// Whether a word of the names begins a name of the list. The scan stops at a word that has no
// blank after it.
bool listKnowsAWord(std::string_view list, std::string_view names) {
    std::size_t at = 0;
    while (true) {
        at = names.find_first_not_of(' ', at);
        if (at == std::string_view::npos) return false;
        const std::size_t end = names.find(' ', at);
        if (end == std::string_view::npos) return false;
        const std::string blankAndWord = " " + std::string(names.substr(at, end - at));
        if (list.find(blankAndWord) != std::string_view::npos) return true;
        at = end;
    }
}

// Whether a name of the list stands in the names with a blank on both sides.
bool namesHoldAListName(std::string_view list, std::string_view names) {
    std::size_t at = 0;
    while (true) {
        at = list.find_first_not_of(' ', at);
        if (at == std::string_view::npos) return false;
        std::size_t end = list.find(' ', at);
        if (end == std::string_view::npos) end = list.size();
        const std::string framed = " " + std::string(list.substr(at, end - at)) + " ";
        if (names.find(framed) != std::string_view::npos) return true;
        at = end;
    }
}

// The entry of the word in a table or a const table.
template <typename Table>
auto* learnedEntry(Table& table, std::string_view word) {
    const std::string key = fixedWidth(word, kLearnedNameWidth);
    const auto it = std::find_if(table.begin(), table.end(), [&](const LearnedName& n) { return n.name == key; });
    return it == table.end() ? nullptr : &*it;
}

}  // namespace

std::string_view firstWord(std::string_view names) {
    const std::size_t begin = names.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    const std::size_t end = names.find(' ', begin);
    return names.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

const LearnedName* learnedName(const LearnedNameTable& table, std::string_view word) {
    return learnedEntry(table, word);
}

char findSex(const SexWordLists& lists, const LearnedNameTable& table, std::string_view names) {
    if (isBlank(names)) return ' ';
    const std::array<std::pair<std::string_view, char>, 3> byList = {
        {{lists.male, 'M'}, {lists.female, 'K'}, {lists.unknown, 'U'}}};
    for (const auto& [list, letter] : byList) {
        if (listKnowsAWord(list, names)) return letter;
    }
    const std::string_view word = firstWord(names);
    if (word.size() > kLearnedNameWidth) return ' ';
    const LearnedName* learned = learnedName(table, word);
    return learned != nullptr ? learned->sex : ' ';
}

SexLearning learnSex(const SexWordLists& lists, LearnedNameTable& table, std::string_view names, char sex) {
    if (isBlank(names)) return SexLearning::Nothing;
    for (std::string_view list : {lists.male, lists.female, lists.unknown}) {
        if (namesHoldAListName(list, names)) return SexLearning::Nothing;
    }
    const std::string_view word = firstWord(names);
    if (LearnedName* learned = learnedEntry(table, word)) {
        const char before = learned->sex;
        if (before == ' ') {
            learned->sex = sex;
        } else if (before != sex) {
            learned->sex = sex == ' ' ? ' ' : 'X';
        }
        return learned->sex == before ? SexLearning::Nothing : SexLearning::Changed;
    }
    if (sex == ' ' || table.size() >= static_cast<std::size_t>(kMaxLearnedNames)) return SexLearning::Nothing;
    table.push_back({fixedWidth(word, kLearnedNameWidth), sex});
    return SexLearning::Added;
}

}  // namespace vurn
