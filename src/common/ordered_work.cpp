/*
 * Runs numbered parts on several threads that share one counter. Each worker, the calling thread
 * included, takes the next number under a lock, runs the part outside it and comes back until the
 * parts run out or go_on() refuses. A part that throws does not stop the others; the exception is
 * kept until the helpers have joined.
 */
#include "common/ordered_work.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace dxfclean {

unsigned available_cores() {
#if defined(__linux__)
    // Only the cores the process may use: `taskset -c 0` makes a run single-threaded.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

std::size_t run_parts_in_order(std::size_t parts, unsigned workers,
                               const std::function<void(std::size_t)>& work,
                               const std::function<bool()>& go_on) {
    std::atomic<std::size_t> next{0};
    std::mutex handing;  // go_on and the handing out of a part happen together
    std::mutex failing;
    std::size_t failed_part = parts;
    std::exception_ptr failure;
    auto worker = [&] {
        for (;;) {
            std::size_t k;
            {
                const std::lock_guard lock(handing);
                k = next.load();
                if (k >= parts || !go_on()) return;
                next.store(k + 1);
            }
            try {
                work(k);
            } catch (...) {
                const std::lock_guard lock(failing);
                // The lowest part wins, whichever fails first: if part 5 throws before part 2,
                // part 2's exception replaces it.
                if (k < failed_part) {
                    failed_part = k;
                    failure = std::current_exception();
                }
            }
        }
    };
    const unsigned threads =
        static_cast<unsigned>(std::min<std::size_t>(std::max(1u, workers), parts));
    {
        // The jthreads join at the end of this block, so failure and next are read below only when
        // no worker is running.
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(worker);
        worker();
    }
    if (failure) std::rethrow_exception(failure);
    return next.load();
}

}  // namespace dxfclean
