#include "cli/commands.hpp"
#include "cli/freed_memory.hpp"

int main(int argc, char** argv) {
    dxfclean::cli::keep_freed_memory();
    return dxfclean::cli::run_cli(argc, argv);
}
