#pragma once
// The start window: a hint text and a drop area. Every drop that finds a DXF file opens another
// preview window; the start window stays open and keeps accepting drops.

#include <wx/dnd.h>
#include <wx/frame.h>

#include <string>
#include <vector>

class wxPanel;
class wxStaticText;

namespace dxfclean::app {

class MainWindow;

class DropTarget : public wxFileDropTarget {
public:
    explicit DropTarget(MainWindow* window) : window_(window) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;

private:
    MainWindow* window_;
};

class MainWindow : public wxFrame {
public:
    MainWindow();

    wxPanel* panel() const { return panel_; }
    wxStaticText* label() const { return label_; }
    DropTarget* drag_target() const { return drag_target_; }

    // Intake for one drop (or for the names given on the command line).
    void ProcessFiles(const std::vector<std::string>& filenames);

private:
    wxPanel* panel_ = nullptr;
    wxStaticText* label_ = nullptr;
    DropTarget* drag_target_ = nullptr;  // owned by the panel
};

// The names of a drop as UTF-8 strings, in the order given.
std::vector<std::string> to_utf8(const wxArrayString& names);

}  // namespace dxfclean::app
