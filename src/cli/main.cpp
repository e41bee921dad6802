/*
 * Calls keep_freed_memory before run_cli, whose result becomes the exit status.
 */
#include "cli/commands.hpp"
#include "common/freed_memory.hpp"

int main(int argc, char** argv) {
    dxfclean::memory::keep_freed_memory();
    return dxfclean::cli::run_cli(argc, argv);
}
