#pragma once
// LargeTableAllocator: memory for a large table that lives for one long task (the whole-file
// check's entry for every block), taken from the system in huge pages where it gives them.
//
// Fresh memory comes to a process page by page, each 4 KiB page at its first touch, and each
// touch is a trap into the system: a table of 100,000 blocks (4.8 MB) takes some 1,200 of them,
// which on a virtual machine cost more than reading the whole file. Asked for in huge pages
// (MADV_HUGEPAGE), the same table takes a few traps of 2 MiB each. The table is mapped on its own
// and given back to the system when it is freed, as a large block from the heap is; a system
// that gives no huge pages ignores the hint, and the pages fault in as before. No page is made
// present before it is written: the memory held is what the table uses.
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
        void* at = ::mmap(nullptr, mappedSize(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) throw std::bad_alloc();
        ::madvise(at, mappedSize(bytes), MADV_HUGEPAGE);  // a hint: refused where there are no huge pages
        return static_cast<T*>(at);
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
