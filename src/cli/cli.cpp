/*
 * Runs the command named by the first argument and turns its outcome into the process's exit
 * status. Signal handlers are installed before any command starts, so a stop request is noticed
 * from the beginning. Exceptions end here: a UsageError gives exit_usage with a pointer to --help,
 * any other std::exception gives exit_failed.
 */
#include <exception>
#include <string>
#include <vector>

#include "build_info.hpp"
#include "cli/commands.hpp"
#include "cli/interrupt.hpp"
#include "cli/usage.hpp"
#include "cli/verbosity.hpp"
#include "common/console.hpp"

namespace dxfclean::cli {

int run_cli(int argc, char** argv) {
    install_interrupt_handlers();
    // Skips the program name and the command; min() keeps the range valid and empty when argc is
    // below 2.
    const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    const std::string command = argc >= 2 ? argv[1] : "";
    try {
        if (command == "-h" || command == "--help" || command == "help") {
            print_help(main_help());
            return exit_ok;
        }
        if (command == "--version") {
            console::line("dxfclean-cli " + std::string(build_info::version));
            return exit_ok;
        }
        if (command == "info") return info_command(args);
        if (command == "run") return run_command(args);
        if (command == "optimize") return optimize_command(args);
        throw UsageError(command.empty() ? "no command given" : "unknown command \"" + command + "\"");
    } catch (const UsageError& e) {
        console::trace(std::string("dxfclean-cli: ") + e.what() +
                       "\nRun \"dxfclean-cli --help\" for the usage.");
        return exit_usage;
    } catch (const std::exception& e) {
        console::trace(std::string("dxfclean-cli: ") + e.what());
        show_trace(e);
        return exit_failed;
    }
}

}  // namespace dxfclean::cli
