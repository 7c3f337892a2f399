#pragma once
// HelpStore: the help texts of the entry form, read once at start-up from the help file
// (program name + "hlp.csv") by LOAD_HELP and read afterwards only by HELP.
//
// Sections: 0 is the general section, 1..50 are the groups of the FormDefinition under their
// group numbers, and a reference section takes the number after the section read before it (at
// most 51). Entries 1..60 are field numbers within a group; entry 0 can only be filled by the
// first line of a section. Field entries point to an entry of the reference section by their key.
// Texts are cp1252, blank-padded; an entry that no line filled reads as blank.
#include <memory>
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

// Only the entries a line filled are held (the edition's help file fills about 130 of the 3,172); every
// other entry reads as the one blank entry. A line of a "*" block fills the same entry of every
// section: the sections share that one entry.
//
//   store.setEntry(3, 1, HelpEntry{key, text});
//   store.entry(3, 1).text;   // the text as read, blank-padded to 400
//   store.entry(4, 1).text;   // 400 blanks
class HelpStore {
public:
    std::string HelpPath;                               // 260: full path of the help file
    std::string HelpVersion = fixedWidth("???", 40);    // 40: the last item of line 1 ("???" until read)
    int ReferenceSection = 0;  // the section whose entries are looked up by key (0 until one is opened)
    int ReferenceCount = 0;    // number of the last entry stored in ReferenceSection

    static bool inRange(int entry, int section) {
        return entry >= 0 && entry < kHelpEntries && section >= 0 && section < kHelpSections;
    }
    // An entry that no line filled: key and text blank, of their widths.
    static const HelpEntry& blankEntry() {
        static const HelpEntry blank;
        return blank;
    }
    // Entry `entry` (0..60) of section `section` (0..51); any other number throws out_of_range.
    const HelpEntry& entry(int entry, int section) const {
        const std::size_t at = slot(entry, section);
        return at < filled_.size() && filled_[at] ? *filled_[at] : blankEntry();
    }
    // Entry `entry` of section `section` filled; any other number throws out_of_range.
    void setEntry(int entry, int section, HelpEntry value) {
        const std::size_t at = slot(entry, section);
        holdEverySlot();
        filled_[at] = std::make_shared<const HelpEntry>(std::move(value));
    }
    // Entry `entry` of every section filled with the same entry; any other number throws out_of_range.
    void setEntryOfEverySection(int entry, HelpEntry value) {
        slot(entry, 0);
        holdEverySlot();
        const auto shared = std::make_shared<const HelpEntry>(std::move(value));
        for (int section = 0; section < kHelpSections; ++section) filled_[slot(entry, section)] = shared;
    }
    // Every entry blank again.
    void clearEntries() { filled_.clear(); }

private:
    static std::size_t slot(int entry, int section) {
        if (!inRange(entry, section)) {
            throw std::out_of_range("help entry " + std::to_string(entry) + " of section " + std::to_string(section));
        }
        return static_cast<std::size_t>(section * kHelpEntries + entry);
    }
    void holdEverySlot() {
        if (filled_.empty()) filled_.resize(static_cast<std::size_t>(kHelpSections * kHelpEntries));
    }

    std::vector<std::shared_ptr<const HelpEntry>> filled_;  // by section, then entry; empty or null: blank
};

}  // namespace vurn
