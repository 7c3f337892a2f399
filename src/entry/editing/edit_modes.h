#pragma once
// EditMode: one RecordMode per group for what a save of the shown record does, and the rules
// of the entry window's bottom row that follow from it. Each mode is a letter, as the program's
// messages name it ("Intern fejl - mode: \"n\"").
//
// A group is browsed in browse and proofBrowse; every other mode holds a pending record.
#include <string_view>

#include "store/write_record.h"

namespace vurn {

enum class RecordMode : char {
    browse = ' ',                 // the shown record is stored; "&Gem" leaves the entry window
    proofBrowse = 'K',            // proof-reading browse: the shown record may be corrected in place
    append = 'A',                 // a new record after the last one
    appendChild = 'a',            // a new child after the parent's last child
    firstChild = 'n',             // the first child of a parent
    insert = 'I',                 // an insert before the current record
    proofInsert = 'J',            // an insert prepared while proof-reading
    insertChild = 'i',            // a child inserted before the current record
    correct = 'C',                // a correction of the shown record
    importedDocumentation = 'P',  // imported documentation, overwritten
};

// The mode's letter, as the status letter of the frame and the import panel show it.
constexpr char letterOf(RecordMode mode) { return static_cast<char>(mode); }

bool isBrowsing(RecordMode mode);

// The mode after a successful save (the store has written the record): browse after the inserts
// and the overwriting modes, proofBrowse stays, append and appendChild stay (the next new record
// follows at once), firstChild becomes appendChild.
RecordMode modeAfterSave(RecordMode mode);

// What a save of a record in this mode does: append and firstChild append; insert, proofInsert and
// appendChild insert before the current record; insertChild inserts a child before it; every
// other mode writes over it.
SaveKind saveKindOf(RecordMode mode);

// What the bottom row of the frame shows and enables for group g.
struct NavigationInputs {
    int group = 0;             // g; 0 or less: no group current
    int dataGroups = 0;        // N
    int documentationGroup = 0;
    int userGroup = 0;
    int importDocumentationGroup = 0;
    RecordMode mode = RecordMode::browse;  // EditMode(g)
    int seq = 0;               // the group's sequence number
    int count = 0;             // the group's record count
    bool writable = true;      // the group's database can take a save (false: it is only shown)
};
struct NavigationRow {
    bool recordButtonsShown = false;  // the counter and the record buttons are shown at all
    bool groupButtonsShown = false;   // "Stop kontrol" and "Tabe&l visning" are shown (1 < g <= N)
    bool browsing = false;            // "Til&bage" rather than "Af&bryd"
    bool first = false;               // "|<" and "&<"
    bool last = false;                // "&>" and ">|"
    bool insert = false;              // "&Indsæt"
    bool remove = false;              // "Slet"
    bool add = false;                 // "&Ny"
    bool change = false;              // "&Ret"
    bool save = false;                // "&Gem"
    bool table = false;               // "Tabe&l visning"
    bool number = false;              // the record-number box
};
NavigationRow navigationRow(const NavigationInputs& in);

}  // namespace vurn
