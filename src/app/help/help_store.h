#pragma once
// HelpStore: the help texts of the entry form, read once at start-up from the help file
// (program name + "hlp.csv") by LOAD_HELP and read afterwards only by HELP.
//
// Sections: 0 is the general section, 1..50 are the groups of the FormDefinition under their
// group numbers, and a reference section takes the number after the section read before it (at
// most 51). Entries 1..60 are field numbers within a group; entry 0 can only be filled by the
// first line of a section. Field entries point to an entry of the reference section by their key.
// Texts are cp1252, blank-padded; an entry that no line filled stays blank.
#include <stdexcept>
#include <string>
#include <vector>

#include "core/text.h"

namespace vurn {

constexpr int kHelpSections = 52;  // sections 0..51
constexpr int kHelpEntries = 61;   // entries 0..60 of a section
constexpr std::size_t kHelpKeyWidth = 20;
constexpr std::size_t kHelpTextWidth = 400;

struct HelpEntry {
    std::string key = fixedWidth("", kHelpKeyWidth);    // 20: column 3 of the entry's line
    std::string text = fixedWidth("", kHelpTextWidth);  // 400: column 4; "\n" marks a line break
};

struct HelpStore {
    std::string HelpPath;                               // 260: full path of the help file
    std::string HelpVersion = fixedWidth("???", 40);    // 40: the last item of line 1 ("???" until read)
    std::vector<HelpEntry> entries = std::vector<HelpEntry>(kHelpSections * kHelpEntries);  // by section, then entry
    int ReferenceSection = 0;  // the section whose entries are looked up by key (0 until one is opened)
    int ReferenceCount = 0;    // number of the last entry stored in ReferenceSection

    static bool inRange(int entry, int section) {
        return entry >= 0 && entry < kHelpEntries && section >= 0 && section < kHelpSections;
    }
    // Entry `entry` (0..60) of section `section` (0..51); any other number throws out_of_range.
    HelpEntry& entry(int entry, int section) {
        check(entry, section);
        return entries[static_cast<std::size_t>(section * kHelpEntries + entry)];
    }
    const HelpEntry& entry(int entry, int section) const {
        check(entry, section);
        return entries[static_cast<std::size_t>(section * kHelpEntries + entry)];
    }

private:
    static void check(int entry, int section) {
        if (!inRange(entry, section)) {
            throw std::out_of_range("help entry " + std::to_string(entry) + " of section " + std::to_string(section));
        }
    }
};

}  // namespace vurn
