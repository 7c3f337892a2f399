#pragma once
// The sex of a person from the first names: the definition's three word lists (male, female,
// and names that tell no sex) and the table of first names learned while entering
// (NameSexTable, kept in the names file of each transcription).
//
//   lists  M " Ole Peter"   K " Ane Maren"   U " Kim"
//   findSex(lists, table, "Hans Peter ")  == 'M'    a word of the name begins a list name
//   findSex(lists, table, "Pe ")          == 'M'    "Pe" begins "Peter"
//   learnSex(lists, table, "Jens ", 'M')  learns "Jens" as 'M'; later findSex(.., "Jens ") == 'M'
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vurn {

constexpr int kMaxLearnedNames = 2000;
constexpr std::size_t kLearnedNameWidth = 30;
constexpr std::size_t kSexNameWidth = 100;  // the width callers give the first names in

// One learned first name: the first word of the first names as it was learned (30 characters,
// blank-padded) and its letter: 'M' male, 'K' female, 'U' not told by the name, 'X' learned with
// two different letters, or blank.
struct LearnedName {
    std::string name;
    char sex = ' ';
    bool operator==(const LearnedName&) const = default;
};

// At most kMaxLearnedNames names, each at most once, searched in table order.
using LearnedNameTable = std::vector<LearnedName>;

// The definition's word lists: a blank, then names separated by blanks (100 characters).
struct SexWordLists {
    std::string_view male;
    std::string_view female;
    std::string_view unknown;
};

// The first word of the first names (its first run of non-blank characters).
std::string_view firstWord(std::string_view names);

// The learned entry of a first word (compared as 30 characters), nullptr when none.
const LearnedName* learnedName(const LearnedNameTable& table, std::string_view word);

// The letter for the first names, blank when nothing knows them:
// 1. for the lists M, K, U in turn and each word w of the names from the left: the list's
//    letter when the list holds " " + w, that is a name beginning with w. A word that runs to the
//    very end of the text (no blank after it) ends the scan of that list untested; callers pass
//    the names blank-padded to 100 characters;
// 2. else the learned letter of the first word.
char findSex(const SexWordLists& lists, const LearnedNameTable& table, std::string_view names);

enum class SexLearning {
    Nothing,  // the table is as it was
    Changed,  // the first word's learned letter changed
    Added,    // the first word was added with the letter
};

// Learns the letter for the first word of the names, unless a word of the names stands in a
// list as a whole name with a blank on both sides (" Peter " in "Hans Peter "). A learned word
// takes the letter when it had none, keeps an equal one, and gets 'X' for a different one
// (blank when the letter given is blank). A new word is added when the letter is not blank and
// the table holds fewer than 2000 names.
SexLearning learnSex(const SexWordLists& lists, LearnedNameTable& table, std::string_view names, char sex);

}  // namespace vurn
