#pragma once
// Reading a text file line by line with a bounded line, for the names file and the parish list:
// lines end with LF or CR LF; a line longer than the width is cut there and the rest of it is
// skipped, so no line of a damaged or hostile file holds more memory than the width, and a
// file of any size is read in one pass.
//
//   std::ifstream in(path, std::ios::binary);
//   LineReader lines(in, 200);
//   std::string line;
//   while (lines.next(line)) ...          // "Ribe;19001" for "Ribe;19001\r\n"
//   if (lines.readFailed()) ...           // an I/O error, not the end of the file, stopped it
#include <array>
#include <cstddef>
#include <istream>
#include <string>

namespace vurn {

class LineReader {
public:
    LineReader(std::istream& in, std::size_t width);

    // The next line without its line end, cut to the width. False at the end of the file and
    // after a read error.
    bool next(std::string& line);
    // The next call of next() gives the line just read once more.
    void giveBack();

    int lineNumber() const { return lineNumber_; }           // of the line just read, from 1
    bool lineWasCut() const { return cut_; }                 // the line just read was longer than the width
    bool hasControlCharacters() const;                       // the line just read holds a byte below
                                                             // 32 other than TAB (binary data)
    bool readFailed() const { return readFailed_; }          // an I/O error stopped the reading
    bool endedInsideLine() const { return endedInsideLine_; }  // the file's last line has no line end

private:
    bool fill();

    std::istream& in_;
    std::size_t width_;
    std::array<char, 65536> buffer_{};  // the bytes read from the stream and not yet taken
    std::size_t position_ = 0;          // the first byte of buffer_ not yet taken
    std::size_t filled_ = 0;            // the bytes in buffer_
    std::string line_;                  // the line just read (at most width + 1 bytes while reading)
    int lineNumber_ = 0;
    bool cut_ = false;
    bool givenBack_ = false;            // next() gives line_ again
    bool atEnd_ = false;                // the stream has nothing more
    bool readFailed_ = false;
    bool endedInsideLine_ = false;
};

}  // namespace vurn
