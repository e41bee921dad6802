#pragma once
// Settles, while files are worked on in parallel, which of several files whose outputs share a
// name writes them: the first in collection order whose import succeeds. A file whose import
// fails claims nothing, so a later rival may take the names instead.

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "cli/optimize_plan.hpp"

namespace dxfclean::cli {

class OutputClaims {
  public:
    explicit OutputClaims(const std::vector<PlannedFile>& files);

    // Waits until every rival of file `index` has settled. Returns the problem to report when
    // one of them took the names, "" when the file may go on. Rivals come earlier in the order
    // in which files are started, so they are already being worked on and settle in time.
    std::string wait_for_rivals(std::size_t index);

    // Records whether file `index` took its output names; every file must settle exactly once.
    void settle(std::size_t index, bool took_names);

  private:
    enum class State { working, took_names, released };
    const std::vector<PlannedFile>& files_;
    std::vector<State> states_;
    std::mutex mutex_;
    std::condition_variable settled_;
};

// Settles its file as "took nothing" when it goes out of scope before settle() was called, so
// that an early failure never keeps a rival waiting.
class ClaimGuard {
  public:
    ClaimGuard(OutputClaims& claims, std::size_t index) : claims_(claims), index_(index) {}
    ~ClaimGuard() {
        if (!settled_) claims_.settle(index_, false);
    }
    ClaimGuard(const ClaimGuard&) = delete;
    ClaimGuard& operator=(const ClaimGuard&) = delete;
    void take() {
        claims_.settle(index_, true);
        settled_ = true;
    }

  private:
    OutputClaims& claims_;
    std::size_t index_;
    bool settled_ = false;
};

}  // namespace dxfclean::cli
