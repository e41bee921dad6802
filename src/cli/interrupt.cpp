#include "cli/interrupt.hpp"

#include <unistd.h>

#include <atomic>
#include <csignal>

#include "cli/usage.hpp"

namespace dxfclean::cli {
namespace {

// Lock-free atomics only: they are touched from the signal handler.
std::atomic<bool> stop_asked{false};
std::atomic<bool> exit_asked{false};
std::atomic<int> writes_in_progress{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void say(const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0') ++n;
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, n);
}

extern "C" void on_signal(int) {
    if (!stop_asked.exchange(true)) {
        say("\ninterrupted: finishing the files in progress (press Ctrl+C again to stop at once)\n");
        return;
    }
    exit_asked.store(true);
    if (writes_in_progress.load() == 0) ::_exit(exit_interrupted);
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

WriteScope::WriteScope() {
    writes_in_progress.fetch_add(1);
    allowed_ = !exit_asked.load();
}

WriteScope::~WriteScope() {
    if (writes_in_progress.fetch_sub(1) == 1 && exit_asked.load()) ::_exit(exit_interrupted);
}

}  // namespace dxfclean::cli
