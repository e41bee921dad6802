#pragma once
// How much the batch tool says. Without --verbose it prints only its own result lines and, for a
// file that fails, one line "FILE: reason"; the import's console lines, the run's error lines and
// the failure traces the desktop program prints go to standard error only with --verbose.

#include <exception>

#include "common/ordered_capture.hpp"

namespace dxfclean::cli {

void set_verbose(bool on);
bool verbose();

// Shows the console output kept in `log` (import, cleanup) on standard error, with --verbose only.
void show_work_log(const console::OrderedCapture& log);

// The trace of a failure, with --verbose only.
void show_trace(const std::exception& e);

}  // namespace dxfclean::cli
