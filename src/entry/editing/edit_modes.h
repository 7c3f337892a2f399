#pragma once
// EditMode: one letter per group for what a save of the shown record does, and the rules of
// the entry window's bottom row that follow from it.
//
//   ' '  browse: the shown record is stored; "&Gem" leaves the entry window
//   'K'  proof-reading browse: the shown record may be corrected in place
//   'A'  a new record after the last one          'a'  a new child after the parent's last child
//   'n'  the first child of a parent              'I'  an insert before the current record
//   'J'  an insert prepared while proof-reading   'i'  a child inserted before the current record
//   'C'  a correction of the shown record         'P'  imported documentation, overwritten
//
// A group is browsed in ' ' and 'K'; every other letter holds a pending record.
#include <string_view>

#include "store/write_record.h"

namespace vurn {

bool isBrowsing(char mode);

// The letter after a successful save (the store has written the record): ' ' for 'I', 'J',
// 'i' and the overwriting letters, 'K' stays 'K', 'A' and 'a' stay (the next new record follows
// at once), 'n' becomes 'a'.
char modeAfterSave(char mode);

// What a save of a record in this mode does: 'A' and 'n' append; 'I', 'J' and 'a' insert before
// the current record; 'i' inserts a child before it; every other letter writes over it.
SaveKind saveKindOf(char mode);

// What the bottom row of the frame shows and enables for group g.
struct NavigationInputs {
    int group = 0;             // g; 0 or less: no group current
    int dataGroups = 0;        // N
    int documentationGroup = 0;
    int userGroup = 0;
    int importDocumentationGroup = 0;
    char mode = ' ';           // EditMode(g)
    int seq = 0;               // the group's sequence number
    int count = 0;             // the group's record count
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
