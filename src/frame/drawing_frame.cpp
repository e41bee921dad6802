/*
 * Builds the preview window and handles what concerns its tabs: adding them, passing on facts
 * about their files, following the selection, and undo and redo. Actions find their target through
 * cur_page and canvas, which give null without a selection, so callers test before use. Setters
 * take a page index instead and can reach a tab that is not selected. Construction order matters:
 * tabs first, then buttons and status bar, then the event bindings, and last the first status and
 * the queued init_tab.
 */
#include "frame/drawing_frame.hpp"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "frame/clean_job.hpp"
#include "frame/drawing_panel.hpp"
#include "frame/file_names.hpp"
#include "frame/status_text.hpp"
#include "frame/tab_page.hpp"

namespace dxfclean::frame {
namespace {

const wxString preview_title = wxString::FromUTF8("DXF プレビュー");

}  // namespace

DrawingFrame::DrawingFrame(const std::string& title, PathList path,
                           std::vector<FileEntry> file_list)
    : wxFrame(nullptr, wxID_ANY, preview_title, wxDefaultPosition, wxSize(800, 600)) {
    container_ = new wxPanel(this);
    notebook_ = new wxNotebook(container_, wxID_ANY);
    // These add_tab calls run before make_buttons, while order_box_ is still null; add_tab tests
    // for that.
    if (file_list.empty()) {
        add_tab(title, std::move(path));
    } else {
        // The bindings refer into the constructor's own copy of the list, so each drawing is moved
        // into its tab rather than copied again.
        for (auto& [filepath, drawing] : file_list) add_tab(filepath, std::move(drawing));
    }
    make_buttons();
    CreateStatusBar(2);

    clean_btn_->Bind(wxEVT_BUTTON, &DrawingFrame::OnClean, this);
    closed_only_btn_->Bind(wxEVT_BUTTON, &DrawingFrame::OnClosedOnly, this);
    save_btn_->Bind(wxEVT_BUTTON, &DrawingFrame::OnSave, this);
    settings_btn_->Bind(wxEVT_BUTTON, &DrawingFrame::OnSettings, this);
    order_box_->Bind(wxEVT_CHECKBOX, &DrawingFrame::OnOrderView, this);
    // Bound only after the first tabs are in, so page changes caused by adding them do not reach
    // OnTabChanged, and the title stays plain until a later change.
    notebook_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &DrawingFrame::OnTabChanged, this);
    Bind(EVT_CANVAS_STATUS, &DrawingFrame::OnCanvasStatus, this);
    Bind(wxEVT_CLOSE_WINDOW, &DrawingFrame::OnClose, this);
    // SetOwner must come before the Bind below: it gives the timer the id by which that binding
    // picks out its events.
    clean_timer_.SetOwner(this);
    Bind(wxEVT_TIMER, &DrawingFrame::OnCleanProgressTimer, this, clean_timer_.GetId());
    bind_accelerators();
    show_status();

    // Queued behind each canvas's own first fit, so it sees the laid-out window.
    CallAfter(&DrawingFrame::init_tab);
    Show();
}

void DrawingFrame::make_buttons() {
    clean_btn_ = new wxButton(container_, wxID_ANY, wxString::FromUTF8("最適化"));
    closed_only_btn_ = new wxButton(container_, wxID_ANY, wxString::FromUTF8("オープンパス削除"));
    save_btn_ = new wxButton(container_, wxID_ANY, wxString::FromUTF8("保存"));
    settings_btn_ = new wxButton(container_, wxID_ANY, wxString::FromUTF8("設定…"));
    order_box_ = new wxCheckBox(container_, wxID_ANY, wxString::FromUTF8("切断順を表示"));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* button : {clean_btn_, closed_only_btn_, save_btn_, settings_btn_})
        buttons->Add(button, 0, wxALL, 4);
    buttons->Add(order_box_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 gives the notebook all spare height; the button row, with 0, keeps its own.
    column->Add(notebook_, 1, wxEXPAND);
    column->Add(buttons, 0, wxEXPAND);
    container_->SetSizer(column);
}

// Accelerators arrive as menu events, though the window has no menu for them. A new key needs an
// id, an entry, a larger count in both the array and the table, and a Bind. The ids are held in
// wxWindowIDRef members, which keep them reserved for as long as the window lives.
void DrawingFrame::bind_accelerators() {
    undo_id_ = NewControlId();
    redo_id_ = NewControlId();
    next_problem_id_ = NewControlId();
    previous_problem_id_ = NewControlId();
    order_view_id_ = NewControlId();
    wxAcceleratorEntry entries[5];
    entries[0].Set(wxACCEL_CTRL, 'Z', undo_id_);
    entries[1].Set(wxACCEL_CTRL, 'Y', redo_id_);
    entries[2].Set(wxACCEL_NORMAL, WXK_F3, next_problem_id_);
    entries[3].Set(wxACCEL_SHIFT, WXK_F3, previous_problem_id_);
    entries[4].Set(wxACCEL_NORMAL, 'T', order_view_id_);
    SetAcceleratorTable(wxAcceleratorTable(5, entries));
    Bind(wxEVT_MENU, &DrawingFrame::OnUndo, this, undo_id_);
    Bind(wxEVT_MENU, &DrawingFrame::OnRedo, this, redo_id_);
    Bind(wxEVT_MENU, &DrawingFrame::OnNextProblem, this, next_problem_id_);
    Bind(wxEVT_MENU, &DrawingFrame::OnPreviousProblem, this, previous_problem_id_);
    Bind(wxEVT_MENU, &DrawingFrame::OnToggleOrderView, this, order_view_id_);
}

