// Saving the selected tab's drawing as a new DXF file.
#include <exception>

#include "common/console.hpp"
#include "dxf/export.hpp"
#include "frame/dialogs.hpp"
#include "frame/drawing_frame.hpp"
#include "frame/drawing_panel.hpp"
#include "frame/file_names.hpp"
#include "frame/tab_page.hpp"
#include "frame/user_settings.hpp"

namespace dxfclean::frame {

void DrawingFrame::OnSave(wxCommandEvent&) {
    if (!clean_running()) save_dxf();  // the drawing waits for the run under way
}

void DrawingFrame::save_dxf() {
    // Taken before the modal dialog, so the file always holds the tab that was selected.
    DrawingPanel* target = canvas();
    if (!target) return;
    const std::string filepath = dxf_filepath();

    const SaveFileRequest request{"DXFファイルとして保存", folder_of(filepath),
                                  proposed_save_name(filepath), "DXF files (*.dxf)|*.dxf"};
    const std::optional<std::string> save_path = dialogs().ask_save_path(this, request);
    if (!save_path) return;

    try {
        export2dxf(*save_path, target);
        console::line("DXFファイルを保存しました: " + *save_path);
        dialogs().show_message(this, "保存しました:\n" + *save_path, "保存完了",
                               MessageIcon::information);
    } catch (const std::exception& e) {
        console::line(std::string("DXF保存エラー: ") + e.what());
        console::trace_exception(e);
        dialogs().show_message(this, std::string("保存に失敗しました:\n") + e.what(), "エラー",
                               MessageIcon::error);
    }
}

void DrawingFrame::export2dxf(const std::string& filepath, DrawingPanel* target) {
    if (!target) target = canvas();
    if (!target) return;
    const auto* tab = dynamic_cast<const TabPage*>(target->GetParent());
    // Hidden layers stay out of the file; "保存時にレイヤーと色を保持" puts every entity on its
    // path's layer in its colour, otherwise all go on layer "0" as always.
    const UserSettings settings = load_user_settings();
    dxf::export2dxf(filepath, target->shown_path(), tab ? tab->insunits() : 0, settings.writing(),
                    settings.keep_layers ? &target->styles() : nullptr);
}

}  // namespace dxfclean::frame
