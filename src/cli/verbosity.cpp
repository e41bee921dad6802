#include "cli/verbosity.hpp"

#include <atomic>

#include "common/console.hpp"

namespace dxfclean::cli {
namespace {

std::atomic<bool> verbose_on{false};  // set while parsing, read by the workers

}  // namespace

void set_verbose(bool on) { verbose_on.store(on); }

bool verbose() { return verbose_on.load(); }

void show_work_log(const console::OrderedCapture& log) {
    if (verbose()) log.replay(true);
}

void show_trace(const std::exception& e) {
    if (verbose()) console::trace_exception(e);
}

}  // namespace dxfclean::cli
