#pragma once
// LargeTableAllocator: memory for a large table that lives for one long task and is written
// whole (the whole-file check's entry for every block), taken from the system in huge pages
// where it gives them.
//
// Fresh memory comes to a process page by page, each 4 KiB page at its first touch, and each
// touch is a trap into the system: a table of 100,000 blocks (4.8 MB) takes some 1,200 of them,
// which on a virtual machine cost more than reading the whole file. Asked for in huge pages
// (MADV_HUGEPAGE), the same table takes a few of 2 MiB each. A huge page covers only a whole,
// aligned 2 MiB of a mapping, so the table is mapped on such a boundary: every whole 2 MiB of it
// is one huge page, and only the rest of the last (under 2 MiB) comes in small pages. Those are
// made present at once (MADV_POPULATE_WRITE), in one call instead of a trap for each; as the
// table is written whole, that takes no memory it would not use. The mapping is its own and given
// back to the system when the table is freed, as a large block from the heap is; a system that
// gives no huge pages, or makes nothing present ahead, ignores the hints, and the pages fault in
// as before. The memory held is the table's size, in whole 4 KiB pages.
//
// Small requests (below kLargeTableBytes) come from the ordinary heap, where they are cheap.
//
//   std::vector<BlockEntry, LargeTableAllocator<BlockEntry>> blocks;
//   blocks.reserve(last + 1);
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace vurn {

// From this size a table is mapped on its own (the smallest huge page is 2 MiB).
inline constexpr std::size_t kLargeTableBytes = std::size_t{1} << 21;

// `size` bytes (whole 4 KiB pages) mapped on their own from a huge page's boundary, present.
// The mapping is taken a huge page larger and the parts before the boundary and after the table
// given back at once, so the memory held is `size`.
inline void* mapLargeTable(std::size_t size) {
    constexpr std::size_t kHugePage = kLargeTableBytes;
    if (size > SIZE_MAX - kHugePage) throw std::bad_alloc();
    void* mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t table = (start + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t end = start + size + kHugePage;
    if (table > start) ::munmap(mapped, table - start);
    ::munmap(reinterpret_cast<void*>(table + size), end - (table + size));
    void* at = reinterpret_cast<void*>(table);
    // Hints both: refused where there are no huge pages, or where nothing is made present ahead.
    ::madvise(at, size, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    ::madvise(at, size, MADV_POPULATE_WRITE);
#endif
    return at;
}

template <class T>
class LargeTableAllocator {
public:
    using value_type = T;

    LargeTableAllocator() = default;
    template <class U>
    explicit LargeTableAllocator(const LargeTableAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kLargeTableBytes) return std::allocator<T>().allocate(n);
        return static_cast<T*>(mapLargeTable(mappedSize(bytes)));
    }
    void deallocate(T* p, std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kLargeTableBytes) {
            std::allocator<T>().deallocate(p, n);
            return;
        }
        ::munmap(p, mappedSize(bytes));
    }

    friend bool operator==(const LargeTableAllocator&, const LargeTableAllocator&) { return true; }

private:
    static std::size_t mappedSize(std::size_t bytes) {
        constexpr std::size_t kPage = 4096;
        return (bytes + kPage - 1) / kPage * kPage;
    }
};

}  // namespace vurn
