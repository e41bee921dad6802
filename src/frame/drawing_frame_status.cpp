// The status bar of the preview window and the jumps to what is left to mend.
#include <wx/statusbr.h>

#include "frame/drawing_frame.hpp"
#include "frame/drawing_panel.hpp"
#include "frame/status_text.hpp"
#include "frame/tab_page.hpp"

namespace dxfclean::frame {

void DrawingFrame::show_status() {
    TabPage* page = cur_page();
    if (!page) {
        SetStatusText(wxString(), 0);
        show_problem_text({});
        return;
    }
    const DrawingPanel* shown = page->canvas();
    std::string main = page->load_error().empty()
                           ? counts_text(count_drawing(shown->shown_path(), shown->overlaps()))
                           : load_failure_text(page->load_error());
    if (!page->ignored_text().empty()) main += " · " + page->ignored_text();
    if (!page->hidden_text().empty()) main += " · " + page->hidden_text();
    page->update_layer_counts();
    SetStatusText(wxString::FromUTF8(main), 0);
    const auto& mark = shown->marked_problem();
    show_problem_text(mark ? problem_text(mark) : std::string());
}

void DrawingFrame::show_problem_text(const std::string& text) {
    const wxString shown = wxString::FromUTF8(text);
    // The first field has the whole width while there is nothing to say here. The field is
    // widened before its text is set and narrowed after, so that the toolkit never repaints a
    // field of no width (it would ask for a rectangle of negative size).
    const int widths[] = {-1, shown.empty() ? 0 : GetStatusBar()->GetTextExtent(shown).x + 48};
    if (!shown.empty()) SetStatusWidths(2, widths);
    SetStatusText(shown, 1);
    if (shown.empty()) SetStatusWidths(2, widths);
}

void DrawingFrame::show_clean_summary(DrawingPanel* target, const cleanup::CleanReport& report,
                                      std::size_t paths_before) {
    show_status();
    // A tab chosen while the run started is not the one the summary is about.
    if (target != canvas()) return;
    SetStatusText(
        wxString::FromUTF8(clean_summary_text(report, paths_before, target->shown_path().size())),
        0);
}

void DrawingFrame::jump_to_problem(int direction) {
    DrawingPanel* target = canvas();
    if (!target) return;
    show_problem_text(problem_text(target->jump_to_problem(direction)));
}

void DrawingFrame::OnNextProblem(wxCommandEvent&) {
    jump_to_problem(+1);
}
void DrawingFrame::OnPreviousProblem(wxCommandEvent&) {
    jump_to_problem(-1);
}

void DrawingFrame::OnCanvasStatus(wxCommandEvent& event) {
    if (event.GetEventObject() == canvas()) show_status();
}

}  // namespace dxfclean::frame
