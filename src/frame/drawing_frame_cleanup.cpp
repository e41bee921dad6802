// The two buttons that edit the whole drawing of the selected tab.
#include <wx/app.h>
#include <wx/button.h>

#include "cleanup/optimize.hpp"
#include "frame/drawing_frame.hpp"
#include "frame/drawing_panel.hpp"

namespace dxfclean::frame {

void DrawingFrame::OnClean(wxCommandEvent&) {
    // The canvas taken here stays the target even if the events processed below change the tab.
    DrawingPanel* target = canvas();
    if (!target) return;

    clean_btn_->Disable();
    clean_btn_->SetLabel(wxString::FromUTF8("処理中..."));
    // Once, so that the new label is painted before the passes block the loop. "Only if needed"
    // keeps a click queued in another preview window from nesting a second yield.
    wxTheApp->Yield(true);

    try {
        target->push_undo();
    } catch (...) {
    }
    const std::size_t paths_before = target->path().size();
    // Reports its own failure ("OnClean エラー: ...") and keeps what the steps did until then.
    cleanup::CleanReport report;
    cleanup::run_clean_steps(target->mutable_path(), report, clean_step_hook_);
    target->drawing_replaced();
    try {
        target->check_overlap();
    } catch (...) {
    }
    report.overlaps = target->overlaps().size();
    target->Refresh();
    show_clean_summary(target, report, paths_before);

    clean_btn_->SetLabel(wxString::FromUTF8("最適化"));
    clean_btn_->Enable();
    // Disabling the button that held the focus left the window without a focused widget, and
    // the accelerators (Ctrl+Z, Ctrl+Y) only reach a window that has one.
    if (target->IsShownOnScreen()) {
        target->SetFocus();
    } else {
        clean_btn_->SetFocus();
    }
}

void DrawingFrame::OnClosedOnly(wxCommandEvent&) {
    DrawingPanel* target = canvas();
    if (!target) return;

    try {
        target->push_undo();
    } catch (...) {
    }
    target->set_path(cleanup::closed_only(target->path()));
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