void DrawingFrame::add_tab(const std::string& filepath, PathList path) {
    auto* page = new TabPage(notebook_, filepath, std::move(path));
    notebook_->AddPage(page, wxString::FromUTF8(tab_label(filepath)), false);
    // A tab added later takes over the check box's present state, so all tabs agree on showing the
    // cut order.
    if (order_box_) page->canvas()->set_show_order(order_box_->GetValue());
}

// Goes over every tab, not just the selected one, so a tab is already fitted when the user first
// turns to it. The constructor queues this once; add_tab does no fitting.
void DrawingFrame::init_tab() {
    for (std::size_t i = 0; i < notebook_->GetPageCount(); ++i) {
        try {
            auto* page = dynamic_cast<TabPage*>(notebook_->GetPage(i));
            if (!page) continue;
            page->canvas()->fit2path();
            page->UpdateScrollbars();
        } catch (...) {
            // A page that cannot be fitted keeps its view; the others still get theirs.
        }
    }
}

TabPage* DrawingFrame::cur_page() const {
    const int selection = notebook_->GetSelection();
    if (selection == wxNOT_FOUND) return nullptr;
    // The cast gives null for a page that is not a TabPage, which callers treat like no selection.
    return dynamic_cast<TabPage*>(notebook_->GetPage(static_cast<std::size_t>(selection)));
}

DrawingPanel* DrawingFrame::canvas() const {
    TabPage* page = cur_page();
    return page ? page->canvas() : nullptr;
}

std::string DrawingFrame::dxf_filepath() const {
    TabPage* page = cur_page();
    return page ? page->dxf_filepath() : std::string();
}

void DrawingFrame::UpdateScrollbars() {
    if (TabPage* page = cur_page()) page->UpdateScrollbars();
}

void DrawingFrame::set_load_error(std::size_t page, std::string message) {
    auto* tab = dynamic_cast<TabPage*>(notebook_->GetPage(page));
    if (!tab) return;
    tab->set_load_error(std::move(message));
    // Refreshes the selected tab's status, which need not be the tab just changed.
    show_status();
}

// No status refresh here: the unit is kept for saving.
void DrawingFrame::set_insunits(std::size_t page, std::int64_t insunits) {
    if (auto* tab = dynamic_cast<TabPage*>(notebook_->GetPage(page))) tab->set_insunits(insunits);
}

void DrawingFrame::set_ignored(std::size_t page, const dxf::IgnoredCounts& ignored) {
    auto* tab = dynamic_cast<TabPage*>(notebook_->GetPage(page));
    if (!tab) return;
    tab->set_ignored_text(ignored_text(ignored));
    show_status();
}

void DrawingFrame::set_styles(std::size_t page, DrawingStyles styles) {
    if (auto* tab = dynamic_cast<TabPage*>(notebook_->GetPage(page)))
        tab->set_styles(std::move(styles));
}

void DrawingFrame::set_hidden(std::size_t page, const dxf::LayerCounts& hidden) {
    auto* tab = dynamic_cast<TabPage*>(notebook_->GetPage(page));
    if (!tab) return;
    tab->set_hidden_text(hidden_text(hidden));
    show_status();
}

void DrawingFrame::OnTabChanged(wxBookCtrlEvent& event) {
    if (TabPage* page = cur_page())
        SetTitle(preview_title + wxString::FromUTF8(" - " + base_name(page->dxf_filepath())));
    // Leaving a tab is an action: its mark goes.
    const int old = event.GetOldSelection();
    // The old index may be wxNOT_FOUND or lie past the end when pages have gone, so both are ruled
    // out before GetPage.
    if (old != wxNOT_FOUND && static_cast<std::size_t>(old) < notebook_->GetPageCount()) {
        if (auto* left = dynamic_cast<TabPage*>(notebook_->GetPage(old))) left->canvas()->clear_mark();
    }
    show_status();
    // Skipping lets other handlers of the page change run too.
    event.Skip();
}

void DrawingFrame::OnUndo(wxCommandEvent&) {
    // A run disables the buttons, but Ctrl+Z still arrives here. The run's result replaces the
    // target's paths, so an undo made meanwhile would be overwritten.
    if (clean_running()) return;  // edits wait for the run
    try {
        DrawingPanel* target = canvas();
        if (!target) return;
        target->undo();
        // Guarded on its own, so that a failure in the scrollbars does not keep the restored
        // drawing from being repainted and its status shown.
        try {
            UpdateScrollbars();
        } catch (...) {
        }
        target->Refresh();
        show_status();
    } catch (...) {
        // Undo is best effort: a failure leaves the drawing as far as it got, silently.
    }
}

// Mirrors OnUndo step by step, with the same lock during a run and the same silent handling of
// failures; keep the two alike.
void DrawingFrame::OnRedo(wxCommandEvent&) {
    if (clean_running()) return;
    try {
        DrawingPanel* target = canvas();
        if (!target) return;
        target->redo();
        try {
            UpdateScrollbars();
        } catch (...) {
        }
        target->Refresh();
        show_status();
    } catch (...) {
    }
}

}  // namespace dxfclean::frame
