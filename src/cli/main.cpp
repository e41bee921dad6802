#include "cli/commands.hpp"

int main(int argc, char** argv) { return dxfclean::cli::run_cli(argc, argv); }
