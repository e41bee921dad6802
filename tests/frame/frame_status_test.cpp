// The preview window's status bar and its jumps to what is left to mend, under real clicks, drags
// and keys through the X server.
#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/scrolbar.h>
#include <wx/statusbr.h>

#include "common/console.hpp"
#include "frame/drawing_frame.hpp"
#include "frame/drawing_panel.hpp"
#include "frame/tab_page.hpp"
#include "frame/view_transform.hpp"
#include "frame_test_support.hpp"

using namespace dxfclean;
using namespace dxfclean::test;
using frame::DrawingFrame;
using frame::DrawingPanel;

namespace {

class StatusBar : public PreviewTest {
  protected:
    static std::string status(DrawingFrame* f, int field) {
        return f->GetStatusBar()->GetStatusText(field).utf8_string();
    }
    static wxPoint centre_of(DrawingPanel* canvas) {
        return {canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2};
    }
    static wxPoint on_screen(DrawingPanel* canvas, Point p) {
        const auto [x, y] = canvas->world2screen(p.x, p.y);
        return {x, y};
    }
    // Pixels of the mark's orange, give or take the toolkit's smoothing.
    static int mark_pixels(DrawingPanel* canvas) {
        const wxImage image = canvas_image(canvas);
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 90 &&
                         image.GetGreen(x, y) < 190 && image.GetBlue(x, y) < 80;
        return count;
    }
};

}  // namespace

TEST_F(StatusBar, CountsAfterLoadRunDragUndoAndTabChange) {
    // Two open lines, one the other reversed (the run removes one), and two closed squares.
    const PathList a{line(0, 20, 40, 20), line(40, 20, 0, 20), square(0, 0, 10), square(30, 0, 10)};
    DrawingFrame* f = open({{"/x/a.dxf", a}, {"/x/b.dxf", {square(0, 0, 10)}}});
    DrawingPanel* canvas = f->canvas();
    EXPECT_EQ(status(f, 0), "パス 4 · 閉 2 · 開 2 · 重なり 0");
    EXPECT_EQ(status(f, 1), "");

    mouse_click(f->clean_btn());
    ASSERT_TRUE(
        pump_until([&] { return canvas->undo_depth() == 1 && f->clean_btn()->IsEnabled(); }));
    const std::string summary = status(f, 0);
    EXPECT_TRUE(summary.starts_with("最適化 ")) << summary;
    EXPECT_NE(summary.find(" 秒: 閉 2 · 開 1 · 重なり 0 · パス 4 → 3 (重複 1"), std::string::npos)
        << summary;

    // A drag is an edit: the counts come back in place of the summary.
    const wxPoint edge = on_screen(canvas, {40, 5});  // right edge of the square at (30, 0)
    mouse_drag(canvas, edge, edge + wxPoint(0, 30));
    ASSERT_NE(canvas->path(), PathList{});
    EXPECT_EQ(status(f, 0), "パス 3 · 閉 2 · 開 1 · 重なり 0");

    press_key('z', wxMOD_CONTROL);
    ASSERT_TRUE(pump_until([&] { return canvas->undo_depth() == 1; }));
    EXPECT_EQ(status(f, 0), "パス 3 · 閉 2 · 開 1 · 重なり 0");
    press_key('z', wxMOD_CONTROL);
    ASSERT_TRUE(pump_until([&] { return canvas->path().size() == 4; }));
    // Undo looks for overlaps again: the two lines lie on each other.
    ASSERT_FALSE(canvas->overlaps().empty());
    EXPECT_EQ(status(f, 0),
              "パス 4 · 閉 2 · 開 2 · 重なり " + std::to_string(canvas->overlaps().size()));

    f->notebook()->SetSelection(1);
    pump();
    EXPECT_EQ(status(f, 0), "パス 1 · 閉 1 · 開 0 · 重なり 0");
}

