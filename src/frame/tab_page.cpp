/*
 * Holds a canvas and its two scroll bars and keeps them in step. UpdateScrollbars and
 * SetThumbPositions carry the canvas's state to the bars, and OnScroll carries a bar's position
 * back to the canvas, bounded by the totals and page sizes that UpdateScrollbars last stored. A
 * layer list joins them on the right once styles arrive for a drawing with at least two layer
 * tallies.
 */
#include "frame/tab_page.hpp"

#include <wx/scrolbar.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "frame/drawing_panel.hpp"
#include "frame/file_names.hpp"
#include "frame/layer_list.hpp"
#include "model/layer_paths.hpp"

namespace dxfclean::frame {

// Content of 500.7 with a margin of 20 on both sides gives 540. If 800 pixels are visible the
// result is 800, equal to the page, and there is nothing to scroll.
int scroll_range(double content, int margin, int visible) {
    double total = std::trunc(content + 2.0 * margin);
    // A zoom can make the content larger than any scroll bar holds; keep the cast defined.
    if (std::isnan(total)) total = 0;
    // Infinity is brought down to the largest int here, but NaN would pass through clamp
    // unchanged, hence the test before it.
    total = std::clamp(total, 0.0, static_cast<double>(std::numeric_limits<int>::max()));
    return std::max(static_cast<int>(total), visible);
}

TabPage::TabPage(wxWindow* parent, std::string filepath, PathList path)
    : wxPanel(parent), dxf_filepath_(std::move(filepath)) {
    canvas_ = new DrawingPanel(this, std::move(path));
    hbar_ = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    vbar_ = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(canvas_, 1, wxEXPAND);
    row->Add(vbar_, 0, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    column->Add(hbar_, 0, wxEXPAND);
    SetSizer(column);

    for (wxScrollBar* bar : {hbar_, vbar_}) {
        for (const auto& type :
             {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
              wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
              wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
            bar->Bind(type, &TabPage::OnScroll, this);
    }
}

void TabPage::set_load_error(std::string message) {
    load_error_ = std::move(message);
    canvas_->set_notice({tab_label(dxf_filepath_), load_error_});
}

void TabPage::set_styles(DrawingStyles styles) {
    canvas_->set_styles(std::move(styles));
    // `styles` has been moved from by now, so the tally reads the canvas's own copy.
    const std::vector<LayerTally> tallies = count_by_layer(canvas_->path(), canvas_->styles());
    // The list is built once at most, and a single layer would leave nothing to choose between.
    if (layer_list_ || tallies.size() < 2) return;
    layer_list_ = new LayerList(this, canvas_->styles(), tallies, [this](const LayerChoice& shown) {
        canvas_->set_shown_layers(shown);
    });
    // The canvas with its scroll bars keeps its arrangement; the list stands to their right.
    wxSizer* column = GetSizer();
    // Passing false keeps the old sizer alive, since it goes into the new outer one. By default
    // SetSizer would delete it.
    SetSizer(nullptr, false);
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(column, 1, wxEXPAND);
    outer->Add(layer_list_, 0, wxEXPAND);
    SetSizer(outer);
    Layout();
}

void TabPage::update_layer_counts() {
    if (layer_list_) layer_list_->set_counts(count_by_layer(canvas_->path(), canvas_->styles()));
}

void TabPage::UpdateScrollbars() {
    // The canvas is created before the bars; a size event in between finds none yet.
    if (!canvas_ || !hbar_ || !vbar_) return;
    const wxSize client = canvas_->GetClientSize();
    const auto [content_w, content_h] = canvas_->get_contsize();
    total_w_ = scroll_range(content_w, canvas_->margin_left(), client.x);
    total_h_ = scroll_range(content_h, canvas_->margin_top(), client.y);
    page_w_ = client.x;
    page_h_ = client.y;
    // The thumb is as long as the page, so the furthest position is total less page, the same
    // bound that OnScroll uses.
    hbar_->SetScrollbar(canvas_->scroll_x(), page_w_, total_w_, page_w_);
    vbar_->SetScrollbar(canvas_->scroll_y(), page_h_, total_h_, page_h_);
}

// Each bar is tested because the canvas exists before them.
void TabPage::SetThumbPositions(int scroll_x, int scroll_y) {
    if (hbar_) hbar_->SetThumbPosition(scroll_x);
    if (vbar_) vbar_->SetThumbPosition(scroll_y);
}

void TabPage::OnScroll(wxScrollEvent& event) {
    canvas_->clear_mark();
    int pos = event.GetPosition();
    try {
        if (event.GetEventObject() == hbar_) {
            const int maxpos = std::max(total_w_ - page_w_, 0);
            // With a total of 540 and a page of 300 the position stays within 0 to 240.
            pos = std::clamp(pos, 0, maxpos);
            canvas_->set_scrx(pos);
            hbar_->SetThumbPosition(pos);
        } else {
            const int maxpos = std::max(total_h_ - page_h_, 0);
            pos = std::clamp(pos, 0, maxpos);
            canvas_->set_scry(pos);
            vbar_->SetThumbPosition(pos);
        }
    } catch (...) {
        // A failed scroll step leaves the view where it was; the repaint below still shows it.
    }
    canvas_->Refresh();
}

}  // namespace dxfclean::frame
