#pragma once
// Reading the edition's separated text files (the definition file and the help file) line by
// line and item by item, as the classic reader did with a fixed-width line buffer.
//
// Lines end with LF or CR LF. Line 1 is read as its first 200 characters, every later line as
// its first 500; the rest of a longer line is skipped without a word. Items are separated by one
// separator character, found in line 1 (findSeparator). A_PARAM takes the next item from the
// front of the line:
//
//   Skema;"Navn; fulde";12;"sagde ""nej"""     items: Skema | Navn; fulde | 12 | sagde "nej"
//   1;"en tekst der          (line 2 of the file: fortsætter her";9)
//                                               items: 1 | en tekst der fortsætter her | 9
//
// A quoted item closes at the next double quote followed by the separator or by two blanks (the
// end of the line's text); two double quotes inside stand for one; an empty item gives one blank.
// A quoted item that is not closed on its line continues on the following lines of the file,
// each appended after one blank (an empty line adds a blank and CR LF); the joined text must fit
// the 500-character line, or the item is cut there with the warning "Hjælpetekst for lang". A
// quote still open at the end of the file gives the warning "Skemafejl - manglende gåseøjne"
// and the item "????".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/io_status.h"

namespace vurn {

constexpr std::size_t kHeaderLineWidth = 200;  // line 1 is read as its first 200 characters
constexpr std::size_t kBodyLineWidth = 500;    // every later line as its first 500 characters
constexpr std::size_t kMaxItemWidth = 1000;    // an item is cut to this before it is cut to its member

// The lines of a text file held in memory.
class LineSource {
public:
    explicit LineSource(std::string_view bytes) : bytes_(bytes) {}
    // The next line without its line end, cut to width characters; nothing at the end of the file.
    std::optional<std::string> next(std::size_t width);

private:
    std::string_view bytes_;    // the whole file
    std::size_t position_ = 0;  // where the next line begins
};

// One separated file being read: the lines not yet read, the current line, the separator and
// the status of the last read.
struct SeparatedFile {
    explicit SeparatedFile(std::string_view bytes) : lines(bytes) {}

    // Reads the next line (cut to width) into line. At the end of the file: false, line empty
    // and ioStatus kEndOfFileStatus.
    bool readLine(std::size_t width = kBodyLineWidth);

    LineSource lines;       // the lines after the current one
    std::string line;       // what is left of the current line: A_PARAM takes items from its front
    char separator = ';';   // the item separator of the file (findSeparator on line 1)
    int ioStatus = 0;       // 0, or kEndOfFileStatus once a read met the end of the file
};

// The separator of a file: the first of ';', ',' and TAB (in that order) of which the line holds
// four in a row; nothing when it holds no such run.
std::optional<char> findSeparator(std::string_view headerLine);

// The text after the last separator of the line, where a separator in the line's last non-blank
// position does not count: for "A;;;;v 1.2;" it is "v 1.2;".
std::string_view textAfterLastSeparator(std::string_view line, char separator);

// The next item of the file's current line, removed with its separator from the line (see the
// top of this file). overflow becomes -1 when the item did not fit the line.
std::string A_PARAM(SeparatedFile& file, int& overflow);
// The next item cut or blank-padded to width, the width of the member it goes to.
std::string memberItem(SeparatedFile& file, std::size_t width);
// The next item, cut to 10 characters, read as a whole number (a blank item reads as 0);
// nothing when it is no number.
std::optional<std::int32_t> integerItem(SeparatedFile& file);
// The warning for an item that should be a number and is not.
extern const char* const kNotANumberWarning;  // "Skema fejl - manglende feltnummer"
// The next item read as a whole number (a blank item reads as 0). An item that is no number
// gives the warning kNotANumberWarning and -1.
std::int32_t I_PARAM(SeparatedFile& file);

// n right-aligned in width characters, or width asterisks when it does not fit (the classic
// integer edit descriptor): rightAligned(3, 2) == " 3", rightAligned(-1, 4) == "  -1",
// rightAligned(123, 2) == "**".
std::string rightAligned(long long n, std::size_t width);

}  // namespace vurn
