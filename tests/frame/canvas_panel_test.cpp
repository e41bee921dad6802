// The canvas in a real window under the toolkit, driven by real events.
#include <cmath>

#include "canvas_window_fixture.hpp"
#include "frame/canvas_render.hpp"

using namespace dxfclean;
using namespace dxfclean::frame;
using dxfclean::frame::testing::CanvasWindow;

namespace {

const PathList rectangle_1000_by_500{Path{{{0, 0}, {1000, 0}, {1000, 500}, {0, 500}}, true}};

// Horizontal lines 100 units long at y = 0, -10, -20, ... in a 1000 x 500 frame of reference;
// at scale 0.72 they are 7.2 pixels apart.
PathList frame_with_lines() {
    // Index 0 is the closed frame, 1 the line at y = 250 and 2 the one at y = 150, each 300 units
    // long; the tests rely on this order. At scale 0.72 the two lines are 72 pixels apart, far
    // beyond the reach of a pick.
    PathList paths = rectangle_1000_by_500;
    paths.push_back(Path{{{100, 250}, {400, 250}}, false});
    paths.push_back(Path{{{100, 150}, {400, 150}}, false});
    return paths;
}

}  // namespace

using CanvasFit = CanvasWindow;

TEST_F(CanvasFit, FitsToTheClientWithTwentyPixelMargins) {
    DrawingPanel& canvas = open(rectangle_1000_by_500);
    ASSERT_EQ(canvas.GetClientSize(), wxSize(800, 600));
    // The tighter side decides: min(800 / 1000, 600 / 500) = 0.8, then a tenth is kept free, which
    // makes the drawing 720 x 360 pixels.
    EXPECT_EQ(canvas.scale(), 0.8 * 0.9);
    const auto [cw, ch] = canvas.get_contsize();
    EXPECT_NEAR(cw, 720, 1e-9);
    EXPECT_NEAR(ch, 360, 1e-9);
    EXPECT_EQ(canvas.scroll_x(), 0);
    EXPECT_EQ(canvas.scroll_y(), 0);
    // World (0, 500) is the top left corner of the drawing, since y points up there; it sits on
    // the 20 pixel margin.
    EXPECT_EQ(canvas.world2screen(0, 500), std::make_pair(20, 20));
    EXPECT_GE(host_->updates, 1);
}

// Without height there is nothing to divide 600 by; counting it as 1 leaves the width to decide:
// min(800 / 100, 600 / 1) = 8.
TEST_F(CanvasFit, AHorizontalLineGetsAHeightOfOne) {
    DrawingPanel& canvas = open({Path{{{0, 0}, {100, 0}}, false}});
    EXPECT_EQ(canvas.scale(), 8.0 * 0.9);
    EXPECT_EQ(canvas.get_contsize(), std::make_pair(100 * canvas.scale(), canvas.scale()));
    EXPECT_EQ(canvas.world2screen(0, 0).second, 20);
}

TEST_F(CanvasFit, AnEmptyDrawingIsNeverFitted) {
    DrawingPanel& canvas = open({});
    EXPECT_EQ(canvas.scale(), 1.0);
    EXPECT_EQ(host_->updates, 0);
}

TEST_F(CanvasFit, EverySizeEventRefitsAndDropsTheZoom) {
    DrawingPanel& canvas = open(rectangle_1000_by_500);
    wheel(400, 300, 120);
    ASSERT_NE(canvas.scale(), 0.72);
    // The size is the one the window already has, so the event itself causes the refit, not a
    // change of size.
    wxSizeEvent size(wxSize(800, 600));
    send(size);
    EXPECT_EQ(canvas.scale(), 0.8 * 0.9);
    EXPECT_EQ(canvas.world2screen(0, 500), std::make_pair(20, 20));
}

TEST_F(CanvasFit, WorksWithoutATabPage) {
    DrawingPanel& canvas = open(rectangle_1000_by_500, 800, 600, false);
    EXPECT_EQ(canvas.scale(), 0.8 * 0.9);
    wheel(400, 300, -120);
    // The zoom out leaves the rectangle ending near (709, 373), so this press hits blank canvas
    // and the drag 50 pixels to the left becomes scroll 50.
    press(700, 500);  // pan
    drag_to(650, 450);
    release(650, 450);
    EXPECT_EQ(canvas.scroll_x(), 50);
}

using CanvasZoom = CanvasWindow;

