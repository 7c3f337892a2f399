/*
 * Computes the reference of the next or previous scan by counting in the file name, and splits
 * references into their parts. The name is capitalised, then edited in place, character by
 * character from its end, while a callback rebuilds the full path and asks the caller whether it
 * exists. The result holds the last path tried, so a caller can name the missing file when the
 * stepping fails.
 */
#include "imagestrip/image_step.h"

#include "core/case_conversion.h"
#include "core/text.h"

namespace vurn {
namespace {

constexpr std::size_t kExtensionWidth = 20;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One stepping of the name (positions from 0); `tryPath` answers whether the name as it now
// stands names a file, and the stepping stops at the first that does.
class NameStepper {
public:
    // Both references must outlive the stepper; the name is edited in the caller's own string.
    NameStepper(std::string& name, const std::function<bool()>& tryPath) : name_(name), tryPath_(tryPath) {}

    // "+": count up from the last character, carrying, with the page letters A -> B -> next number A.
    bool forward() {
        // "IMG0019" becomes "IMG0020": the 9 turns to 0 and the carry raises the 1. From
        // "IMG0012A" the tries are "IMG0012B", "IMG0013A" and then "IMG0014A", ending at the first
        // that exists. The name keeps its length, so "IMG9999" goes to "IMG0000".
        int k = static_cast<int>(name_.size()) - 1;
        while (k >= 0) {
            char& c = name_[static_cast<std::size_t>(k)];
            if (isDigit(c) && c != '9') {
                ++c;
                break;
            }
            if (c == '9') {
                c = '0';
                --k;
            } else if (c == 'A') {
                c = 'B';
                // When the B page is missing, k has not moved, so the next round meets this B and
                // goes on to the next number.
                if (tryPath_()) return true;
            } else if (c == 'B') {
                c = 'A';
                const int j = beforeLetter(k);
                if (j < 0) break;
                char& d = name_[static_cast<std::size_t>(j)];
                if (isDigit(d) && d != '9') {
                    ++d;
                    if (tryPath_()) return true;
                } else if (d == '9') {
                    d = '0';
                    // The number before the letter ends in 9, so the carry goes on to its left
                    // before anything is tried: "IMG0019B" leads to "IMG0020A".
                    k = j - 1;
                    continue;
                } else if (tryPath_()) {
                    return true;
                }
                k = j;
            } else {
                k = digitLeftOf(k);
            }
        }
        return tryPath_();
    }

    // "-": count down from the last character, borrowing, with the page letters B -> A -> number before B.
    bool backward() {
        // "IMG0020" becomes "IMG0019" by borrowing. "IMG0012B" tries "IMG0012A" first and, if that
        // is missing, "IMG0011B"; "IMG0012A" goes straight to "IMG0011B".
        int k = static_cast<int>(name_.size()) - 1;
        while (k >= 0) {
            char& c = name_[static_cast<std::size_t>(k)];
            if (isDigit(c) && c != '0') {
                --c;
                break;
            }
            if (c == '0') {
                c = '9';
                --k;
            } else if (c == 'B') {
                c = 'A';
                if (tryPath_()) return true;
            } else if (c == 'A') {
                c = 'B';
                k = beforeLetter(k);
            } else {
                k = digitLeftOf(k);
            }
        }
        return tryPath_();
    }

private:
    // The position before a page letter, or the one before that when it holds "-"; -1 when none.
    int beforeLetter(int k) const {
        int j = k - 1;
        // Lets "IMG0012-A" count like "IMG0012A".
        if (j >= 0 && name_[static_cast<std::size_t>(j)] == '-') --j;
        return j;
    }
    int digitLeftOf(int k) const {
        for (int j = k - 1; j >= 0; --j) {
            if (isDigit(name_[static_cast<std::size_t>(j)])) return j;
        }
        return -1;
    }

    std::string& name_;
    const std::function<bool()>& tryPath_;
};

}  // namespace

ImageReferenceParts splitImageReference(std::string_view reference) {
    const std::string_view text = trimRight(reference);
    ImageReferenceParts parts;
    const std::size_t separator = text.find_last_of("\\/");
    const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    // The folder keeps its final separator, so that folder, name and extension joined together
    // give a path again.
    parts.folder = std::string(text.substr(0, nameStart));
    std::string_view rest = text.substr(nameStart);
    const std::size_t dot = rest.rfind('.');
    if (dot != std::string_view::npos) {
        std::string_view extension = rest.substr(dot);
        // The cut at the first blank drops a position text: "IMG0012.jpg [400,80]" gives ".jpg".
        // Without a blank, find returns npos and the width limit applies.
        extension = extension.substr(0, std::min(extension.find(' '), kExtensionWidth));
        parts.extension = std::string(extension);
        rest = rest.substr(0, dot);
    }
    parts.name = std::string(trimRight(rest));
    return parts;
}

ImageStepResult stepImageReference(std::string_view reference, char direction,
                                   const std::function<bool(const std::string&)>& exists) {
    ImageStepResult result;
    ImageReferenceParts parts = splitImageReference(reference);
    if (direction != '+' && direction != '-') {
        result.lastTried = parts.folder + parts.name + parts.extension;
        return result;
    }
    // The stepper knows only capital A and B as page letters, so this has to come first. Folder
    // and extension keep their case.
    CAPS(parts.name);
    // Declared as std::function, not auto: the stepper keeps a reference, and a bare lambda would
    // be converted to a temporary that is gone before the stepping starts.
    const std::function<bool()> tryPath = [&] {
        result.lastTried = parts.folder + parts.name + parts.extension;
        result.exists = exists(result.lastTried);
        return result.exists;
    };
    NameStepper stepper(parts.name, tryPath);
    if (direction == '+') {
        stepper.forward();
    } else {
        stepper.backward();
    }
    return result;
}

ReferenceAndPosition splitReferenceText(std::string_view fieldText) {
    const std::string_view text = trimRight(fieldText);
    const std::size_t open = text.rfind(" [");
    if (open == std::string_view::npos) return {std::string(trim(text)), ""};
    // Skipping the blank leaves the position with its bracket, as in "[400,80]".
    return {std::string(trim(text.substr(0, open))), std::string(text.substr(open + 1))};
}

}  // namespace vurn
