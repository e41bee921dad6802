#pragma once
// The layer list beside a tab's canvas, for drawings with paths on more than one layer: one row
// per layer that holds paths, in the order of their first path, each with a check box, the
// layer's colour, its name and its counts ("CUT 12 · 開 0"). Unchecking a row hides the layer's
// paths in the canvas; the list only reports the choice, the tab applies it.

#include <wx/scrolwin.h>

#include <functional>
#include <string>
#include <vector>

#include "model/layer_paths.hpp"
#include "model/styles.hpp"

class wxCheckBox;
class wxStaticText;

namespace dxfclean::frame {

// "CUT 12 · 開 0": the layer's name, its paths and the open ones among them.
std::string layer_row_text(const std::string& name, const LayerTally& tally);

class LayerList : public wxScrolledWindow {
  public:
    using Chosen = std::function<void(const LayerChoice& shown)>;

    // Rows for `tallies`, all checked; `chosen` is called after each click with the layers
    // checked (indexed like the table of `styles`).
    LayerList(wxWindow* parent, const DrawingStyles& styles, const std::vector<LayerTally>& tallies,
              Chosen chosen);

    // New counts for the rows (a layer no longer in `tallies` shows 0 paths).
    void set_counts(const std::vector<LayerTally>& tallies);
    LayerChoice choice() const;

    std::size_t rows() const { return boxes_.size(); }
    wxCheckBox* check_box(std::size_t row) const { return boxes_[row]; }
    wxStaticText* row_label(std::size_t row) const { return labels_[row]; }
    std::uint32_t row_layer(std::size_t row) const { return layers_[row]; }

  private:
    std::vector<std::uint32_t> layers_;  // per row: the layer's index in the table
    std::vector<std::string> names_;
    std::vector<wxCheckBox*> boxes_;
    std::vector<wxStaticText*> labels_;
    std::size_t table_size_ = 0;
    Chosen chosen_;
};

}  // namespace dxfclean::frame