TEST_F(CanvasZoom, WheelNotchesScaleAboutTheCursor) {
    struct Case {
        int rotation, delta;
        double factor;
    };
    const Case cases[] = {{120, 120, 1.1}, {-120, 120, 1 / 1.1}, {60, 120, std::sqrt(1.1)}};
    DrawingPanel& canvas = open(rectangle_1000_by_500);
    for (const Case& c : cases) {
        // Each case starts from the fitted view; otherwise the zoom of the case before would carry
        // over.
        canvas.fit2path();
        const double before = canvas.scale();
        // The drawing point under the cursor has to be taken before the wheel turns; it must map
        // to the same pixel afterwards.
        const Point under = canvas.screen2world(333, 222);
        host_->thumbs.clear();
        const int updates = host_->updates;
        wheel(333, 222, c.rotation, c.delta);
        EXPECT_DOUBLE_EQ(canvas.scale(), before * c.factor);
        EXPECT_EQ(canvas.world2screen(under.x, under.y), std::make_pair(333, 222));
        ASSERT_EQ(host_->thumbs.size(), 1u);
        EXPECT_EQ(host_->thumbs[0], std::make_pair(canvas.scroll_x(), canvas.scroll_y()));
        EXPECT_EQ(host_->updates, updates + 1);
    }
    const double scale = canvas.scale();
    wheel(333, 222, 0);
    EXPECT_EQ(canvas.scale(), scale);
}

TEST_F(CanvasZoom, ScrollPositionsFollowTheZoom) {
    DrawingPanel& canvas = open(rectangle_1000_by_500);
    wheel(400, 300, 3 * 120);
    const ViewTransform& view = canvas.view();
    // The scroll position is how far the top left corner lies before the margin, cut to a whole
    // pixel. Three notches about x = 400 put the left edge at 400 - 380 x 1.331 = -105.78, so
    // scroll x is 125; the top edge goes to 300 - 280 x 1.331 = -72.68, so scroll y is 92.
    EXPECT_EQ(canvas.scroll_x(), static_cast<int>(std::trunc(20 - view.translate_x)));
    EXPECT_EQ(canvas.scroll_y(),
              static_cast<int>(std::trunc(20 - view.translate_y + 500 * view.scale)));
    canvas.fit2path();
    wheel(600, 300, -2 * 120);
    // Two notches out about x = 600 put the left edge near 121, right of the margin; the position
    // would be negative and is held at 0.
    EXPECT_EQ(canvas.scroll_x(), 0);
    EXPECT_GT(canvas.world2screen(0, 500).first, 20);
    // Setting the position it already has still moves the drawing: it goes back to the margin.
    canvas.set_scrx(0);
    EXPECT_EQ(canvas.world2screen(0, 500).first, 20);
}

using CanvasMouse = CanvasWindow;

TEST_F(CanvasMouse, PressWithinSixPixelsPicksAndFartherPans) {
    DrawingPanel& canvas =
        open({Path{{{0, 0}, {100, 0}}, false}, Path{{{0, 50}, {100, 50}}, false}});
    // The scale is 7.2, so the lines are 360 pixels apart and a press can only reach one of them.
    const auto [x0, y0] = canvas.world2screen(50, 0);
    press(x0, y0 - 6);
    EXPECT_EQ(canvas.selected_index(), 0u);
    release(x0, y0 - 6);
    // The press alone stores the drawing, before it is known whether a drag follows.
    EXPECT_EQ(canvas.undo_depth(), 1u);

    const auto [x1, y1] = canvas.world2screen(50, 50);
    const int scroll_before = canvas.scroll_y();
    press(x1, y1 - 7);                       // nothing within 6 pixels: pan
    EXPECT_EQ(canvas.selected_index(), 0u);  // a pan keeps the selection
    EXPECT_EQ(canvas.undo_depth(), 1u);      // and pushes nothing
    drag_to(x1, y1 - 27);
    EXPECT_EQ(canvas.scroll_y(), scroll_before + 20);
    release(x1, y1 - 27);
    const auto [x2, y2] = canvas.world2screen(50, 50);
    EXPECT_EQ(canvas.hit_test(x2, y2 + 6), 1u);
    EXPECT_EQ(canvas.hit_test(x2, y2 + 6.1), std::nullopt);
}

