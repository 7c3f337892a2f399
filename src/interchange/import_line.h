#pragma once
// The line reader and field splitter every import reads its text through, and the packer that
// joins fields again. They read the program's own exchange packages as well as foreign files
// separated by ";" or ",".
//
//   MemberBuffer member{"a\r\nb\n"};
//   std::string line(1000, ' '), rest(100, ' ');
//   std::int32_t status = 0;
//   READLINE(member, status, line, rest);    // status 0, line "a" and blanks
//   READLINE(member, status, line, rest);    // status 0, line "b"
//   READLINE(member, status, line, rest);    // status -1: the end
//
//   ImportSeparator separator;               // one per file read
//   std::vector<std::string> fields(60, std::string(60, ' '));
//   int count = 0, last = 0;
//   SPLIT_IMPORTLINE("a;\"b;c\";d", 60, fields, count, last, separator, LineEscapes::Decoded);
//   // count 3: "a", "b;c", "d"
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/form_definition.h"
#include "core/status.h"
#include "input/line_reader.h"

namespace vurn {

// No line is longer than this; the bytes of a longer line beyond it are dropped.
constexpr std::size_t kImportLineSize = 32000;

// One zip member held whole in memory, and how many of its bytes the reader has consumed.
struct MemberBuffer {
    std::string bytes;
    std::size_t consumed = 0;
};

// A text file read line by line; lines end with LF or CR LF. consumed grows by each line's
// length plus two, as the importers show their progress by it.
class ImportTextFile {
public:
    // Status of the open: NotFound when the file cannot be opened for reading.
    Status open(const std::string& path);
    bool isOpen() const { return reader_ != nullptr; }

    std::int64_t consumed = 0;

private:
    friend void READLINE(ImportTextFile& file, std::int32_t& status, std::string& line, std::string& rest);
    std::ifstream in_;
    std::unique_ptr<LineReader> reader_;
};

// The next line: its first line.size() characters into line, the next rest.size() into rest,
// both blank-padded (a non-blank rest tells the caller the line was too long). status 0 for a
// line delivered, -1 at the end, a positive number for a read error of the file. A member's
// last line is delivered even without a line end.
void READLINE(MemberBuffer& member, std::int32_t& status, std::string& line, std::string& rest);
void READLINE(ImportTextFile& file, std::int32_t& status, std::string& line, std::string& rest);

// The next line of member as READLINE reads it, as it stands in member's bytes: at most
// kImportLineSize characters, no padding, no line end; false at the end. The view lasts as long
// as member's bytes do.
//   MemberBuffer member{"a;b\r\nc"};   std::string_view line;
//   nextMemberLine(member, line);      // true, "a;b"
bool nextMemberLine(MemberBuffer& member, std::string_view& line);

// The separator of one file: ";" until the file's first line that is not blank has been split;
// when that line holds no ";", the file is split at "," from then on.
struct ImportSeparator {
    char current = ';';
    bool settled = false;
};

// Backslash escapes are the program's own: "\\" is one backslash, "\n" a line break (CR LF),
// and a backslash before any other character is dropped. Foreign files keep every backslash.
enum class LineEscapes { Decoded, Literal };

// Splits a line into fields (each element set to blanks of its own width first, then to its
// field, cut or padded to that width). count: the fields found; last: the number of the last
// field that is not blank (0 when all are blank). A field quoted with double quotes may hold the
// separator, and a doubled double quote inside it stands for one. Trailing blanks of the line
// are ignored; a line ending in ";" has no empty field after it, one ending in ";;" has one.
// Fields beyond max (or beyond the elements given) are dropped with the warning
// "For mange felter i importen", once for the line.
void SPLIT_IMPORTLINE(std::string_view line, int max, std::vector<std::string>& fields, int& count, int& last,
                      ImportSeparator& separator, LineEscapes escapes);

// The fields of one line as SPLIT_IMPORTLINE finds them, each as it stands: neither padded nor
// cut to an element's width (only to kValueSize, the longest value a field holds). One object read line after line keeps
// its storage, so a long file is split without a copy of the line per field.
//   ImportLineFields fields;
//   fields.split("a;\"b;c\";d   ", 60, separator, LineEscapes::Literal);
//   // fields.count() 3, fields.field(2) "b;c", fields.field(4) "", fields.last() 3
class ImportLineFields {
public:
    // As SPLIT_IMPORTLINE: the fields of line, at most max of them, with its warning when there
    // are more.
    void split(std::string_view line, int max, ImportSeparator& separator, LineEscapes escapes);
    // The same without the warning: true when fields beyond max were dropped, for a reader that
    // reads a file more than once and says so at one reading only.
    bool splitQuietly(std::string_view line, int max, ImportSeparator& separator, LineEscapes escapes);
    int count() const { return static_cast<int>(ends_.size()); }
    // The number of the last field that is not blank; 0 when all are blank.
    int last() const { return last_; }
    // Field number (from 1); "" for a number beyond count. Valid until the next split.
    std::string_view field(int number) const;

private:
    std::string text_;                // the fields one after another
    std::vector<std::size_t> ends_;   // where each field ends in text_
    int last_ = 0;
};

// Joins the first count fields with ";": each without trailing blanks; a field that holds ";"
// (or begins with a double quote, or holds two in a row) is written between double quotes with
// its double quotes doubled, so that the splitter gives it back as it was. out keeps its width
// (blank-padded, cut when the line is longer); length is the joined line's full length.
void PACK_IMPORTLINE(const std::vector<std::string>& fields, int count, std::string& out, int& length);

// One field appended to out as PACK_IMPORTLINE joins it (no separator before it).
//   "a;b  " -> "\"a;b\""     "x  " -> "x"
void appendPackedField(std::string& out, std::string_view field);

}  // namespace vurn
