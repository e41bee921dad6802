#pragma once
// A one-line text shown on a static text broken into lines that fit a width.

#include <wx/string.h>

class wxStaticText;

namespace dxfclean::app {

// Sets `text` on `label` broken into lines no wider than `width` pixels in the label's font, and
// sizes the label to them.
void show_wrapped(wxStaticText& label, const wxString& text, int width);

}  // namespace dxfclean::app
