#include "interchange/import_line.h"

#include <algorithm>

#include "core/message_boxes.h"
#include "core/text.h"

namespace vurn {
namespace {

// A read error of a text file, as the status word shows it.
constexpr std::int32_t kReadErrorStatus = 5;

// The line's first characters into line, the next into rest, both keeping their widths.
void deliver(std::string_view text, std::string& line, std::string& rest) {
    const std::size_t lineWidth = line.size();
    const std::size_t restWidth = rest.size();
    line = fixedWidth(text.substr(0, lineWidth), lineWidth);
    rest = fixedWidth(text.size() > lineWidth ? text.substr(lineWidth, restWidth) : std::string_view(), restWidth);
}

// The fields of one line as they are collected, each into the next element of fields (which
// grows to hold them; elements it had keep their storage).
class FieldCollector {
public:
    FieldCollector(int max, std::vector<std::string>& fields) : max_(max), fields_(fields) {}

    void store(std::string_view text) {
        if (count_ >= max_) return;
        std::string& field = current();
        if (field.size() < kValueSize) field.append(text.substr(0, kValueSize - field.size()));
    }
    void end() {
        if (count_ >= max_) {
            dropped_ = true;
            return;
        }
        if (!isBlank(current())) last_ = count_ + 1;
        ++count_;
        begun_ = false;
    }
    int count() const { return count_; }
    int last() const { return last_; }
    bool dropped() const { return dropped_; }

private:
    std::string& current() {
        if (static_cast<std::size_t>(count_) >= fields_.size()) fields_.resize(static_cast<std::size_t>(count_) + 1);
        std::string& field = fields_[static_cast<std::size_t>(count_)];
        if (!begun_) field.clear();
        begun_ = true;
        return field;
    }

    int max_;
    std::vector<std::string>& fields_;
    int count_ = 0;
    int last_ = 0;
    bool begun_ = false;  // the current field's element was cleared for it
    bool dropped_ = false;
};

bool needsQuotes(std::string_view field) {
    return field.find(';') != std::string_view::npos || startsWith(field, "\"") ||
           field.find("\"\"") != std::string_view::npos;
}

}  // namespace

Status ImportTextFile::open(const std::string& path) {
    reader_.reset();
    in_.close();
    in_.clear();
    in_.open(path, std::ios::binary);
    if (!in_) return Status::notFound("Filen " + path + " kan ikke l\xE6ses");
    reader_ = std::make_unique<LineReader>(in_, kImportLineSize);
    consumed = 0;
    return Status::okStatus();
}

void READLINE(MemberBuffer& member, std::int32_t& status, std::string& line, std::string& rest) {
    const std::string& bytes = member.bytes;
    const std::size_t start = std::min(member.consumed, bytes.size());
    if (start >= bytes.size()) {
        status = -1;
        return;
    }
    std::size_t end = bytes.find_first_of("\r\n", start);
    const bool hasLineEnd = end != std::string::npos;
    if (!hasLineEnd) end = bytes.size();
    const std::size_t length = std::min(end - start, kImportLineSize);
    deliver(std::string_view(bytes).substr(start, length), line, rest);
    status = 0;
    member.consumed = end + (hasLineEnd ? 1 : 0);
    if (hasLineEnd && member.consumed < bytes.size() && bytes[member.consumed] == '\n') ++member.consumed;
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
    file.consumed += static_cast<std::int64_t>(text.size()) + 2;
    status = 0;
}

void SPLIT_IMPORTLINE(std::string_view line, int max, std::vector<std::string>& fields, int& count, int& last,
                      ImportSeparator& separator, LineEscapes escapes) {
    std::vector<std::string> found;
    if (splitImportFields(line, std::min<int>(max, static_cast<int>(fields.size())), found, last, separator, escapes)) {
        WARN("For mange felter i importen");
    }
    // Each element keeps its width (and its storage): the field cut or padded to it, or blanks.
    for (std::size_t k = 0; k < fields.size(); ++k) {
        std::string& element = fields[k];
        const std::size_t width = element.size();
        if (k < found.size()) {
            element.assign(found[k], 0, width);
            element.resize(width, ' ');
        } else {
            element.assign(width, ' ');
        }
    }
    count = static_cast<int>(found.size());
}

bool splitImportFields(std::string_view line, int max, std::vector<std::string>& fields, int& last,
                       ImportSeparator& separator, LineEscapes escapes) {
    const std::string_view text = trimRight(line);
    if (!separator.settled && !text.empty()) {
        if (text.find(separator.current) == std::string_view::npos) separator.current = ',';
        separator.settled = true;
    }
    const char sep = separator.current;
    FieldCollector collector(std::max(max, 0), fields);
    bool quoted = false;      // inside a quoted field, before its closing quote
    bool escaped = false;     // a backslash was met and waits for its letter
    bool fieldBegun = false;  // a character of the current field was met
    // The characters the loop below treats one at a time; a run of others goes in at once.
    auto special = [sep, escapes](char c) { return c == '"' || c == sep || (c == '\\' && escapes == LineEscapes::Decoded); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!escaped && !special(c)) {
            std::size_t end = i + 1;
            while (end < text.size() && !special(text[end])) ++end;
            collector.store(text.substr(i, end - i));
            fieldBegun = true;
            i = end - 1;
            continue;
        }
        const bool atFieldStart = !fieldBegun;
        fieldBegun = true;
        if (c == '"') {
            if (atFieldStart) {
                quoted = true;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                collector.store("\"");
                ++i;
            } else if (quoted) {
                quoted = false;
            } else {
                collector.store("\"");
            }
        } else if (c == sep && !quoted) {
            collector.end();
            fieldBegun = false;
            escaped = false;
        } else if (escapes == LineEscapes::Decoded && c == '\\' && !escaped) {
            escaped = true;
        } else if (escaped && c == 'n') {
            collector.store("\r\n");
            escaped = false;
        } else {
            collector.store(std::string_view(&c, 1));
            escaped = false;
        }
    }
    if (fieldBegun) collector.end();
    fields.resize(static_cast<std::size_t>(collector.count()));
    last = collector.last();
    return collector.dropped();
}

void PACK_IMPORTLINE(const std::vector<std::string>& fields, int count, std::string& out, int& length) {
    std::string joined;
    const int n = std::min<int>(count, static_cast<int>(fields.size()));
    for (int k = 0; k < n; ++k) {
        const std::string_view field = trimRight(fields[static_cast<std::size_t>(k)]);
        if (needsQuotes(field)) {
            joined += '"';
            for (char c : field) joined.append(c == '"' ? 2 : 1, c);
            joined += '"';
        } else {
            joined += field;
        }
        joined += ';';
    }
    if (!joined.empty()) joined.pop_back();
    length = static_cast<int>(joined.size());
    out = out.empty() ? joined : fixedWidth(joined, out.size());
}

}  // namespace vurn
