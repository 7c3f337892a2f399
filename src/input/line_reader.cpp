#include "input/line_reader.h"

#include <algorithm>
#include <cstring>

namespace vurn {

LineReader::LineReader(std::istream& in, std::size_t width) : in_(in), width_(width) { line_.reserve(width + 1); }

bool LineReader::fill() {
    if (atEnd_) return false;
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    filled_ = static_cast<std::size_t>(in_.gcount());
    position_ = 0;
    if (in_.bad()) readFailed_ = true;
    if (filled_ == 0) atEnd_ = true;
    return filled_ > 0;
}

bool LineReader::next(std::string& line) {
    if (givenBack_) {
        givenBack_ = false;
        line = line_;
        return true;
    }
    if (position_ == filled_ && !fill()) return false;
    line_.clear();
    std::size_t length = 0;  // the line's length in the file, up to its LF
    bool ended = false;
    while (!ended) {
        if (position_ == filled_ && !fill()) {
            endedInsideLine_ = true;
            break;
        }
        const char* start = buffer_.data() + position_;
        const std::size_t available = filled_ - position_;
        const char* lineEnd = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t taken = lineEnd != nullptr ? static_cast<std::size_t>(lineEnd - start) : available;
        // One byte beyond the width is kept, so that a CR just past it can still be told apart.
        const std::size_t room = width_ + 1 - std::min(line_.size(), width_ + 1);
        line_.append(start, std::min(taken, room));
        length += taken;
        position_ += taken;
        if (lineEnd != nullptr) {
            ++position_;
            ended = true;
        }
    }
    if (length <= width_ + 1 && !line_.empty() && line_.back() == '\r') {
        line_.pop_back();
        --length;
    }
    cut_ = length > width_;
    if (cut_) line_.resize(width_);
    ++lineNumber_;
    line = line_;
    return true;
}

void LineReader::giveBack() { givenBack_ = true; }

bool LineReader::hasControlCharacters() const {
    return std::any_of(line_.begin(), line_.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t';
    });
}

}  // namespace vurn