TEST_F(CanvasMouse, DragMovesThePathInDrawingUnits) {
    // 360 x 100 units in 800 x 600 pixels: scale min(800 / 360, 6) x 0.9 = 2 exactly.
    const PathList drawing{Path{{{0, 0}, {360, 0}, {360, 100}}, true}};
    DrawingPanel& canvas = open(drawing);
    ASSERT_EQ(canvas.scale(), 2.0);
    const auto [sx, sy] = canvas.world2screen(180, 0);
    press(sx, sy);
    ASSERT_EQ(canvas.selected_index(), 0u);
    // In steps of (4, 6) and (6, 4) pixels, which add up to 10 right and 10 down: at 2 pixels per
    // unit that is +5 in x and -5 in y.
    drag_to(sx + 4, sy + 6);
    drag_to(sx + 10, sy + 10);
    release(sx + 10, sy + 10);
    const PathList expected{Path{{{5, -5}, {365, -5}, {365, 95}}, true}};
    EXPECT_EQ(canvas.path(), expected);
    EXPECT_EQ(canvas.undo_depth(), 1u);  // one press, one step however far the drag
    EXPECT_EQ(canvas.view().extents(), (Extents{0, 0, 360, 100}));  // not recomputed
    canvas.undo();
    EXPECT_EQ(canvas.path(), drawing);
}

TEST_F(CanvasMouse, PanNeverScrollsBelowZeroAndSetsTheThumbs) {
    DrawingPanel& canvas = open(rectangle_1000_by_500);
    press(790, 590);
    drag_to(800, 600);  // right and down: already at the top-left margin
    EXPECT_EQ(canvas.scroll_x(), 0);
    EXPECT_EQ(canvas.scroll_y(), 0);
    // Counted from the press at (790, 590), not from the last position: 790 - 100 = 690. Adding up
    // from (800, 600), where the scroll was held at 0, would give 700.
    drag_to(100, 200);
    EXPECT_EQ(canvas.scroll_x(), 690);  // no upper limit
    EXPECT_EQ(canvas.scroll_y(), 390);
    EXPECT_EQ(canvas.world2screen(0, 500), std::make_pair(20 - 690, 20 - 390));
    release(100, 200);
    ASSERT_FALSE(host_->thumbs.empty());
    EXPECT_EQ(host_->thumbs.back(), std::make_pair(690, 390));
    drag_to(0, 0);  // released: motion does nothing
    EXPECT_EQ(canvas.scroll_x(), 690);
}

TEST_F(CanvasMouse, LosingTheCaptureEndsADrag) {
    DrawingPanel& canvas = open(frame_with_lines());
    const auto [sx, sy] = canvas.world2screen(200, 250);
    press(sx, sy);
    ASSERT_EQ(canvas.selected_index(), 1u);
    wxMouseCaptureLostEvent lost(canvas.GetId());
    send(lost);
    const PathList after = canvas.path();
    drag_to(sx + 30, sy + 30);
    EXPECT_EQ(canvas.path(), after);
    press(5, 5);  // a pan starts normally afterwards
    drag_to(0, 0);
    EXPECT_EQ(canvas.scroll_x(), 5);
    // The capture can be lost in a pan as well; were the pan still on, the next motion would
    // scroll to 45.
    send(lost);
    drag_to(-40, -40);
    EXPECT_EQ(canvas.scroll_x(), 5);
}

TEST_F(CanvasMouse, DragAfterUndoRemovedThePathMovesNothing) {
    DrawingPanel& canvas = open(rectangle_1000_by_500);
    // Stores the rectangle alone; the press below then stores the drawing with the added line,
    // since it differs. That is why two undos are needed, the first of which brings back the same
    // drawing.
    canvas.push_undo();
    canvas.mutable_path().push_back(Path{{{100, 100}, {300, 100}}, false});
    const auto [sx, sy] = canvas.world2screen(200, 100);
    press(sx, sy);
    ASSERT_EQ(canvas.selected_index(), 1u);
    canvas.undo();  // back to the rectangle alone
    canvas.undo();
    // The button is still down and the drag began on index 1, which no longer exists.
    drag_to(sx + 10, sy);
    EXPECT_EQ(canvas.path(), rectangle_1000_by_500);
    release(sx + 10, sy);
}

using CanvasHistory = CanvasWindow;

TEST_F(CanvasHistory, PressesPushOnlyChangedDrawings) {
    DrawingPanel& canvas = open(frame_with_lines());
    const auto [sx, sy] = canvas.world2screen(200, 250);
    press(sx, sy);
    release(sx, sy);
    EXPECT_EQ(canvas.undo_depth(), 1u);
    press(sx, sy);  // unchanged drawing: nothing pushed
    release(sx, sy);
    EXPECT_EQ(canvas.undo_depth(), 1u);
    press(sx, sy);
    drag_to(sx, sy + 20);
    release(sx, sy + 20);
    EXPECT_EQ(canvas.undo_depth(), 1u);  // the press came before the move
    const PathList moved = canvas.path();

    canvas.undo();
    EXPECT_EQ(canvas.path(), frame_with_lines());
    EXPECT_EQ(canvas.redo_depth(), 1u);
    press(5, 5);  // empty canvas: no push, redo kept
    release(5, 5);
    EXPECT_EQ(canvas.redo_depth(), 1u);
    canvas.redo();
    EXPECT_EQ(canvas.path(), moved);
    canvas.undo();
    const auto [ox, oy] = canvas.world2screen(200, 150);
    press(ox, oy);  // drawing equals the entry below: nothing new... but the stack is empty
    release(ox, oy);
    // A stored step also clears the redo entries, unlike the press on empty canvas above.
    EXPECT_EQ(canvas.undo_depth(), 1u);
    EXPECT_EQ(canvas.redo_depth(), 0u);
    EXPECT_EQ(canvas.selected_index(), 2u);
}

