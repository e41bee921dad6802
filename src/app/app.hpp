#pragma once
// The application object: the start window, plus the names given on the command line, which are
// taken in exactly as if they had been dropped on it.

#include <wx/app.h>

#include <string>
#include <vector>

namespace dxfclean::app {

class MainWindow;

class App : public wxApp {
public:
    // The command line as the process received it, before the toolkit decodes it: file names are
    // bytes, and decoding them under a non-UTF-8 locale would garble non-ASCII names.
    static void keep_command_line(int argc, char** argv);

    bool OnInit() override;

private:
    std::vector<std::string> file_names() const;
};

// Opens the start window and queues the intake of `names` (if any) on the event loop, where a drop
// would arrive.
MainWindow* open_start_window(const std::vector<std::string>& names);

}  // namespace dxfclean::app
