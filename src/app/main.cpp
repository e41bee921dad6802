// Start-up of the desktop program: the start window and the event loop, until the last window
// has closed.
#include "app/app.hpp"

wxIMPLEMENT_APP_NO_MAIN(dxfclean::app::App);

int main(int argc, char** argv) {
    dxfclean::app::App::keep_command_line(argc, argv);
    return wxEntry(argc, argv);
}