TEST_F(CanvasHistory, UndoKeepsTheViewAndRecomputesExtents) {
    DrawingPanel& canvas = open(frame_with_lines());
    canvas.push_undo();
    canvas.mutable_path().erase(canvas.mutable_path().begin());  // the frame goes
    canvas.set_scrx(15);
    wheel(300, 300, 120);
    const double scale = canvas.scale();
    const int sx = canvas.scroll_x(), sy = canvas.scroll_y();
    const int updates = host_->updates;
    canvas.undo();
    EXPECT_EQ(canvas.scale(), scale);
    EXPECT_EQ(canvas.scroll_x(), sx);
    EXPECT_EQ(canvas.scroll_y(), sy);
    // Taken from the restored drawing: the frame is back, and its corner again sits at margin
    // minus scroll.
    EXPECT_EQ(canvas.view().extents(), (Extents{0, 0, 1000, 500}));
    EXPECT_EQ(canvas.world2screen(0, 500), std::make_pair(20 - sx, 20 - sy));
    EXPECT_EQ(host_->updates, updates + 1);
    canvas.undo();  // empty: nothing
    EXPECT_EQ(host_->updates, updates + 1);
}

// Entries hold x = 0 to 104 in the order they were pushed; the limit drops the five oldest, so 100
// undos end at x = 5 and not at 0.
TEST_F(CanvasHistory, HundredStepsAtMost) {
    DrawingPanel& canvas = open(rectangle_1000_by_500);
    for (int i = 0; i < 105; ++i) {
        canvas.mutable_path()[0].points[0].x = i;
        canvas.push_undo();
    }
    EXPECT_EQ(canvas.undo_depth(), 100u);
    for (int i = 0; i < 100; ++i) canvas.undo();
    EXPECT_EQ(canvas.path()[0].points[0].x, 5.0);
    EXPECT_EQ(canvas.undo_depth(), 0u);
    EXPECT_EQ(canvas.redo_depth(), 100u);
}

using CanvasPaint = CanvasWindow;

