// "設定…": the user's tolerance, gap, arcs and arc fitting on saving, kept for every tab and the
// next run.
#include "frame/drawing_frame.hpp"
#include "frame/settings_dialog.hpp"
#include "frame/user_settings.hpp"

namespace dxfclean::frame {

void DrawingFrame::OnSettings(wxCommandEvent&) {
    SettingsDialog dialog(this, load_user_settings());
    if (dialog.ShowModal() == wxID_OK) save_user_settings(dialog.settings());
}

}  // namespace dxfclean::frame
