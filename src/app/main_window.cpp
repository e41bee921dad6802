#include "app/main_window.hpp"

#include <wx/panel.h>
#include <wx/stattext.h>

#include "app/icon_file.hpp"
#include "app/intake.hpp"
#include "app/wrapped_label.hpp"

namespace dxfclean::app {
namespace {

const wxPoint hint_position(30, 80);

wxString hint_text() {
    return wxString::FromUTF8("ファイルまたはフォルダをここにドロップしてください");
}

// The icon is optional: without one the window opens all the same.
void load_icon(wxFrame& frame) {
    const wxIcon icon = load_first_icon(icon_candidates(executable_path()));
    if (icon.IsOk()) frame.SetIcon(icon);
}

}  // namespace

std::vector<std::string> to_utf8(const wxArrayString& names) {
    std::vector<std::string> result;
    result.reserve(names.size());
    for (const wxString& name : names) result.push_back(name.utf8_string());
    return result;
}

bool DropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames) {
    window_->ProcessFiles(to_utf8(filenames));
    return true;
}

MainWindow::MainWindow()
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("TELVO DXFファイルの変換"), wxDefaultPosition,
              wxSize(300, 200)) {
    panel_ = new wxPanel(this);
    label_ = new wxStaticText(panel_, wxID_ANY, hint_text(), hint_position);
    // On one line the hint runs past the window's right edge; broken into lines, it keeps its
    // left margin on the right as well.
    show_wrapped(*label_, hint_text(), GetClientSize().x - 2 * hint_position.x);
    panel_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        show_wrapped(*label_, hint_text(), event.GetSize().x - 2 * hint_position.x);
        event.Skip();
    });
    load_icon(*this);
    drag_target_ = new DropTarget(this);
    panel_->SetDropTarget(drag_target_);
    Show();
}

void MainWindow::ProcessFiles(const std::vector<std::string>& filenames) {
    open_drawings(filenames);
}

}  // namespace dxfclean::app
