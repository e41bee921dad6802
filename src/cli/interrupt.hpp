#pragma once
// Stopping on Ctrl+C (SIGINT) or SIGTERM. The first signal only asks the work to stop: no new
// file starts and the files in progress are finished. A second signal ends the process at once,
// but never while a file is being written: then it ends right after that write.

namespace dxfclean::cli {

void install_interrupt_handlers();

// True once a stop was asked for.
bool interrupted();

// Marks a file write in progress for its lifetime. allowed() is false when a second signal has
// already come: then the write must not start (the process ends when the scope closes).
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
