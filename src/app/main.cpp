// Start-up of the desktop program: the start window and the event loop, until the last window
// has closed.
#include <string>
#include <string_view>

#include "app/app.hpp"
#include "build_info.hpp"
#include "common/console.hpp"

wxIMPLEMENT_APP_NO_MAIN(dxfclean::app::App);

int main(int argc, char** argv) {
    // Answered before the toolkit starts, so that it works without a display.
    if (argc >= 2 && std::string_view(argv[1]) == "--version") {
        dxfclean::console::line("dxfclean " + std::string(dxfclean::build_info::version));
        return 0;
    }
    dxfclean::app::App::keep_command_line(argc, argv);
    return wxEntry(argc, argv);
}
