#pragma once
// Spreading a search over the cores without letting the number of cores show in its result: the
// work comes in numbered parts, handed out in ascending order, and whatever the parts produce is
// put together in part order afterwards.

#include <cstddef>
#include <functional>

namespace dxfclean {

// The number of cores this process may run on (at least 1).
unsigned available_cores();

// Calls work(k) once for each part k handed out, on up to `workers` threads (the calling thread is
// one of them). Parts are handed out in ascending order; once go_on() returns false (asked before
// each part is handed out) no further part is, so the parts handed out are always 0 .. n - 1, and
// all of them finish. Returns n. When parts threw, rethrows the exception of the lowest one after
// every worker has finished.
std::size_t run_parts_in_order(std::size_t parts, unsigned workers,
                               const std::function<void(std::size_t)>& work,
                               const std::function<bool()>& go_on);

}  // namespace dxfclean
