/*
 * Hands out and takes back blocks of memory by one of two routes, chosen by size alone: where
 * Linux offers MADV_HUGEPAGE, blocks of 2 MB or more are mapped, and the rest come from malloc.
 * release_big repeats the size test to choose between munmap and free, so it must be given the
 * byte count that was asked for. A failed allocation throws std::bad_alloc.
 */
#include "dxf/read/big_allocator.hpp"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace dxfclean::dxf {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void* allocate_big(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage) {
        // Huge pages need 2 MB alignment: map one huge page more and cut off head and tail.
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* raw = ::mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        auto* start = static_cast<char*>(raw);
        const auto address = reinterpret_cast<std::uintptr_t>(start);
        // The outer modulo turns a full page into 0 when the address is already aligned. For an
        // address 0x1000 past a 2 MB boundary, the head is 0x1FF000 bytes and the tail 0x1000.
        auto* aligned = start + (kHugePage - address % kHugePage) % kHugePage;
        if (aligned > start) ::munmap(start, static_cast<std::size_t>(aligned - start));
        const std::size_t tail =
            static_cast<std::size_t>(start + rounded + kHugePage - (aligned + rounded));
        if (tail > 0) ::munmap(aligned + rounded, tail);
        ::madvise(aligned, rounded, MADV_HUGEPAGE);  // advice only: the memory works without it
        return aligned;
    }
#endif
    // malloc(0) may return null, which would look like a failure here.
    if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) return p;
    throw std::bad_alloc();
}

void release_big(void* p, std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage) {
        ::munmap(p, (bytes + kHugePage - 1) / kHugePage * kHugePage);
        return;
    }
#endif
    std::free(p);
}

}  // namespace dxfclean::dxf
