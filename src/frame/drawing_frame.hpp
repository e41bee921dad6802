#pragma once
// The preview window of one drop: one notebook tab per DXF file and a row of buttons that act on
// the selected tab's canvas (optimisation, open-path deletion, saving). Ctrl+Z and Ctrl+Y undo and
// redo that canvas's edits.

#include <wx/frame.h>
#include <wx/windowid.h>

#include <string>
#include <utility>
#include <vector>

#include "cleanup/optimize.hpp"
#include "model/geometry.hpp"

class wxBookCtrlEvent;
class wxButton;
class wxNotebook;
class wxPanel;

namespace dxfclean::frame {

class DrawingPanel;
class TabPage;

class DrawingFrame : public wxFrame {
public:
    using FileEntry = std::pair<std::string, PathList>;

    // One tab per entry of `file_list`, in order; with an empty list a single tab made from
    // `title` (as its file path) and `path`. Shows itself.
    DrawingFrame(const std::string& title, PathList path, std::vector<FileEntry> file_list = {});

    wxPanel* container() const { return container_; }
    wxNotebook* notebook() const { return notebook_; }
    wxButton* clean_btn() const { return clean_btn_; }
    wxButton* closed_only_btn() const { return closed_only_btn_; }
    wxButton* save_btn() const { return save_btn_; }

    void add_tab(const std::string& filepath, PathList path);
    void init_tab();

    // The selected tab, its canvas and its source path; nothing (empty) without a selection.
    TabPage* cur_page() const;
    DrawingPanel* canvas() const;
    std::string dxf_filepath() const;

    void UpdateScrollbars();

    void OnTabChanged(wxBookCtrlEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnClean(wxCommandEvent& event);
    void OnClosedOnly(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);

    void save_dxf();
    // Writes the drawing of `target` (the selected tab's canvas when null) to `filepath`; writes
    // nothing without a canvas. Failures reach the caller.
    void export2dxf(const std::string& filepath, DrawingPanel* target = nullptr);

    // Lets a test watch the optimisation's pass steps as they start and finish, or make one fail.
    // Empty in normal use.
    void set_clean_step_hook(cleanup::StepHook hook) { clean_step_hook_ = std::move(hook); }

private:
    void make_buttons();
    void bind_accelerators();

    wxPanel* container_ = nullptr;
    wxNotebook* notebook_ = nullptr;
    wxButton* clean_btn_ = nullptr;
    wxButton* closed_only_btn_ = nullptr;
    wxButton* save_btn_ = nullptr;
    wxWindowIDRef undo_id_;
    wxWindowIDRef redo_id_;
    cleanup::StepHook clean_step_hook_;
};

}  // namespace dxfclean::frame
