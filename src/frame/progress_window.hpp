#pragma once
// The progress window of long work (an optimisation run, the reading of a drop): what is being
// done, how far the work is, and a button that stops it. It blocks no other window, which go on
// painting and scrolling; closing it asks for the stop as well.

#include <wx/dialog.h>

#include <cstddef>
#include <functional>
#include <string_view>

class wxButton;
class wxGauge;
class wxStaticText;

namespace dxfclean::frame {

class ProgressWindow : public wxDialog {
  public:
    // `cancel` is called when the user asks the work to stop (the button or the window's close
    // box). The window goes when its owner destroys it.
    ProgressWindow(wxWindow* parent, const wxString& title, std::function<void()> cancel);

    // `text` says what is being done; the gauge shows `done` of `total`.
    void show_progress(std::string_view text, std::size_t done, std::size_t total);

    wxStaticText* step_label() const { return step_label_; }
    wxGauge* gauge() const { return gauge_; }
    wxButton* cancel_btn() const { return cancel_btn_; }

  private:
    void request_cancel();

    std::function<void()> cancel_;
    wxStaticText* step_label_ = nullptr;
    wxGauge* gauge_ = nullptr;
    wxButton* cancel_btn_ = nullptr;
};

}  // namespace dxfclean::frame
