#include "common/freed_memory.hpp"

#include <climits>
#include <cstdlib>  // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace dxfclean::memory {

void keep_freed_memory() {
#if defined(__GLIBC__)
    // By default the C library maps each block above 32 MB on its own and unmaps it when freed,
    // so the next step faults all of its pages in again one by one: on a large drawing that
    // costs a virtual machine more than the step's own work, and grows faster than the drawing,
    // since below 32 MB freed blocks are reused. Served from the heap and never trimmed, freed
    // memory is reused by the next table; a batch process ends after its run and gives it all
    // back then, a program that stays open calls give_back_freed_memory.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
}

void share_one_heap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

void give_back_freed_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace dxfclean::memory
