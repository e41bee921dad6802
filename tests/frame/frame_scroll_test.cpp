// A tab's scroll bars: ranges from the canvas's content and margins, and scroll events clamped to
// them.
#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/scrolbar.h>

#include <limits>

#include "frame/drawing_frame.hpp"
#include "frame/drawing_panel.hpp"
#include "frame/tab_page.hpp"
#include "frame_test_support.hpp"

using namespace dxfclean;
using namespace dxfclean::test;
using frame::DrawingFrame;
using frame::TabPage;

namespace {

class TabScrolling : public ::testing::Test {
protected:
    void SetUp() override {
        window = new DrawingFrame("t", {}, {{"/x/a.dxf", {square(0, 0, 10)}}});
        page = window->cur_page();
        canvas = page->canvas();
        ASSERT_TRUE(pump_until([this] { return page->page_w() > 0; }));
    }
    void TearDown() override { close_all_windows(); }

    void scroll(wxScrollBar* bar, wxEventType type, int pos) {
        const int orientation = bar == page->hbar() ? wxHORIZONTAL : wxVERTICAL;
        wxScrollEvent event(type, bar->GetId(), pos, orientation);
        event.SetEventObject(bar);
        bar->ProcessWindowEvent(event);
    }

    // Replaces the drawing by a rectangle whose width at the current scale is `content_w` pixels.
    void set_content_width(double content_w) {
        const double width = content_w / canvas->scale();
        canvas->set_path({Path{{{0, 0}, {width, 0}, {width, 1}, {0, 1}}, true}});
        canvas->re_calc();
        page->UpdateScrollbars();
    }

    DrawingFrame* window = nullptr;
    TabPage* page = nullptr;
    frame::DrawingPanel* canvas = nullptr;
};

}  // namespace

TEST(ScrollRange, ContentPlusMarginsTruncatedButAtLeastTheVisibleLength) {
    struct Case {
        double content;
        int margin;
        int visible;
        int range;
    };
    const Case cases[] = {
        {60.5, 20, 50, 100}, {60.99, 20, 50, 100}, {60.5, 20, 150, 150}, {60.5, 20, 100, 100},
        {0, 20, 0, 40},      {1e-9, 20, 30, 40},
        {1e300, 20, 10, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame::scroll_range(c.content, c.margin, c.visible), c.range) << c.content;
}

TEST_F(TabScrolling, RangesComeFromContentAndMarginsOrTheClientSize) {
    for (const double extra : {60.5, 60.99}) {
        const wxSize client = canvas->GetClientSize();
        set_content_width(client.x + extra);
        EXPECT_EQ(page->total_w(), client.x + 100) << extra;
        EXPECT_EQ(page->page_w(), client.x);
        EXPECT_EQ(page->hbar()->GetRange(), client.x + 100);
        EXPECT_EQ(page->hbar()->GetThumbSize(), client.x);
        EXPECT_EQ(page->hbar()->GetPageSize(), client.x);
        // The height of one unit is far below the client height: the bar cannot move.
        EXPECT_EQ(page->total_h(), client.y);
        EXPECT_EQ(page->vbar()->GetRange(), client.y);
    }
}

TEST_F(TabScrolling, EventPositionsAreClampedToTheRange) {
    const wxSize client = canvas->GetClientSize();
    set_content_width(client.x + 60.5);  // range client + 100: positions 0 to 100
    struct Case {
        wxEventType type;
        int pos;
        int expected;
    };
    const Case cases[] = {
        {wxEVT_SCROLL_THUMBTRACK, 37, 37},   {wxEVT_SCROLL_THUMBTRACK, -7, 0},
        {wxEVT_SCROLL_THUMBRELEASE, 10000, 100}, {wxEVT_SCROLL_LINEDOWN, 42, 42},
        {wxEVT_SCROLL_PAGEUP, 100, 100},     {wxEVT_SCROLL_TOP, 0, 0},
        {wxEVT_SCROLL_BOTTOM, 101, 100},     {wxEVT_SCROLL_CHANGED, 5, 5},
    };
    for (const Case& c : cases) {
        scroll(page->hbar(), c.type, c.pos);
        EXPECT_EQ(canvas->scroll_x(), c.expected) << c.pos;
        EXPECT_EQ(page->hbar()->GetThumbPosition(), c.expected) << c.pos;
        // The drawing moves with the scroll position: its left edge at 20 minus the position.
        EXPECT_EQ(canvas->world2screen(0, 0).first, 20 - c.expected) << c.pos;
    }
    for (const int pos : {-3, 0, 25}) {
        scroll(page->vbar(), wxEVT_SCROLL_THUMBTRACK, pos);
        EXPECT_EQ(canvas->scroll_y(), 0) << pos;
        EXPECT_EQ(page->vbar()->GetThumbPosition(), 0) << pos;
    }
    EXPECT_EQ(canvas->scroll_x(), 5);  // vertical events leave the horizontal position alone
}

TEST_F(TabScrolling, ScrollBeforeAnyUpdateIsForcedToZero) {
    // A page not yet laid out has had no scroll bar update.
    auto* holder = new wxFrame(nullptr, wxID_ANY, "holder");
    auto* p = new TabPage(holder, "/x/b.dxf", {square(0, 0, 10)});
    ASSERT_EQ(p->total_w(), 0);
    ASSERT_EQ(p->page_w(), 0);
    wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, p->hbar()->GetId(), 30, wxHORIZONTAL);
    event.SetEventObject(p->hbar());
    p->hbar()->ProcessWindowEvent(event);
    EXPECT_EQ(p->canvas()->scroll_x(), 0);
}
