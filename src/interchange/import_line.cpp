/*
 * Cuts import text into lines, lines into fields, and joins fields back into one line. Both
 * READLINE overloads, over a member held in memory and over a file, pass their text to deliver,
 * which spreads it over two fixed-width strings. SPLIT_IMPORTLINE is a fixed-width front to
 * ImportLineFields, whose splitQuietly parses in one pass and keeps the fields in one string
 * beside their end positions. The ImportSeparator is shared state: pass the same object for every
 * line of a file, because the first line with text settles it for the rest.
 */
#include "interchange/import_line.h"

#include <algorithm>

#include "core/message_boxes.h"
#include "core/system_path.h"
#include "core/text.h"

namespace vurn {
namespace {

// A read error of a text file, as the status word shows it.
constexpr std::int32_t kReadErrorStatus = 5;

// The line's first characters into line, the next into rest, both keeping their widths.
void deliver(std::string_view text, std::string& line, std::string& rest) {
    // The strings' own sizes decide the cut, so the caller must size both beforehand: with widths
    // 3 and 2, abcdef gives abc and de, and f is lost.
    const std::size_t lineWidth = line.size();
    const std::size_t restWidth = rest.size();
    line = fixedWidth(text.substr(0, lineWidth), lineWidth);
    rest = fixedWidth(text.size() > lineWidth ? text.substr(lineWidth, restWidth) : std::string_view(), restWidth);
}

// Unquoted, the splitter would end the field at a separator, take a leading quote as an opening
// one and shrink a doubled quote to one. A lone quote further in, as in a"b, comes back unchanged.
bool needsQuotes(std::string_view field) {
    return field.find(';') != std::string_view::npos || startsWith(field, "\"") ||
           field.find("\"\"") != std::string_view::npos;
}

}  // namespace

Status ImportTextFile::open(const std::string& path) {
    // The reader works on in_, so it goes first. It is made again only after a successful open, so
    // a failure leaves isOpen() false and READLINE answering with its error status.
    reader_.reset();
    in_.close();
    in_.clear();
    in_.open(systemPath(path), std::ios::binary);
    if (!in_) return Status::notFound("Filen " + path + " kan ikke l\xE6ses");
    reader_ = std::make_unique<LineReader>(in_, kImportLineSize);
    consumed = 0;
    return Status::okStatus();
}

bool nextMemberLine(MemberBuffer& member, std::string_view& line) {
    const std::string& bytes = member.bytes;
    const std::size_t start = std::min(member.consumed, bytes.size());
    if (start >= bytes.size()) return false;
    const char* const stop = bytes.data() + bytes.size();
    const char* lineEnd = bytes.data() + start;
    while (lineEnd != stop && *lineEnd != '\r' && *lineEnd != '\n') ++lineEnd;
    const bool hasLineEnd = lineEnd != stop;
    const auto end = static_cast<std::size_t>(lineEnd - bytes.data());
    // Only the view is cut; consumed is set from the real line end, so the dropped tail does not
    // come back as the next line.
    line = std::string_view(bytes).substr(start, std::min(end - start, kImportLineSize));
    member.consumed = end + (hasLineEnd ? 1 : 0);
    // CR LF is one line end: in "a\r\nb" the CR sets consumed to 2 and this step moves it to 3,
    // where b begins. Without it an empty line would follow.
    if (hasLineEnd && member.consumed < bytes.size() && bytes[member.consumed] == '\n') ++member.consumed;
    return true;
}

void READLINE(MemberBuffer& member, std::int32_t& status, std::string& line, std::string& rest) {
    std::string_view text;
    if (!nextMemberLine(member, text)) {
        // At the end line and rest keep their previous contents, so test status before using them.
        status = -1;
        return;
    }
    deliver(text, line, rest);
    status = 0;
}

void READLINE(ImportTextFile& file, std::int32_t& status, std::string& line, std::string& rest) {
    if (!file.reader_) {
        status = kReadErrorStatus;
        return;
    }
    std::string text;
    if (!file.reader_->next(text)) {
        status = file.reader_->readFailed() ? kReadErrorStatus : -1;
        return;
    }
    deliver(text, line, rest);
    // Two is added whatever the line end was: "a\nb\n" has 4 bytes but counts 6, so this is a
    // measure of progress, not a file position.
    file.consumed += static_cast<std::int64_t>(text.size()) + 2;
    status = 0;
}

void ImportLineFields::split(std::string_view line, int max, ImportSeparator& separator, LineEscapes escapes) {
    if (splitQuietly(line, max, separator, escapes)) WARN("For mange felter i importen");
}

bool ImportLineFields::splitQuietly(std::string_view line, int max, ImportSeparator& separator, LineEscapes escapes) {
    const std::string_view text = trimRight(line);
    if (!separator.settled && !text.empty()) {
        if (text.find(separator.current) == std::string_view::npos) separator.current = ',';
        separator.settled = true;
    }
    const char sep = separator.current;
    const bool decoded = escapes == LineEscapes::Decoded;
    text_.clear();
    ends_.clear();
    last_ = 0;
    bool dropped = false;
    std::size_t fieldStart = 0;  // where the current field begins in text_
    // Room is counted from fieldStart, so the limit holds for each field although all of them
    // share text_.
    const auto store = [&](std::string_view part) {
        const std::size_t held = text_.size() - fieldStart;
        if (held < std::size_t{kValueSize}) text_.append(part.substr(0, std::size_t{kValueSize} - held));
    };
    const auto endField = [&] {
        // Beyond max the text is taken out again while parsing goes on, so text_ does not grow
        // with the dropped fields.
        if (count() >= max) {
            dropped = true;
            text_.resize(fieldStart);
            return;
        }
        ends_.push_back(text_.size());
        if (!isBlank(std::string_view(text_).substr(fieldStart))) last_ = count();
        fieldStart = text_.size();
    };
    // A character that is never stored as it stands, whatever comes before it.
    const auto special = [&](char c) { return c == '"' || c == sep || (decoded && c == '\\'); };
    bool quoted = false;      // inside a quoted field, before its closing quote
    bool escaped = false;     // a backslash was met and waits for its letter
    bool fieldBegun = false;  // a character of the current field was met
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool atFieldStart = !fieldBegun;
        fieldBegun = true;
        if (c == '"') {
            // The order of these tests matters. In "a""b" the quote after a is followed by
            // another, so one quote is stored and the field stays open; testing for the closing
            // quote first would end it there.
            if (atFieldStart) {
                quoted = true;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                store("\"");
                ++i;
            } else if (quoted) {
                quoted = false;
            } else {
                store("\"");
            }
        } else if (c == sep && !quoted) {
            endField();
            fieldBegun = false;
            // A backslash just before the separator must not act on the first character of the
            // next field.
            escaped = false;
        } else if (decoded && c == '\\' && !escaped) {
            escaped = true;
        } else if (escaped && c == 'n') {
            store("\r\n");
            escaped = false;
        } else {
            // This character and the plain ones after it are stored as they stand.
            std::size_t runEnd = i + 1;
            while (runEnd < text.size() && !special(text[runEnd])) ++runEnd;
            // The character at i is stored without the test for special ones, which is how a
            // separator inside quotes and the second of two backslashes reach the value.
            store(text.substr(i, runEnd - i));
            i = runEnd - 1;
            escaped = false;
        }
    }
    // After a separator fieldBegun is false, so "a;" gives one field. In "a;;" the second
    // separator itself ends an empty field, which makes two.
    if (fieldBegun) endField();
    return dropped;
}

