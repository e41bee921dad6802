#pragma once
// The progress window of a long optimisation run: which step runs, how far the run is, and a
// button that stops it. It does not block its preview window, which goes on painting and
// scrolling; closing it stops the run as well.

#include <wx/dialog.h>

#include <cstddef>
#include <functional>
#include <string_view>

class wxButton;
class wxGauge;
class wxStaticText;

namespace dxfclean::frame {

class CleanProgress : public wxDialog {
public:
    // `cancel` is called when the user asks the run to stop (the button or the window's close box).
    CleanProgress(wxWindow* parent, std::function<void()> cancel);

    // Step `index` of `count` is running; `text` says what it does.
    void show_step(std::size_t index, std::size_t count, std::string_view text);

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