TEST_F(StatusBar, F3AndShiftF3WalkTheOpenEndsThenTheOverlaps) {
    // A closed frame, a line inside it and a line along its bottom edge (an overlap).
    const PathList drawing{Path{{{0, 0}, {100, 0}, {100, 50}, {0, 50}}, true}, line(10, 10, 40, 10),
                           line(20, 0, 80, 0)};
    DrawingFrame* f = open({{"/x/a.dxf", drawing}});
    DrawingPanel* canvas = f->canvas();
    frame::TabPage* page = f->cur_page();
    // Overlaps are looked for after an edit: a pick (which records the drawing) and its undo.
    mouse_click(canvas, on_screen(canvas, {100, 25}));
    press_key('z', wxMOD_CONTROL);
    ASSERT_TRUE(pump_until([&] { return canvas->redo_depth() == 1; }));
    ASSERT_EQ(canvas->overlaps().size(), 1u);
    const auto [w, h] = canvas->GetClientSize();
    const double fitted = frame::fit_scale(canvas->view().extents(), w, h);
    point_at(canvas);

    struct Jump {
        int modifiers;
        const char* text;
        Point centre;
    };
    const Jump jumps[] = {
        {0, "開いた端 1 / 4", {10, 10}},        {0, "開いた端 2 / 4", {40, 10}},
        {0, "開いた端 3 / 4", {20, 0}},         {0, "開いた端 4 / 4", {80, 0}},
        {0, "重なり 1 / 1", {50, 0}},           {0, "開いた端 1 / 4", {10, 10}},
        {wxMOD_SHIFT, "重なり 1 / 1", {50, 0}}, {wxMOD_SHIFT, "開いた端 4 / 4", {80, 0}},
    };
    for (const Jump& jump : jumps) {
        press_key(WXK_F3, jump.modifiers);
        ASSERT_TRUE(pump_until([&] { return status(f, 1) == jump.text; }))
            << jump.text << " / " << status(f, 1);
        // Centred, zoomed in (an end) or at least fitted (the long overlap), scroll bars along.
        const wxPoint at = on_screen(canvas, jump.centre);
        EXPECT_LE(std::abs(at.x - w / 2), 1) << jump.text;
        EXPECT_LE(std::abs(at.y - h / 2), 1) << jump.text;
        if (std::string(jump.text).starts_with("開")) {
            EXPECT_GT(canvas->scale(), 5 * fitted) << jump.text;
        } else {
            EXPECT_EQ(canvas->scale(), fitted) << jump.text;
        }
        EXPECT_EQ(page->hbar()->GetThumbPosition(),
                  std::min(canvas->scroll_x(), page->total_w() - page->page_w()));
        EXPECT_EQ(page->vbar()->GetThumbPosition(),
                  std::min(canvas->scroll_y(), page->total_h() - page->page_h()));
        EXPECT_GT(mark_pixels(canvas), 20) << jump.text;
    }
    // A mark, never an edit.
    EXPECT_EQ(canvas->path(), drawing);
    EXPECT_EQ(canvas->selected_index(), std::nullopt);
    EXPECT_EQ(canvas->undo_depth(), 0u);
    EXPECT_EQ(canvas->redo_depth(), 1u);
    EXPECT_EQ(status(f, 0), "パス 3 · 閉 1 · 開 2 · 重なり 1");

    // The next action (a click on empty canvas) takes the mark away.
    mouse_click(canvas, wxPoint(5, 5));
    EXPECT_EQ(canvas->marked_problem(), std::nullopt);
    EXPECT_EQ(mark_pixels(canvas), 0);
    EXPECT_EQ(status(f, 1), "");
}

TEST_F(StatusBar, F3SaysWhenNothingIsLeft) {
    DrawingFrame* f = open({{"/x/a.dxf", {square(0, 0, 10), square(20, 0, 10)}}});
    DrawingPanel* canvas = f->canvas();
    const double scale = canvas->scale();
    point_at(canvas);
    press_key(WXK_F3);
    ASSERT_TRUE(pump_until([&] { return status(f, 1) == "残った問題はありません"; }));
    EXPECT_EQ(canvas->marked_problem(), std::nullopt);
    EXPECT_EQ(canvas->scale(), scale);
    EXPECT_EQ(mark_pixels(canvas), 0);
}