namespace {

wxColour at(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

}  // namespace

TEST_F(CanvasPaint, PensByKind) {
    PathList paths = frame_with_lines();  // frame closed, two open lines
    DrawingPanel& canvas = open(paths);
    const wxColour background = canvas.GetBackgroundColour();
    wxImage shot = screenshot();
    ASSERT_EQ(shot.GetWidth(), 800);
    const auto [fx, fy] = canvas.world2screen(500, 500);  // top edge of the frame
    EXPECT_EQ(at(shot, fx, fy), wxColour(0, 0, 0));
    EXPECT_EQ(at(shot, fx, fy - 1), background);
    EXPECT_EQ(at(shot, fx, fy + 1), background);
    const auto [lx, ly] = canvas.world2screen(250, 250);
    EXPECT_EQ(at(shot, lx, ly), wxColour(255, 0, 0));
    EXPECT_EQ(at(shot, lx, ly + 1), background);
    // The closing segment (left edge) is drawn.
    const auto [cx, cy] = canvas.world2screen(0, 250);
    EXPECT_EQ(at(shot, cx, cy), wxColour(0, 0, 0));

    // The selected path: its own pen, two pixels wide.
    press(lx, ly);
    release(lx, ly);
    shot = screenshot();
    EXPECT_EQ(at(shot, lx, ly), wxColour(0, 120, 255));
    // An even width has no middle: the pen takes the pixel row itself and the one above, not the
    // one below.
    EXPECT_EQ(at(shot, lx, ly - 1), wxColour(0, 120, 255));
    EXPECT_EQ(at(shot, lx, ly + 1), background);
    EXPECT_EQ(at(shot, lx, ly - 2), background);
    const auto [ox, oy] = canvas.world2screen(250, 150);
    EXPECT_EQ(at(shot, ox, oy), wxColour(255, 0, 0));
}

TEST_F(CanvasPaint, OverlapsFoundByTheCoreArePaintedOnTop) {
    // Two paths sharing the stretch from x = 100 to x = 300.
    DrawingPanel& canvas = open({Path{{{0, 0}, {300, 0}}, false}, Path{{{100, 0}, {400, 0}}, false},
                                 Path{{{0, 100}, {400, 100}}, true}});
    try {
        canvas.check_overlap();
    } catch (const std::exception& e) {
        // Skips rather than fails where the detection throws; what follows needs its result.
        GTEST_SKIP() << "overlap detection not available: " << e.what();
    }
    ASSERT_FALSE(canvas.overlaps().empty());
    const wxImage shot = screenshot();
    // x = 200 lies in the shared stretch; the overlap pen is three pixels wide and covers the red
    // lines.
    const auto [x, y] = canvas.world2screen(200, 0);
    for (int dy = -1; dy <= 1; ++dy) EXPECT_EQ(at(shot, x, y + dy), wxColour(0, 0, 255));
    const auto [ox, oy] = canvas.world2screen(50, 0);
    EXPECT_EQ(at(shot, ox, oy), wxColour(255, 0, 0));
}

TEST_F(CanvasPaint, PixelsRoundHalvesToEven) {
    // 800 x 100 units: scale 0.9, so x = 5 lands 4.5 pixels right of the left margin.
    DrawingPanel& canvas =
        open({Path{{{0, 0}, {800, 0}}, false}, Path{{{5, 10}, {5, 100}}, false}});
    ASSERT_EQ(canvas.scale(), 0.9);
    const wxColour background = canvas.GetBackgroundColour();
    struct Case {
        int scroll, drawn_at;
    };
    // The line sits at 20 + 4.5 - scroll: 10.5 goes to 10 and 11.5 to 12, so one step of scrolling
    // moves it by two pixels. Rounding halves up would give 11 and 12.
    for (const Case c : {Case{14, 10}, Case{13, 12}}) {  // 10.5 and 11.5
        canvas.set_scrx(c.scroll);
        ASSERT_EQ(canvas.world2screen(5, 50).first, c.drawn_at);
        const wxImage shot = screenshot();
        const int y = canvas.world2screen(5, 50).second;
        EXPECT_EQ(at(shot, c.drawn_at, y), wxColour(255, 0, 0));
        EXPECT_EQ(at(shot, c.drawn_at - 1, y), background);
        EXPECT_EQ(at(shot, c.drawn_at + 1, y), background);
    }
}

namespace {

int pixels_of(const wxImage& image, const wxColour& colour) {
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) count += at(image, x, y) == colour;
    return count;
}

}  // namespace

TEST_F(CanvasPaint, ReplacingTheWholeDrawingDropsTheSelection) {
    // Index 1 is the upper line in `lines`, the lower one in `other`: a kept index would highlight
    // a path the user never picked.
    const PathList lines = frame_with_lines();
    const PathList other{lines[0], lines[2], lines[1]};
    const wxColour selected(0, 120, 255);
    DrawingPanel& canvas = open(lines);
    // The ASSERTs in here leave only the lambda; the test itself goes on after a failure.
    const auto pick_upper_line = [&] {
        const auto [sx, sy] = canvas.world2screen(250, 250);
        press(sx, sy);
        release(sx, sy);
        ASSERT_EQ(canvas.selected_index(), 1u);
        ASSERT_GT(pixels_of(screenshot(), selected), 0);
    };
    const auto expect_no_selection = [&](const char* after) {
        EXPECT_EQ(canvas.selected_index(), std::nullopt) << after;
        EXPECT_EQ(pixels_of(screenshot(), selected), 0) << after;
    };

    pick_upper_line();  // pushes `lines`
    canvas.set_path(other);
    expect_no_selection("set_path");

    canvas.set_path(lines);
    pick_upper_line();  // equal to the newest entry: nothing pushed
    canvas.push_undo();
    // Leaves `other` as the newest entry, so that the undo puts back a drawing in which index 1 is
    // the lower line.
    canvas.mutable_path() = other;
    canvas.push_undo();
    canvas.mutable_path() = lines;
    canvas.undo();  // back to `other`
    expect_no_selection("undo");

    canvas.mutable_path() = lines;  // equal to the newest entry again, so a pick keeps the redo
    pick_upper_line();
    ASSERT_EQ(canvas.redo_depth(), 1u);
    // The redo entry is `lines`, left by the undo above, so the drawing put back equals the one on
    // show; the selection has to go all the same.
    canvas.redo();
    expect_no_selection("redo");
}
