/*
 * Measures each candidate piece in the label's own font to choose the breaks, then joins the lines
 * with newlines.
 */
#include "app/wrapped_label.hpp"

#include <wx/stattext.h>

#include <algorithm>

#include "app/line_breaks.hpp"

namespace dxfclean::app {

void show_wrapped(wxStaticText& label, const wxString& text, int width) {
    const auto lines =
        break_lines(text.ToStdWstring(), std::max(width, 1),
                    [&label](const std::wstring& piece) { return label.GetTextExtent(piece).x; });
    wxString shown;
    for (const std::wstring& line : lines) {
        if (!shown.empty()) shown += '\n';
        shown += line;
    }
    // Text already broken the same way changes neither the label nor its size.
    if (shown == label.GetLabel()) return;
    label.SetLabel(shown);
    label.SetSize(label.GetBestSize());
}

}  // namespace dxfclean::app
