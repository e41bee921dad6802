#pragma once
// Help texts of dxfclean-cli and the error for a wrong command line.

#include <stdexcept>
#include <string>
#include <string_view>

namespace dxfclean::cli {

// Exit statuses.
inline constexpr int exit_ok = 0;
inline constexpr int exit_failed = 1;       // some file could not be read, cleaned or written
inline constexpr int exit_usage = 2;        // wrong command line
inline constexpr int exit_not_closed = 3;  // optimize --require-closed: open paths or overlaps left
inline constexpr int exit_interrupted = 130;  // stopped by SIGINT (143 for SIGTERM)

// A wrong command line; main prints the message and a hint to --help and exits with exit_usage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string_view main_help();
std::string_view info_help();
std::string_view run_help();
std::string_view optimize_help();

// Prints a help text on standard output.
void print_help(std::string_view text);

}  // namespace dxfclean::cli
