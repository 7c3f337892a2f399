#pragma once
// A fixed-size array indexed from 1, as groups (1..50), fields (1..60) and records are
// numbered. at() checks the index: a number read from a file can never reach memory outside
// the array through it.
//
//   OneBasedArray<int, 50> fieldCount;   fieldCount.at(50) = 3;   fieldCount.at(0) throws
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace vurn {

template <typename T, std::size_t N>
class OneBasedArray {
public:
    static constexpr std::size_t size() { return N; }
    static constexpr bool inRange(long long index) { return index >= 1 && index <= static_cast<long long>(N); }

    T& at(long long index) {
        check(index);
        return items_[static_cast<std::size_t>(index - 1)];
    }
    const T& at(long long index) const {
        check(index);
        return items_[static_cast<std::size_t>(index - 1)];
    }
    void fill(const T& value) { items_.fill(value); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    static void check(long long index) {
        if (!inRange(index)) {
            throw std::out_of_range("index " + std::to_string(index) + " outside 1.." + std::to_string(N));
        }
    }
    std::array<T, N> items_{};
};

}  // namespace vurn
