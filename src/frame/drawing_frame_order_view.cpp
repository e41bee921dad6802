// "切断順を表示" and the key T: how the drawings of the window would be cut as they stand.
#include <wx/checkbox.h>
#include <wx/notebook.h>

#include "frame/drawing_frame.hpp"
#include "frame/drawing_panel.hpp"
#include "frame/tab_page.hpp"

namespace dxfclean::frame {

void DrawingFrame::apply_order_view() {
    const bool show = order_box_->GetValue();
    for (std::size_t i = 0; i < notebook_->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<TabPage*>(notebook_->GetPage(i)))
            page->canvas()->set_show_order(show);
}

void DrawingFrame::OnOrderView(wxCommandEvent&) {
    apply_order_view();
}

void DrawingFrame::OnToggleOrderView(wxCommandEvent&) {
    order_box_->SetValue(!order_box_->GetValue());
    apply_order_view();
}

}  // namespace dxfclean::frame
