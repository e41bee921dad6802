// Start-up of the desktop program: the start window and the event loop, until the last window
// has closed.
#include "app/app.hpp"

wxIMPLEMENT_APP(dxfclean::app::App);
