/*
 * Paints a scrolling list of layers with check boxes and reports which layers are checked. The
 * constructor copies what it needs into vectors that share one row index, and layers_ leads from a
 * row to its place in the layer table. It also fixes the row height and the list's width, which
 * painting and hit testing then rely on. Mouse and keyboard both end in toggle(), which flips a
 * row and hands the callback the whole choice; set_counts() later rewrites only the texts.
 */
#include "frame/layer_list.hpp"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace dxfclean::frame {
namespace {

constexpr int margin = 4;
constexpr int swatch_side = 12;
constexpr int gap_after_check = 4;
constexpr int gap_after_swatch = 6;
// The list is as wide as its widest row; measuring this many of the longest texts finds it
// without measuring thousands.
constexpr std::size_t measured_rows = 64;
// A name longer than this many characters' width is cut short with an ellipsis, so that a
// drawing's odd layer name never pushes its canvas aside.
constexpr int widest_text_chars = 32;

// The colour is packed with red in the high byte: 0xFF8000 becomes 255, 128, 0.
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
    : wxVScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                        wxVSCROLL | wxFULL_REPAINT_ON_RESIZE),
      table_size_(styles.layers().size()),
      chosen_(std::move(chosen)) {
    // wxAutoBufferedPaintDC needs this style, and OnPaint then has to fill the whole background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    for (const LayerTally& tally : tallies) {
        // The index is not checked, so the tallies must belong to the same table as `styles`.
        const Layer& layer = styles.layers()[tally.layer];
        layers_.push_back(tally.layer);
        names_.push_back(layer.name);
        colours_.push_back(colour_of(layer.color));
        texts_.push_back(layer_row_text(layer.name, tally));
        checked_.push_back(1);
    }
    check_size_ = wxRendererNative::Get().GetCheckBoxSize(this);
    const int text_height = GetCharHeight();
    // The tallest of the three sets the height: a box of 16, the swatch of 12 and text of 15 give
    // 16 + 2 * 4 = 24 pixels.
    row_height_ = std::max({check_size_.y, swatch_side, text_height}) + 2 * margin;

    std::vector<std::size_t> longest(texts_.size());
    std::iota(longest.begin(), longest.end(), 0);
    const std::size_t measured = std::min(measured_rows, longest.size());
    // Row indices are sorted, not the texts, so the rows keep their order. Length counts bytes,
    // which only approximates the width; hence several candidates are measured and not just the
    // longest.
    std::partial_sort(longest.begin(), longest.begin() + measured, longest.end(),
                      [&](std::size_t a, std::size_t b) {
                          return texts_[a].size() > texts_[b].size();
                      });
    text_limit_ = widest_text_chars * GetCharWidth();
    int text_width = 0;
    for (std::size_t i = 0; i < measured && text_width < text_limit_; ++i) {
        // Only the part that could be shown is measured, however long the name.
        const std::string& text = texts_[longest[i]];
        const wxString shown = wxString::FromUTF8(text.substr(0, 4 * widest_text_chars));
        text_width = std::max(text_width, GetTextExtent(shown).x);
    }
    text_width = std::min(text_width, text_limit_);
    // Room for the counts to grow by a digit or two after a run, and for the scroll bar.
    const int width = margin + check_size_.x + gap_after_check + swatch_side + gap_after_swatch +
                      text_width + 2 * GetCharWidth() + margin +
                      wxSystemSettings::GetMetric(wxSYS_VSCROLL_X);
    SetMinSize(wxSize(width, -1));
    // Has to follow the setting of row_height_, because the base class asks OnGetRowHeight() when
    // it works out the scroll bar.
    SetRowCount(layers_.size());

    Bind(wxEVT_PAINT, &LayerList::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &LayerList::OnLeftDown, this);
    // The second press of a quick pair arrives as a double click and not as another press; without
    // this binding, fast clicking would lose toggles.
    Bind(wxEVT_LEFT_DCLICK, &LayerList::OnLeftDown, this);
    Bind(wxEVT_KEY_DOWN, &LayerList::OnKeyDown, this);
    // The focus rectangle is drawn only while the list has the focus, so gaining or losing it
    // needs a repaint.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
}

wxCoord LayerList::OnGetRowHeight(size_t) const {
    return row_height_;
}

// Centres the box vertically. The row number is not needed because all rows are laid out alike;
// the caller adds the row's own top.
wxRect LayerList::check_rect(std::size_t) const {
    return wxRect(margin, (row_height_ - check_size_.y) / 2, check_size_.x, check_size_.y);
}

