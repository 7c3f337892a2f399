#pragma once
// LargeTableAllocator: memory for a large table that lives for one long task (the whole-file
// check's entry for every block, VURNlens's listing of every block), taken from the system in
// huge pages where it gives them.
//
// Fresh memory comes to a process page by page, each 4 KiB page at its first touch, and each
// touch is a trap into the system: a table of 100,000 blocks (4.8 MB) takes some 1,200 of them,
// which on a virtual machine cost more than reading the whole file. Asked for in huge pages
// (MADV_HUGEPAGE), the same table takes a few of 2 MiB each. A huge page covers only a whole,
// aligned 2 MiB of a mapping, so a table is mapped on such a boundary. The mapping is its own and
// given back to the system when the table is freed, as a large block from the heap is; a system
// that gives no huge pages, or makes nothing present ahead, ignores the hints, and the pages
// fault in as before.
//
// Two kinds of table, told by TablePages:
//   presentAtOnce  a table written whole as soon as it is made (the check's block table): every
//                  whole 2 MiB of it is a huge page, the rest of the last comes in small pages,
//                  and all are made present in one call (MADV_POPULATE_WRITE) instead of a trap
//                  each; the memory held is the table's size in whole 4 KiB pages.
//   atFirstTouch   a buffer that grows as it is written and is reserved ahead of what it holds
//                  (the listing's lines): mapped in whole huge pages, each taken at its first
//                  write, so room reserved and never written costs nothing.
//
// Small requests (below kLargeTableBytes) come from the ordinary heap, where they are cheap.
//
//   std::vector<BlockEntry, LargeTableAllocator<BlockEntry>> blocks;
//   blocks.reserve(last + 1);
//   std::basic_string<char, std::char_traits<char>, LargeTableAllocator<char, TablePages::atFirstTouch>> bytes;
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace vurn {

// From this size a table is mapped on its own (the smallest huge page is 2 MiB).
inline constexpr std::size_t kLargeTableBytes = std::size_t{1} << 21;

enum class TablePages { presentAtOnce, atFirstTouch };

// `size` bytes (whole 4 KiB pages) mapped on their own from a huge page's boundary. The mapping
// is taken a huge page larger and the parts before the boundary and after the table given back
// at once, so the memory held is `size`.
inline void* mapLargeTable(std::size_t size, TablePages pages) {
    constexpr std::size_t kHugePage = kLargeTableBytes;
    if (size > SIZE_MAX - kHugePage) throw std::bad_alloc();
    void* mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t table = (start + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t end = start + size + kHugePage;
    if (table > start) ::munmap(mapped, table - start);
    if (end > table + size) ::munmap(reinterpret_cast<void*>(table + size), end - (table + size));
    void* at = reinterpret_cast<void*>(table);
    // Hints both: refused where there are no huge pages, or where nothing is made present ahead.
    ::madvise(at, size, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    if (pages == TablePages::presentAtOnce) ::madvise(at, size, MADV_POPULATE_WRITE);
#endif
    return at;
}

template <class T, TablePages kPages = TablePages::presentAtOnce>
class LargeTableAllocator {
public:
    using value_type = T;
    template <class U>
    struct rebind {
        using other = LargeTableAllocator<U, kPages>;
    };

    LargeTableAllocator() = default;
    template <class U>
    explicit LargeTableAllocator(const LargeTableAllocator<U, kPages>&) {}

    T* allocate(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kLargeTableBytes) return std::allocator<T>().allocate(n);
        return static_cast<T*>(mapLargeTable(mappedSize(bytes), kPages));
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
    // A table present at once holds whole small pages; a buffer taken at first touch, whole huge
    // pages, so that its last stretch too can be one.
    static std::size_t mappedSize(std::size_t bytes) {
        constexpr std::size_t kPage = kPages == TablePages::presentAtOnce ? 4096 : kLargeTableBytes;
        if (bytes > SIZE_MAX - kPage) throw std::bad_alloc();
        return (bytes + kPage - 1) / kPage * kPage;
    }
};

}  // namespace vurn
