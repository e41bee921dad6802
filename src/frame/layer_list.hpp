#pragma once
// The layer list beside a tab's canvas, for drawings with paths on more than one layer: one row
// per layer that holds paths, in the order of their first path, each with a check box, the
// layer's colour, its name and its counts ("CUT 12 · 開 0"). A click on a row checks or unchecks
// it, which hides or shows the layer's paths in the canvas; from the keyboard, the arrow keys
// move between rows and the space bar checks or unchecks. The list only reports the choice, the
// tab applies it. The rows are painted, not made of controls: a drawing may hold thousands of
// layers, and a control per row would take the toolkit minutes to lay out.

#include <wx/vscroll.h>

#include <functional>
#include <string>
#include <vector>

#include "model/layer_paths.hpp"
#include "model/styles.hpp"

namespace dxfclean::frame {

// "CUT 12 · 開 0": the layer's name, its paths and the open ones among them.
std::string layer_row_text(const std::string& name, const LayerTally& tally);

class LayerList : public wxVScrolledWindow {
  public:
    using Chosen = std::function<void(const LayerChoice& shown)>;

    // Rows for `tallies`, all checked; `chosen` is called after each click with the layers
    // checked (indexed like the table of `styles`).
    LayerList(wxWindow* parent, const DrawingStyles& styles, const std::vector<LayerTally>& tallies,
              Chosen chosen);

    // New counts for the rows (a layer no longer in `tallies` shows 0 paths).
    void set_counts(const std::vector<LayerTally>& tallies);
    LayerChoice choice() const;

    std::size_t rows() const { return layers_.size(); }
    bool checked(std::size_t row) const { return checked_[row] != 0; }
    const std::string& row_text(std::size_t row) const { return texts_[row]; }
    std::uint32_t row_layer(std::size_t row) const { return layers_[row]; }
    // Where a click checks or unchecks `row`, in client coordinates: the middle of its check
    // box, scrolled into view first.
    wxPoint row_point(std::size_t row);

  private:
    wxCoord OnGetRowHeight(size_t row) const override;
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void toggle(std::size_t row);
    wxRect check_rect(std::size_t row) const;  // in the row's own coordinates

    std::vector<std::uint32_t> layers_;  // per row: the layer's index in the table
    std::vector<std::string> names_;
    std::vector<wxColour> colours_;
    std::vector<std::string> texts_;
    std::vector<char> checked_;
    std::size_t current_ = 0;  // the row the keyboard works on
    std::size_t table_size_ = 0;
    int row_height_ = 0;
    int text_limit_ = 0;  // the widest a row's text is drawn
    wxSize check_size_;
    Chosen chosen_;
};

}  // namespace dxfclean::frame
