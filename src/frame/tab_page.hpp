#pragma once
// One tab of the preview window: a canvas with a vertical scroll bar to its right and a horizontal
// one below, spanning the full width. The scroll bars follow the canvas's content size.

#include <wx/panel.h>

#include <cstdint>
#include <string>
#include <utility>

#include "frame/scroll_host.hpp"
#include "model/geometry.hpp"
#include "model/styles.hpp"

class wxScrollBar;
class wxScrollEvent;

namespace dxfclean::frame {

class DrawingPanel;
class LayerList;

class TabPage : public wxPanel, public ScrollHost {
public:
    TabPage(wxWindow* parent, std::string filepath, PathList path);

    const std::string& dxf_filepath() const { return dxf_filepath_; }
    DrawingPanel* canvas() const { return canvas_; }
    wxScrollBar* hbar() const { return hbar_; }
    wxScrollBar* vbar() const { return vbar_; }
    int total_w() const { return total_w_; }
    int total_h() const { return total_h_; }
    int page_w() const { return page_w_; }
    int page_h() const { return page_h_; }

    // Why the tab's file could not be read; empty when it was. The empty canvas shows it too.
    const std::string& load_error() const { return load_error_; }
    void set_load_error(std::string message);

    // The length unit of the tab's file ($INSUNITS code), kept for saving; 0 when it has none.
    std::int64_t insunits() const { return insunits_; }
    void set_insunits(std::int64_t insunits) { insunits_ = insunits; }

    // What import left out of the tab's file, as the status bar names it; empty when nothing.
    const std::string& ignored_text() const { return ignored_text_; }
    void set_ignored_text(std::string text) { ignored_text_ = std::move(text); }

    // What import left out as hidden, as the status bar names it; empty when nothing.
    const std::string& hidden_text() const { return hidden_text_; }
    void set_hidden_text(std::string text) { hidden_text_ = std::move(text); }

    // The layers and colours of the tab's drawing; with paths on more than one layer, the layer
    // list appears beside the canvas.
    void set_styles(DrawingStyles styles);
    // The layer list; null for a drawing on one layer.
    LayerList* layer_list() const { return layer_list_; }
    // The list's counts follow the drawing as it is now.
    void update_layer_counts();

    void UpdateScrollbars() override;
    void SetThumbPositions(int scroll_x, int scroll_y) override;
    void OnScroll(wxScrollEvent& event);

private:
    std::string dxf_filepath_;
    std::string load_error_;
    std::int64_t insunits_ = 0;
    std::string ignored_text_;
    std::string hidden_text_;
    LayerList* layer_list_ = nullptr;
    DrawingPanel* canvas_ = nullptr;
    wxScrollBar* hbar_ = nullptr;
    wxScrollBar* vbar_ = nullptr;
    int total_w_ = 0;
    int total_h_ = 0;
    int page_w_ = 0;
    int page_h_ = 0;
};

// Scrollable length along one axis: content plus both margins, truncated toward zero, but never
// less than the visible length.
int scroll_range(double content, int margin, int visible);

}  // namespace dxfclean::frame
