#pragma once
// Hostile file contents for the readers of the edition's files: a seeded stream of arbitrary
// bytes (NUL, CR, LF, quotes and separators among them) and one very long line.
#include <cstddef>
#include <random>
#include <string>

namespace vurn::test {

inline std::string randomBytes(unsigned seed, std::size_t size) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(byte(generator));
    return bytes;
}

// Bytes that lean towards the characters the readers act on, so that more of them reach the
// deeper rules: separators, quotes, line ends, digits and "-----".
inline std::string structuredNoise(unsigned seed, std::size_t size) {
    static const std::string pieces[] = {";", ";;;;", "\"", "\"\"", "\r\n", "\n", "\r", "0", "1", "61", "-----",
                                         "X-ref", " ---------", "*", "Generelt", "\\n", std::string(1, '\0'), "abc"};
    std::mt19937 generator(seed);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::string bytes;
    while (bytes.size() < size) bytes += pieces[pick(generator)];
    return bytes;
}

constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;

}  // namespace vurn::test
