#pragma once
// The allocator of the listing's large buffer (the bytes its lines keep): a buffer of
// 2 MB or more is mapped on its own, on a 2 MB boundary, and offered to the kernel for
// transparent huge pages; a smaller one comes from the heap as usual.
//
// A listing of 100,000 blocks fills some 5 MB in one pass. In 4 KB pages that is over a
// thousand page faults, each a trap and a fresh mapping whose first writes miss the caches
// and the address translation; in 2 MB pages it is three. Where the kernel gives no huge pages
// (switched off, or none free) the mapping takes 4 KB pages as any other would.
//
//   std::basic_string<char, std::char_traits<char>, HugePageAllocator<char>> bytes;
//   bytes.reserve(8 << 20);   // four huge pages, taken as they are first written
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace vurn {

inline constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// The pages of `bytes` (at least kHugePageSize): mapped on a huge page boundary, advised for
// huge pages. Throws std::bad_alloc when nothing can be mapped.
inline void* mapHugePages(std::size_t bytes) {
    const std::size_t length = (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
    // One huge page more than needed, so that an aligned stretch lies within; the rest is
    // given back at once.
    void* mapped = mmap(nullptr, length + kHugePageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
    if (aligned > start) munmap(mapped, aligned - start);
    const std::uintptr_t tail = start + length + kHugePageSize - (aligned + length);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + length), tail);
    void* pages = reinterpret_cast<void*>(aligned);
    madvise(pages, length, MADV_HUGEPAGE);  // a kernel without huge pages keeps 4 KB pages
    return pages;
}

inline void unmapHugePages(void* pages, std::size_t bytes) {
    munmap(pages, (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize);
}

template <class T>
struct HugePageAllocator {
    using value_type = T;

    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n * sizeof(T) < kHugePageSize) return std::allocator<T>().allocate(n);
        return static_cast<T*>(mapHugePages(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) < kHugePageSize) {
            std::allocator<T>().deallocate(p, n);
        } else {
            unmapHugePages(p, n * sizeof(T));
        }
    }

    template <class U>
    friend bool operator==(const HugePageAllocator&, const HugePageAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace vurn