std::string_view ImportLineFields::field(int number) const {
    if (number < 1 || number > count()) return {};
    // A field begins where the one before it ends: a;"b;c";d is held as ab;cd with ends 1, 4 and
    // 5, so field 2 is the three characters from 1.
    const std::size_t begin = number == 1 ? 0 : ends_[static_cast<std::size_t>(number - 2)];
    return std::string_view(text_).substr(begin, ends_[static_cast<std::size_t>(number - 1)] - begin);
}

void SPLIT_IMPORTLINE(std::string_view line, int max, std::vector<std::string>& fields, int& count, int& last,
                      ImportSeparator& separator, LineEscapes escapes) {
    ImportLineFields split;
    // Capping max at the number of elements makes a field without an element count as dropped,
    // with the warning.
    split.split(line, std::min<int>(max, static_cast<int>(fields.size())), separator, escapes);
    for (std::size_t k = 0; k < fields.size(); ++k) {
        std::string& element = fields[k];
        const std::string_view field = split.field(static_cast<int>(k) + 1).substr(0, element.size());
        // Overwriting in place keeps the element's width; elements past the last field get an
        // empty view and become all blanks.
        element.replace(0, field.size(), field);
        std::fill(element.begin() + static_cast<std::ptrdiff_t>(field.size()), element.end(), ' ');
    }
    count = split.count();
    last = split.last();
}

void appendPackedField(std::string& out, std::string_view field) {
    field = trimRight(field);
    if (!needsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) out.append(c == '"' ? 2 : 1, c);
    out += '"';
}

void PACK_IMPORTLINE(const std::vector<std::string>& fields, int count, std::string& out, int& length) {
    std::string joined;
    const int n = std::min<int>(count, static_cast<int>(fields.size()));
    for (int k = 0; k < n; ++k) {
        if (k > 0) joined += ';';
        appendPackedField(joined, fields[static_cast<std::size_t>(k)]);
    }
    // Taken before the cut, so a length above out's width tells the caller the line did not fit.
    // An empty out has no width to keep and receives the whole line.
    length = static_cast<int>(joined.size());
    out = out.empty() ? joined : fixedWidth(joined, out.size());
}

}  // namespace vurn
