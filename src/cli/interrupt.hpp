#pragma once
// Stopping on Ctrl+C (SIGINT) or SIGTERM. The first signal cancels the work in progress: no new
// file starts, and the files in progress stop at their next cancel point, leaving nothing written.
// A second signal ends the process at once, but never while a file is being written: then it ends
// right after that write.

#include <atomic>

namespace dxfclean::cli {

void install_interrupt_handlers();

// True once a stop was asked for.
bool interrupted();

// The flag the signal sets, for the cleanup's cancel points (cleanup::CancelScope).
const std::atomic<bool>& stop_request();

// The exit status of a stopped run: 128 + the signal, 130 for SIGINT and 143 for SIGTERM.
int interrupted_status();

// Marks a file write in progress for its lifetime. allowed() is false once a stop was asked for:
// then the write must not start (and after a second signal the process ends when the scope
// closes).
class WriteScope {
public:
    WriteScope();
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    bool allowed() const { return allowed_; }

private:
    bool allowed_ = true;
};

}  // namespace dxfclean::cli
