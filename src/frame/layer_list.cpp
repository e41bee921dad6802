#include "frame/layer_list.hpp"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace dxfclean::frame {
namespace {

constexpr int swatch_side = 12;

wxColour colour_of(Color color) {
    const std::uint32_t rgb = color.to_rgb();
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

std::string layer_row_text(const std::string& name, const LayerTally& tally) {
    return name + " " + std::to_string(tally.paths) + " · 開 " + std::to_string(tally.open);
}

LayerList::LayerList(wxWindow* parent, const DrawingStyles& styles,
                     const std::vector<LayerTally>& tallies, Chosen chosen)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL),
      table_size_(styles.layers().size()),
      chosen_(std::move(chosen)) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (const LayerTally& tally : tallies) {
        const Layer& layer = styles.layers()[tally.layer];
        auto* box = new wxCheckBox(this, wxID_ANY, wxString());
        box->SetValue(true);
        auto* swatch = new wxPanel(this, wxID_ANY, wxDefaultPosition,
                                   wxSize(swatch_side, swatch_side), wxBORDER_SIMPLE);
        swatch->SetBackgroundColour(colour_of(layer.color));
        auto* label =
            new wxStaticText(this, wxID_ANY, wxString::FromUTF8(layer_row_text(layer.name, tally)));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        row->Add(swatch, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        row->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        column->Add(row, 0, wxLEFT | wxRIGHT | wxTOP, 4);
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            if (chosen_) chosen_(choice());
        });
        layers_.push_back(tally.layer);
        names_.push_back(layer.name);
        boxes_.push_back(box);
        labels_.push_back(label);
    }
    SetSizer(column);
    FitInside();
    SetScrollRate(0, 8);
    // As wide as its rows, with room for its own scroll bar.
    const int width = column->GetMinSize().x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) + 8;
    SetMinSize(wxSize(width, -1));
}

void LayerList::set_counts(const std::vector<LayerTally>& tallies) {
    for (std::size_t row = 0; row < layers_.size(); ++row) {
        LayerTally tally{layers_[row], 0, 0};
        for (const LayerTally& t : tallies)
            if (t.layer == layers_[row]) tally = t;
        const wxString text = wxString::FromUTF8(layer_row_text(names_[row], tally));
        if (labels_[row]->GetLabel() != text) labels_[row]->SetLabel(text);
    }
    Layout();
    FitInside();
}

LayerChoice LayerList::choice() const {
    // Layers without a row hold no paths; shown or not, nothing changes.
    LayerChoice shown(table_size_, 1);
    for (std::size_t row = 0; row < layers_.size(); ++row)
        shown[layers_[row]] = boxes_[row]->GetValue() ? 1 : 0;
    return shown;
}

}  // namespace dxfclean::frame
