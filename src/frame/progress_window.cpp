/*
 * Stacks a label, a gauge and a cancel button, and leads both the button and the close box into
 * one request, which disables the button and calls the owner's callback. Neither closes the
 * window, so progress can still be shown while the work winds down.
 */
#include "frame/progress_window.hpp"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <string>

namespace dxfclean::frame {

ProgressWindow::ProgressWindow(wxWindow* parent, const wxString& title,
                               std::function<void()> cancel)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX),
      cancel_(std::move(cancel)) {
    step_label_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(320, -1),
                                   wxST_NO_AUTORESIZE);
    gauge_ = new wxGauge(this, wxID_ANY, 1, wxDefaultPosition, wxSize(320, -1));
    cancel_btn_ = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル"));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(step_label_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    column->Add(gauge_, 0, wxEXPAND | wxALL, 12);
    column->Add(cancel_btn_, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(column);
    CentreOnParent();

    // The event is not skipped, so the dialog's own handling of wxID_CANCEL, which would dismiss
    // the window, does not run.
    cancel_btn_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { request_cancel(); });
    // The window goes when the work has ended, not before: its close box only asks for the stop.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto()) {
            event.Veto();
            request_cancel();
        } else {
            // A close that cannot be refused goes on to the default handling, without calling the
            // callback.
            event.Skip();
        }
    });
}

void ProgressWindow::show_progress(std::string_view text, std::size_t done, std::size_t total) {
    const wxString shown = wxString::FromUTF8(std::string(text));
    if (step_label_->GetLabel() != shown) step_label_->SetLabel(shown);
    // A total of 0 gives an empty gauge of range 1, and 12 done of 10 shows as 10. The range is
    // set before the value because the gauge takes only values within it.
    const int range = static_cast<int>(std::max<std::size_t>(total, 1));
    const int value = static_cast<int>(std::min(done, total));
    if (gauge_->GetRange() != range) gauge_->SetRange(range);
    if (gauge_->GetValue() != value) gauge_->SetValue(value);
}

// The close box still works once the button is disabled, so the callback can be called more than
// once.
void ProgressWindow::request_cancel() {
    cancel_btn_->Disable();
    if (cancel_) cancel_();
}

}  // namespace dxfclean::frame
