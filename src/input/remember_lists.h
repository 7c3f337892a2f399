#pragma once
// The remember lists: 20 lists of the values a transcriber used last in the fields that name a
// list in their keyword, each newest first, 50 entries of 60 characters. A blank entry ends a
// list. '=' and F8 and the automatic completion offer their entries; the names file keeps them.
//
//   list: "Ribe", "Aarhus", blank ...     rememberText(list, "Aarhus") -> "Aarhus", "Ribe", blank ...
//                                          rememberText(list, "Odense") -> "Odense", "Aarhus", "Ribe", ...
#include <array>
#include <string>
#include <string_view>

#include "core/one_based_array.h"
#include "core/text.h"

namespace vurn {

constexpr int kRememberLists = 20;
constexpr int kRememberEntries = 50;
constexpr std::size_t kRememberEntryWidth = 60;

// One remember list, most recent entry first; a blank entry ends the list.
using RememberList = std::array<std::string, kRememberEntries>;

inline RememberList blankRememberList() {
    RememberList list;
    list.fill(fixedWidth("", kRememberEntryWidth));
    return list;
}

using RememberListSet = OneBasedArray<RememberList, kRememberLists>;

// Puts the text's first 60 characters on top of the list: an equal entry (case and leading
// blanks count) moves to the top, else the list grows by one, and from a full list the oldest
// entry falls off. A text shorter than 2 characters (trailing blanks not counted) is not kept:
// then the answer is false and the list is as it was.
bool rememberText(RememberList& list, std::string_view text);

// REMEMBER_IT(list number, text): rememberText on list 1..20 of the installed InputState,
// and NamesChanged; another list number is warned about ("Remember_it - index error on nrlist").
void REMEMBER_IT(int listNumber, std::string_view text);

}  // namespace vurn
