#include "core/case_conversion.h"

namespace vurn {

void CAPS(std::string& text) {
    for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE)) c = static_cast<char>(b - 32);
    }
}

void LOWCASE(std::string& text) {
    for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE)) c = static_cast<char>(b + 32);
    }
}

std::string caps(std::string text) {
    CAPS(text);
    return text;
}

std::string lowcase(std::string text) {
    LOWCASE(text);
    return text;
}

}  // namespace vurn
