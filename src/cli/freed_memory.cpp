#include "cli/freed_memory.hpp"

#include <climits>
#include <cstdlib>  // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace dxfclean::cli {

void keep_freed_memory() {
#if defined(__GLIBC__)
    // Every cleanup step builds tables of tens of megabytes and frees them when it ends. By
    // default the C library maps each block above 32 MB on its own and unmaps it when freed, so
    // the next step faults all of its pages in again one by one: on a large drawing that costs a
    // virtual machine more than the step's own work, and grows faster than the drawing, since
    // below 32 MB freed blocks are reused. Served from the heap and never trimmed, freed memory
    // is reused by the next table; a batch process ends after its run and gives it all back then.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
}

}  // namespace dxfclean::cli
