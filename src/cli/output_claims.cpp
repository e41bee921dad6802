/*
 * Lets workers on different files agree on shared output names through one state per file, guarded
 * by one mutex. A file waits for its earlier rivals, then settles once and wakes whoever waits for
 * it.
 */
#include "cli/output_claims.hpp"

namespace dxfclean::cli {

OutputClaims::OutputClaims(const std::vector<PlannedFile>& files)
    : files_(files), states_(files.size(), State::working) {}

std::string OutputClaims::wait_for_rivals(std::size_t index) {
    const std::vector<std::size_t>& rivals = files_[index].rivals;
    std::unique_lock lock(mutex_);
    for (std::size_t rival : rivals) {
        // The state is checked before sleeping, so a rival that settled earlier causes no wait.
        settled_.wait(lock, [&] { return states_[rival] != State::working; });
        if (states_[rival] == State::took_names) return taken_problem(files_[index], files_[rival]);
    }
    return {};
}

void OutputClaims::settle(std::size_t index, bool took_names) {
    {
        std::lock_guard lock(mutex_);
        states_[index] = took_names ? State::took_names : State::released;
    }
    settled_.notify_all();
}

}  // namespace dxfclean::cli
