#pragma once
// The preview window of one drop: one notebook tab per DXF file and a row of buttons that act on
// the selected tab's canvas (optimisation, open-path deletion, saving). Ctrl+Z and Ctrl+Y undo and
// redo that canvas's edits; F3 and Shift+F3 move its view to the next and previous problem left.
// The status bar tells what the selected tab holds, what the last run did and where a jump went.

#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/windowid.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cleanup/optimize.hpp"
#include "dxf/import/import.hpp"
#include "model/geometry.hpp"

class wxBookCtrlEvent;
class wxButton;
class wxCheckBox;
class wxNotebook;
class wxPanel;

namespace dxfclean::frame {

class CleanJob;
class DrawingPanel;
class ProgressWindow;
class TabPage;

class DrawingFrame : public wxFrame {
public:
    using FileEntry = std::pair<std::string, PathList>;

    // One tab per entry of `file_list`, in order; with an empty list a single tab made from
    // `title` (as its file path) and `path`. Shows itself.
    DrawingFrame(const std::string& title, PathList path, std::vector<FileEntry> file_list = {});
    // A run still under way is stopped and waited for: nothing of it outlives the window.
    ~DrawingFrame() override;

    wxPanel* container() const { return container_; }
    wxNotebook* notebook() const { return notebook_; }
    wxButton* clean_btn() const { return clean_btn_; }
    wxButton* closed_only_btn() const { return closed_only_btn_; }
    wxButton* save_btn() const { return save_btn_; }
    wxButton* settings_btn() const { return settings_btn_; }
    // "切断順を表示" (also the key T): the cut order drawn over every tab's drawing.
    wxCheckBox* order_box() const { return order_box_; }

    void add_tab(const std::string& filepath, PathList path);
    // Marks the tab at `page` as made from a file that could not be read, for `message`.
    void set_load_error(std::size_t page, std::string message);
    // The length unit of a tab's file, so that saving keeps it.
    void set_insunits(std::size_t page, std::int64_t insunits);
    // The entity types import left out of a tab's file, for the status bar.
    void set_ignored(std::size_t page, const dxf::IgnoredCounts& ignored);
    // The layers and colours of a tab's drawing (a layer list for more than one layer), and the
    // entities import left out of its file as hidden, for the status bar.
    void set_styles(std::size_t page, DrawingStyles styles);
    void set_hidden(std::size_t page, const dxf::LayerCounts& hidden);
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
    // "設定…": the tolerance, the gap, arcs and arc fitting on saving, for every tab
    // (user_settings.hpp).
    void OnSettings(wxCommandEvent& event);
    void OnOrderView(wxCommandEvent& event);
    void OnToggleOrderView(wxCommandEvent& event);
    void OnNextProblem(wxCommandEvent& event);
    void OnPreviousProblem(wxCommandEvent& event);

    void save_dxf();
    // Writes the drawing of `target` (the selected tab's canvas when null) to `filepath`; writes
    // nothing without a canvas. Failures reach the caller.
    void export2dxf(const std::string& filepath, DrawingPanel* target = nullptr);

    // Lets a test watch the optimisation's pass steps as they start and finish, slow them down or
    // make one fail. It is called on the run's thread. Empty in normal use.
    void set_clean_step_hook(cleanup::StepHook hook) { clean_step_hook_ = std::move(hook); }

    // An optimisation run is under way: the buttons and the edits of every tab are locked.
    bool clean_running() const { return clean_job_ != nullptr; }
    // The progress window of the run, once the run has lasted long enough to show it.
    ProgressWindow* clean_progress() const { return clean_progress_.get(); }
    // Stops the run under way (as its "キャンセル" button does); the window is left as it was.
    void cancel_clean();

private:
    void make_buttons();
    // Every tab's canvas shows the cut order as the check box says.
    void apply_order_view();
    void bind_accelerators();
    // The selected tab's status: the reason its file could not be read or its counts, and the
    // problem its view is marking.
    void show_status();
    void show_problem_text(const std::string& text);
    void show_clean_summary(DrawingPanel* target, const cleanup::CleanReport& report,
                            std::size_t paths_before);
    void jump_to_problem(int direction);
    void OnCanvasStatus(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    // The optimisation run on its thread (drawing_frame_cleanup.cpp).
    void lock_for_run(bool locked);
    void OnCleanProgressTimer(wxTimerEvent& event);
    void clean_ended();
    void finish_clean_run();
    void apply_clean_outcome();

    wxPanel* container_ = nullptr;
    wxNotebook* notebook_ = nullptr;
    wxButton* clean_btn_ = nullptr;
    wxButton* closed_only_btn_ = nullptr;
    wxButton* save_btn_ = nullptr;
    wxButton* settings_btn_ = nullptr;
    wxCheckBox* order_box_ = nullptr;
    wxWindowIDRef undo_id_;
    wxWindowIDRef redo_id_;
    wxWindowIDRef next_problem_id_;
    wxWindowIDRef previous_problem_id_;
    wxWindowIDRef order_view_id_;
    cleanup::StepHook clean_step_hook_;

    std::unique_ptr<CleanJob> clean_job_;
    DrawingPanel* clean_target_ = nullptr;
    std::size_t clean_paths_before_ = 0;
    PathList clean_kept_;  // the paths of hidden layers, left out of the run and kept after it
    std::chrono::steady_clock::time_point clean_started_;
    wxTimer clean_timer_;
    wxWeakRef<ProgressWindow> clean_progress_;  // gone with its window, whoever destroys it
};

}  // namespace dxfclean::frame
