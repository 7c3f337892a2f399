#include "app/definition/separated_file.h"

#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/text.h"

namespace vurn {
namespace {

constexpr std::size_t kNotFound = std::string::npos;
constexpr char kQuote = '"';

// The character at position i of the line, reading the line as blank-padded beyond its end.
char paddedAt(std::string_view line, std::size_t i) { return i < line.size() ? line[i] : ' '; }

// The position of the quote that closes the quoted item at the front of the line: the first
// quote after the opening one that is followed by the separator or by two blanks; a quote
// followed by a quote is one quote inside the item.
std::size_t closingQuote(std::string_view line, char separator) {
    std::size_t i = 1;
    while (i < line.size()) {
        if (line[i] != kQuote) {
            ++i;
            continue;
        }
        const char after = paddedAt(line, i + 1);
        if (after == separator || (after == ' ' && paddedAt(line, i + 2) == ' ')) return i;
        i += after == kQuote ? 2 : 1;
    }
    return kNotFound;
}

// The text between the quotes, with each doubled quote made one.
std::string unquote(std::string_view inner) {
    std::string text;
    text.reserve(inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i) {
        text += inner[i];
        if (inner[i] == kQuote && i + 1 < inner.size() && inner[i + 1] == kQuote) ++i;
    }
    return text;
}

std::string asItem(std::string text) {
    if (text.empty()) return " ";
    if (text.size() > kMaxItemWidth) text.resize(kMaxItemWidth);
    return text;
}

// A quoted item that the current line does not close: it takes the following lines until the
// closing quote, the end of the file, or the end of the 500-character line.
std::string continuedQuotedItem(SeparatedFile& file, int& overflow) {
    while (true) {
        const std::size_t close = closingQuote(file.line, file.separator);
        if (close != kNotFound) {
            std::string item = unquote(std::string_view(file.line).substr(1, close - 1));
            const std::size_t rest = close + 1;
            file.line.erase(0, paddedAt(file.line, rest) == file.separator ? rest + 1 : rest);
            return asItem(std::move(item));
        }
        const std::string_view sofar = trimRight(file.line);
        bool fits = sofar.size() + 2 < kBodyLineWidth;
        if (fits) {
            std::optional<std::string> following = file.lines.next(kBodyLineWidth);
            if (!following) {
                file.line.clear();
                file.ioStatus = kEndOfFileStatus;
                WARN("Skemafejl - manglende g\xE5" "se\xF8" "jne");
                return "????";
            }
            std::string joined(sofar);
            joined += isBlank(*following) ? std::string(" \r\n") : " " + *following;
            fits = joined.size() <= kBodyLineWidth;
            if (!fits) joined.resize(kBodyLineWidth);
            file.line = std::move(joined);
        }
        if (!fits) {
            WARN("Hj\xE6" "lpetekst for lang\r" + file.line.substr(0, 60) + "...");
            overflow = -1;
            std::string item = unquote(trimRight(std::string_view(file.line).substr(1)));
            file.line.clear();
            return asItem(std::move(item));
        }
    }
}

}  // namespace

std::optional<std::string> LineSource::next(std::size_t width) {
    if (position_ >= bytes_.size()) return std::nullopt;
    std::size_t end = bytes_.find('\n', position_);
    const std::size_t nextStart = end == kNotFound ? bytes_.size() : end + 1;
    if (end == kNotFound) end = bytes_.size();
    if (end > position_ && bytes_[end - 1] == '\r') --end;
    std::string line(bytes_.substr(position_, std::min(end - position_, width)));
    position_ = nextStart;
    return line;
}

bool SeparatedFile::readLine(std::size_t width) {
    std::optional<std::string> next = lines.next(width);
    if (!next) {
        line.clear();
        ioStatus = kEndOfFileStatus;
        return false;
    }
    line = std::move(*next);
    ioStatus = 0;
    return true;
}

std::optional<char> findSeparator(std::string_view headerLine) {
    for (const char candidate : {';', ',', '\t'}) {
        if (headerLine.find(std::string(4, candidate)) != kNotFound) return candidate;
    }
    return std::nullopt;
}

std::string_view textAfterLastSeparator(std::string_view line, char separator) {
    const std::string_view text = trimRight(line);
    if (text.size() < 2) return text;
    const std::size_t last = text.rfind(separator, text.size() - 2);
    return last == kNotFound ? text : text.substr(last + 1);
}

std::string A_PARAM(SeparatedFile& file, int& overflow) {
    if (!file.line.empty() && file.line[0] == kQuote) return continuedQuotedItem(file, overflow);
    const std::size_t separator = file.line.find(file.separator);
    std::string item = file.line.substr(0, separator);
    file.line.erase(0, separator == kNotFound ? file.line.size() : separator + 1);
    return asItem(std::move(item));
}

std::string memberItem(SeparatedFile& file, std::size_t width) {
    int overflow = 0;
    return fixedWidth(A_PARAM(file, overflow), width);
}

const char* const kNotANumberWarning = "Skema fejl - manglende feltnummer";

std::optional<std::int32_t> integerItem(SeparatedFile& file) {
    int overflow = 0;
    const std::string item = A_PARAM(file, overflow);
    return readInteger(std::string_view(item).substr(0, 10));
}

std::int32_t I_PARAM(SeparatedFile& file) {
    const std::optional<std::int32_t> number = integerItem(file);
    if (number) return *number;
    WARN(kNotANumberWarning);
    return -1;
}

std::string rightAligned(long long n, std::size_t width) {
    const std::string digits = decimal(n);
    if (digits.size() > width) return std::string(width, '*');
    return std::string(width - digits.size(), ' ') + digits;
}

}  // namespace vurn
