/*
 * Records stop signals in atomics and decides when the process may end. The handler sets the flag
 * that interrupted() and stop_request() expose, and on a second signal exits at once unless a
 * WriteScope is open. In that case the last scope to close makes the exit.
 */
#include "cli/interrupt.hpp"

#include <unistd.h>

#include <csignal>

#include "cli/usage.hpp"

namespace dxfclean::cli {
namespace {

// Lock-free atomics only: they are touched from the signal handler.
std::atomic<bool> stop_asked{false};
std::atomic<bool> exit_asked{false};
std::atomic<int> first_signal{0};
std::atomic<int> writes_in_progress{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void say(const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0') ++n;
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, n);
}

extern "C" void on_signal(int signal) {
    if (!stop_asked.load()) {
        // Stored before the flag, so code that sees the stop also finds the signal for its exit
        // status.
        first_signal.store(signal);
        stop_asked.store(true);
        say("\ninterrupted: stopping the files in progress; nothing more is written\n");
        return;
    }
    exit_asked.store(true);
    if (writes_in_progress.load() == 0) ::_exit(interrupted_status());
    say("\ninterrupted: stopping once the file being written is complete\n");
}

}  // namespace

void install_interrupt_handlers() {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool interrupted() { return stop_asked.load(); }

const std::atomic<bool>& stop_request() { return stop_asked; }

int interrupted_status() {
    const int signal = first_signal.load();
    return signal == SIGTERM ? 128 + SIGTERM : exit_interrupted;
}

WriteScope::WriteScope() {
    // Counted before the flag is read: a second signal arriving in between then finds a write in
    // progress and leaves the exit to the destructor.
    writes_in_progress.fetch_add(1);
    allowed_ = !stop_asked.load();
}

WriteScope::~WriteScope() {
    // fetch_sub gives the count before the subtraction, so 1 means this was the last open scope.
    if (writes_in_progress.fetch_sub(1) == 1 && exit_asked.load()) ::_exit(interrupted_status());
}

}  // namespace dxfclean::cli