void LayerList::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX)));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_LISTBOXTEXT
                                                                 : wxSYS_COLOUR_GRAYTEXT));
    const wxSize client = GetClientSize();
    const std::size_t first = GetVisibleRowsBegin();
    const std::size_t end = std::min<std::size_t>(GetVisibleRowsEnd(), rows());
    for (std::size_t row = first; row < end; ++row) {
        // Scrolling goes by whole rows, so the first visible row starts at the top of the client
        // area.
        const int top = static_cast<int>(row - first) * row_height_;
        wxRect check = check_rect(row);
        check.y += top;
        int flags = checked(row) ? static_cast<int>(wxCONTROL_CHECKED) : 0;
        if (!IsEnabled()) flags |= wxCONTROL_DISABLED;
        wxRendererNative::Get().DrawCheckBox(this, dc, check, flags);
        // GetRight() is the last pixel inside the box, hence the 1. A box 16 wide ends at 19,
        // which puts the swatch at 24 and the text at 42.
        const int swatch_x = check.GetRight() + 1 + gap_after_check;
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.SetBrush(wxBrush(colours_[row]));
        dc.DrawRectangle(swatch_x, top + (row_height_ - swatch_side) / 2, swatch_side, swatch_side);
        const int text_x = swatch_x + swatch_side + gap_after_swatch;
        wxString text = wxString::FromUTF8(texts_[row]);
        // Cut in the middle, so that the counts at the end stay; a very long name is shortened
        // before it is measured.
        constexpr std::size_t kept = 2 * widest_text_chars;
        if (text.length() > 2 * kept)
            text = text.Left(kept) + wxString::FromUTF8("…") + text.Right(kept);
        // A text of up to 32 characters is drawn as it stands. A longer one gets at least
        // text_limit_, or all the room up to the right margin when the list is wider than that.
        if (text.length() > static_cast<std::size_t>(widest_text_chars))
            text = wxControl::Ellipsize(text, dc, wxELLIPSIZE_MIDDLE,
                                        std::max(text_limit_, client.x - text_x - margin));
        dc.DrawText(text, text_x, top + (row_height_ - dc.GetCharHeight()) / 2);
        if (row == current_ && HasFocus())
            wxRendererNative::Get().DrawFocusRect(
                this, dc, wxRect(1, top + 1, client.x - 2, row_height_ - 2));
    }
}

void LayerList::OnLeftDown(wxMouseEvent& event) {
    // Anywhere on a row checks or unchecks it, not only its small box.
    const int hit = VirtualHitTest(event.GetPosition().y);
    // The event is not skipped, so the focus is taken here; otherwise the arrow keys and space bar
    // would not follow the click.
    SetFocus();
    if (hit != wxNOT_FOUND && static_cast<std::size_t>(hit) < rows()) {
        current_ = static_cast<std::size_t>(hit);
        toggle(current_);
    }
}

void LayerList::OnKeyDown(wxKeyEvent& event) {
    // Without rows current_ refers to nothing, and the space bar would index an empty vector.
    if (rows() == 0) return event.Skip();
    std::size_t next = current_;
    switch (event.GetKeyCode()) {
        case WXK_SPACE:
            toggle(current_);
            return;
        case WXK_UP:
            if (next > 0) --next;
            break;
        case WXK_DOWN:
            if (next + 1 < rows()) ++next;
            break;
        case WXK_HOME:
            next = 0;
            break;
        case WXK_END:
            next = rows() - 1;
            break;
        default:
            return event.Skip();  // the window's own keys (F3, T, undo) still work here
    }
    // Up on the first row or Down on the last ends here; the selection does not wrap around.
    if (next == current_) return;
    RefreshRow(current_);
    current_ = next;
    if (!IsRowVisible(current_)) ScrollToRow(current_);
    Refresh();
}

// The mark is flipped before the callback runs, so choice() already includes it. The callback
// receives a temporary, which it must copy to keep beyond the call.
void LayerList::toggle(std::size_t row) {
    checked_[row] = checked_[row] ? 0 : 1;
    RefreshRow(row);
    if (chosen_) chosen_(choice());
}

// Repeats the layout of OnPaint, so the two must change together. With rows of 24, a box of 16 and
// row 3 topmost, row 5 gives y = 48 + 4 + 8 = 60.
wxPoint LayerList::row_point(std::size_t row) {
    if (!IsRowVisible(row)) ScrollToRow(row);
    const wxRect check = check_rect(row);
    const int top = static_cast<int>(row - GetVisibleRowsBegin()) * row_height_;
    return {check.x + check.width / 2, top + check.y + check.height / 2};
}

// Rows are neither added nor removed, and their check marks stay. The tallies are indexed by layer
// first, so that thousands of rows need no search through the list each; a tally whose layer has
// no row is ignored.
void LayerList::set_counts(const std::vector<LayerTally>& tallies) {
    std::unordered_map<std::uint32_t, const LayerTally*> by_layer;
    for (const LayerTally& t : tallies) by_layer.emplace(t.layer, &t);
    for (std::size_t row = 0; row < rows(); ++row) {
        const auto it = by_layer.find(layers_[row]);
        const LayerTally tally = it != by_layer.end() ? *it->second : LayerTally{layers_[row], 0, 0};
        texts_[row] = layer_row_text(names_[row], tally);
    }
    Refresh();
}

// Translates from row order to table order: in a table of 4 layers with rows for layers 2 and 0,
// unchecking the first row gives 1, 1, 0, 1.
LayerChoice LayerList::choice() const {
    // Layers without a row hold no paths; shown or not, nothing changes.
    LayerChoice shown(table_size_, 1);
    for (std::size_t row = 0; row < rows(); ++row) shown[layers_[row]] = checked_[row];
    return shown;
}

}  // namespace dxfclean::frame
