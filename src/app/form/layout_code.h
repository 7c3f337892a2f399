#pragma once
// The layout code of a field: the definition file's layout column, 40 characters read by a fixed
// format, which says where the field's label and input go on its group's page.
//
//   "   1 150  48PPersoner"     column 1 (a new block), label 150 wide at font size 8, right edge
//                               at 48 % of the page width, and a "Personer" button right of the input
//   "   0  50  75+    0"        on the previous field's row, 0 pixels right of its right edge
//   "            N"             numbers blank (0): goes on below the previous field, bold label
//   "            M   40Rediger" a 40-pixel multi-line input with a "Rediger" button
//
// Columns 1-4, 5-8 and 9-12 are the column number, the label width and the right-edge percentage
// (blank reads as 0); from column 13 the text part holds the prefixes ("N" bold label, "+" and a
// 5-character offset, up to three "-", "R" a frame starts here) and then the code letter with its
// data ("M" height and caption, "L" two numbers and a caption, "K" read-only, "B" a button in
// place of the input, "P" and "C" a button right of the input).
#include <string>
#include <string_view>

namespace vurn {

constexpr std::size_t kLayoutCodeWidth = 40;
constexpr std::size_t kLayoutTextWidth = 28;  // the text part, columns 13-40

struct LayoutCode {
    enum class Whole {
        Ordinary,  // numbers and a text part
        Blank,     // all blank: the field goes on one row below the previous one
        Usynlig,   // the whole code "usynlig": the field is never shown
    };
    Whole whole = Whole::Ordinary;
    int column = 0;            // a: 0 goes on from the previous field, 1 a new block, 2.. a column
    int labelWidth = 0;        // b: label width in pixels at font size 8
    int rightEdgePercent = 0;  // c: the field's right edge as a percentage of the page width
    bool numbersUnreadable = false;  // one of the three numbers was not a number (it reads as 0)
    std::string text;          // the text part, kLayoutTextWidth characters, blank-padded
};

LayoutCode readLayoutCode(std::string_view code);

// The text part taken apart: the prefixes, then the code letter and what follows it.
struct CodePrefixes {
    bool bold = false;          // "N"
    bool beginsWithFrame = false;  // the text part began with "R" (before "N" was taken off)
    bool opensFrame = false;    // "R" after the optional "N"
    bool beside = false;        // "+": on the previous field's row
    int besideOffset = 0;       // the 5-character number after "+"
    int underSteps = 0;         // number of "-" (1..3): under the field 2, 3 or 4 places back
    bool offsetUnreadable = false;  // the number after "+" was not a number (it reads as 0)
    std::string rest;           // the code letter and its data
    char letter() const { return rest.empty() ? ' ' : rest[0]; }
};

// Takes the prefixes off a text part. "+" and "-" are prefixes only where the column number is
// 0; elsewhere they stay in the rest.
CodePrefixes readCodePrefixes(const std::string& text, int column);

// The data of a button code letter: "P", "C" and "B" hold an optional width of up to 10 digits
// (pixels at font size 8, 60 when there is none) and a caption; "M" a 5-digit height and a
// caption of up to 20 characters; "L" two 4-digit numbers and a caption of up to 20 characters.
//
//   "PVis"              width 60, caption "Vis"
//   "P80Gennemse..."    width 80, caption "Gennemse..."
//   "P80        Vælg"   width 80, caption "Vælg" (the 10-character width field, blank-filled)
struct LetterData {
    int width = 60;          // P, C, B
    int height = 0;          // M
    int first = 0;           // L: L1
    int second = 0;          // L: L2
    bool unreadable = false; // a number of M or L was not a number (it reads as 0)
    std::string caption;     // without trailing blanks
};

LetterData readLetterData(const CodePrefixes& prefixes);

}  // namespace vurn
