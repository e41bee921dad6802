#pragma once
// The commands of dxfclean-cli. Each takes the arguments after its name and returns the exit
// status; a wrong command line throws UsageError.

#include <string>
#include <vector>

namespace dxfclean::cli {

int info_command(const std::vector<std::string>& args);
int run_command(const std::vector<std::string>& args);
int optimize_command(const std::vector<std::string>& args);

// The whole tool: dispatch, --help, usage errors (exit 2).
int run_cli(int argc, char** argv);

}  // namespace dxfclean::cli
