// The two buttons that edit the whole drawing of the selected tab. The optimisation runs on a
// thread of its own (clean_job.hpp) on a copy of the drawing; the window stays live meanwhile,
// with its buttons and edits locked, and takes the outcome when the run has ended.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/notebook.h>

#include <string>

#include "cleanup/optimize.hpp"
#include "common/freed_memory.hpp"
#include "frame/clean_job.hpp"
#include "frame/drawing_frame.hpp"
#include "frame/drawing_panel.hpp"
#include "frame/layer_list.hpp"
#include "frame/progress_window.hpp"
#include "frame/tab_page.hpp"
#include "frame/user_settings.hpp"
#include "frame/view_transform.hpp"
#include "model/layer_paths.hpp"

namespace dxfclean::frame {
namespace {

// A run shorter than this ends without a progress window flashing up.
constexpr std::chrono::milliseconds progress_delay(500);
constexpr int progress_poll_ms = 100;

bool holds_canvas(wxNotebook* notebook, const DrawingPanel* canvas) {
    for (std::size_t i = 0; i < notebook->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<TabPage*>(notebook->GetPage(i));
            page && page->canvas() == canvas)
            return true;
    return false;
}

}  // namespace

DrawingFrame::~DrawingFrame() {
    // Normally gone already (OnClose); this covers a window destroyed without closing.
    clean_job_.reset();
}

void DrawingFrame::OnClean(wxCommandEvent&) {
    // The canvas taken here stays the target even if the user changes the tab meanwhile.
    DrawingPanel* target = canvas();
    if (!target || clean_job_) return;

    clean_btn_->SetLabel(wxString::FromUTF8("処理中..."));
    lock_for_run(true);
    clean_target_ = target;
    // The paths of hidden layers stay out of the run, as they are; they follow its result.
    clean_kept_.clear();
    PathList run = target->hides_layers() ? select_layers(target->path(), target->styles(),
                                                          target->shown_layers(), &clean_kept_)
                                          : target->path();
    clean_paths_before_ = run.size();
    clean_started_ = std::chrono::steady_clock::now();
    const UserSettings settings = load_user_settings();
    // The run's end is handed to the window's thread; a window destroyed before that takes its
    // pending calls with it, and its destructor has waited for the run.
    clean_job_ = std::make_unique<CleanJob>(
        std::move(run), target->view().extents(), clean_step_hook_,
        [this] { CallAfter(&DrawingFrame::clean_ended); }, settings.clean(),
        settings.by_layer ? &target->styles() : nullptr);
    clean_timer_.Start(progress_poll_ms);
}

void DrawingFrame::lock_for_run(bool locked) {
    for (wxButton* button : {clean_btn_, closed_only_btn_, save_btn_, settings_btn_})
        button->Enable(!locked);
    for (std::size_t i = 0; i < notebook_->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<TabPage*>(notebook_->GetPage(i))) {
            page->canvas()->set_edits_locked(locked);
            // The run's result stands for the layers shown when it started.
            if (page->layer_list()) page->layer_list()->Enable(!locked);
        }
}

void DrawingFrame::OnCleanProgressTimer(wxTimerEvent&) {
    if (!clean_job_) return;
    if (!clean_progress_) {
        if (std::chrono::steady_clock::now() - clean_started_ < progress_delay) return;
        clean_progress_ =
            new ProgressWindow(this, wxString::FromUTF8("最適化"), [this] { cancel_clean(); });
        clean_progress_->Show();
    }
    const std::size_t step = clean_job_->current_step();
    const std::size_t steps = clean_job_->steps();
    clean_progress_->show_progress("手順 " + std::to_string(step + 1) + " / " +
                                       std::to_string(steps) + ": " +
                                       std::string(clean_job_->step_text(step)),
                                   step, steps);
}

void DrawingFrame::cancel_clean() {
    if (clean_job_) clean_job_->cancel();
}

void DrawingFrame::clean_ended() {
    // Only the run under way, once it has really ended (a stopped and replaced run may still
    // have its call queued).
    if (!clean_job_ || !clean_job_->ended()) return;
    apply_clean_outcome();
}

void DrawingFrame::finish_clean_run() {
    clean_timer_.Stop();
    if (clean_progress_) {
        clean_progress_->Destroy();
        clean_progress_.Release();
    }
    clean_job_.reset();
    // The run's tables are freed now; the memory they held goes back to the system.
    memory::give_back_freed_memory();
    clean_target_ = nullptr;
    lock_for_run(false);
    clean_btn_->SetLabel(wxString::FromUTF8("最適化"));
}

void DrawingFrame::apply_clean_outcome() {
    CleanOutcome outcome = clean_job_->take_outcome();
    DrawingPanel* target = clean_target_;
    PathList kept = std::move(clean_kept_);
    clean_kept_.clear();
    finish_clean_run();

    // A stopped run leaves everything as it was before the click; so does one whose tab is gone.
    const bool target_alive = holds_canvas(notebook_, target);
    if (!outcome.cancelled && target_alive) {
        target->push_undo();
        outcome.console.replay();
        outcome.report.overlaps = outcome.overlaps.size();
        for (Path& path : kept) outcome.paths.push_back(std::move(path));
        target->set_cleaned(std::move(outcome.paths), std::move(outcome.overlaps));
        target->Refresh();
        show_clean_summary(target, outcome.report, clean_paths_before_);
    }
    // Disabling the button that held the focus left the window without a focused widget, and
    // the accelerators (Ctrl+Z, Ctrl+Y) only reach a window that has one.
    if (target_alive && target->IsShownOnScreen()) {
        target->SetFocus();
    } else {
        clean_btn_->SetFocus();
    }
}

void DrawingFrame::OnClose(wxCloseEvent& event) {
    // Closing stops the run first; its copy of the drawing goes with it.
    if (clean_job_) {
        clean_job_->cancel();
        finish_clean_run();
    }
    event.Skip();
}

void DrawingFrame::OnClosedOnly(wxCommandEvent&) {
    DrawingPanel* target = canvas();
    if (!target || clean_job_) return;

    try {
        target->push_undo();
    } catch (...) {
    }
    if (target->hides_layers()) {
        // Only the open paths shown go; hidden layers keep theirs.
        PathList kept;
        for (const Path& path : target->path())
            if (path.closed || target->path_hidden(path)) kept.push_back(path);
        target->set_path(std::move(kept));
    } else {
        target->set_path(cleanup::closed_only(target->path()));
    }
    try {
        target->re_calc();
    } catch (...) {
    }
    try {
        target->check_overlap();
    } catch (...) {
    }
    try {
        UpdateScrollbars();
    } catch (...) {
    }
    target->Refresh();
    show_status();
}

}  // namespace dxfclean::frame
