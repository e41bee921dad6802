/*
 * Lays out a dialog with a step label, a gauge and a cancel button, and funnels both ways of
 * dismissing it into request_cancel. That only disables the button and calls the callback, so the
 * dialog stays up until its owner destroys it. The owner drives the display through show_step,
 * which may be called as often as it likes.
 */
#include "frame/clean_progress.hpp"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <string>

namespace dxfclean::frame {

CleanProgress::CleanProgress(wxWindow* parent, std::function<void()> cancel)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("最適化"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX),
      cancel_(std::move(cancel)) {
    step_label_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(320, -1),
                                   wxST_NO_AUTORESIZE);
    // The range of 1 is a placeholder until the first show_step sets the real count.
    gauge_ = new wxGauge(this, wxID_ANY, 1, wxDefaultPosition, wxSize(320, -1));
    cancel_btn_ = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル"));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(step_label_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    column->Add(gauge_, 0, wxEXPAND | wxALL, 12);
    column->Add(cancel_btn_, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(column);
    CentreOnParent();

    // The event is not skipped, so wxDialog's own handling of wxID_CANCEL, which would hide the
    // dialog, does not run.
    cancel_btn_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { request_cancel(); });
    // The window goes when the run has ended, not before: its close box only asks for the stop.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto()) {
            event.Veto();
            request_cancel();
        } else {
            // A forced close cannot be refused; it goes on to the default handling.
            event.Skip();
        }
    });
}

// The gauge counts finished steps while the text counts from one: index 2 of 7 reads "3 / 7" with
// the gauge at 2. Each widget is touched only on a change, so repeated polls do not redraw it.
void CleanProgress::show_step(std::size_t index, std::size_t count, std::string_view text) {
    const wxString shown = wxString::FromUTF8("手順 " + std::to_string(index + 1) + " / " +
                                              std::to_string(count) + ": " + std::string(text));
    if (step_label_->GetLabel() != shown) step_label_->SetLabel(shown);
    if (gauge_->GetRange() != static_cast<int>(count)) gauge_->SetRange(static_cast<int>(count));
    if (gauge_->GetValue() != static_cast<int>(index)) gauge_->SetValue(static_cast<int>(index));
}

void CleanProgress::request_cancel() {
    cancel_btn_->Disable();
    // The close box stays active after the button is disabled, so the callback can be called more
    // than once.
    if (cancel_) cancel_();
}

}  // namespace dxfclean::frame
