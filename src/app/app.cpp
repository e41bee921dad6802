#include "app/app.hpp"

#include "app/main_window.hpp"

namespace dxfclean::app {

MainWindow* open_start_window(const std::vector<std::string>& names) {
    auto* window = new MainWindow();
    if (!names.empty()) window->CallAfter([window, names] { window->ProcessFiles(names); });
    return window;
}

bool App::OnInit() {
    // Every argument is a file or folder name, so the toolkit's own option parsing is skipped.
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) names.push_back(argv[i].utf8_string());
    open_start_window(names);
    return true;
}

}  // namespace dxfclean::app
