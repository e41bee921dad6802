/*
 * Hands out the dialogs that the window code asks through: wxWidgets' own, or a replacement while
 * a ScopedDialogs exists. The choice rests on one plain global pointer without a lock, so it
 * belongs to a single thread. Nothing here owns the replacement, which must outlive its scope.
 */
#include "frame/dialogs.hpp"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace dxfclean::frame {
namespace {

class ToolkitDialogs : public Dialogs {
public:
    std::optional<std::string> ask_save_path(wxWindow* parent,
                                             const SaveFileRequest& request) override {
        wxFileDialog dialog(parent, wxString::FromUTF8(request.message),
                            wxString::FromUTF8(request.default_dir),
                            wxString::FromUTF8(request.default_file),
                            wxString::FromUTF8(request.wildcard),
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return dialog.GetPath().utf8_string();
    }

    void show_message(wxWindow* parent, const std::string& text, const std::string& title,
                      MessageIcon icon) override {
        const long style =
            wxOK | (icon == MessageIcon::error ? wxICON_ERROR : wxICON_INFORMATION);
        wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(title), style, parent);
    }
};

Dialogs* installed = nullptr;

}  // namespace

Dialogs& dialogs() {
    // Built on the first call and kept until the program ends, so the reference stays valid.
    static ToolkitDialogs toolkit;
    return installed ? *installed : toolkit;
}

// Remembers what was installed before, so scopes nest; they must end in the reverse order of their
// creation, or an older pointer comes back.
ScopedDialogs::ScopedDialogs(Dialogs& replacement) : previous_(installed) {
    installed = &replacement;
}

ScopedDialogs::~ScopedDialogs() { installed = previous_; }

}  // namespace dxfclean::frame
