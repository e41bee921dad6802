// Start-up of the desktop program: the start window and the event loop, until the last window
// has closed.
#include <string>
#include <string_view>

#include "app/app.hpp"
#include "build_info.hpp"
#include "common/console.hpp"
#include "common/freed_memory.hpp"

wxIMPLEMENT_APP_NO_MAIN(dxfclean::app::App);

int main(int argc, char** argv) {
    // Answered before the toolkit starts, so that it works without a display.
    if (argc >= 2 && std::string_view(argv[1]) == "--version") {
        dxfclean::console::line("dxfclean " + std::string(dxfclean::build_info::version));
        return 0;
    }
    // The optimisation run works on a thread of its own; its tables then come from, and go
    // back to, the heap that keeps freed memory, and the window returns it after each run.
    dxfclean::memory::keep_freed_memory();
    dxfclean::memory::share_one_heap();
    dxfclean::app::App::keep_command_line(argc, argv);
    return wxEntry(argc, argv);
}
