// The preview window's keys under real input: the pointer clicks and the keys are typed through the
// X server, as a user would.
#include <gtest/gtest.h>
#include <wx/notebook.h>

#include "frame/drawing_frame.hpp"
#include "frame/drawing_panel.hpp"
#include "frame/tab_page.hpp"
#include "frame_test_support.hpp"

using namespace dxfclean;
using namespace dxfclean::test;
using frame::DrawingFrame;

namespace {

using WindowKeys = PreviewTest;

}  // namespace

TEST_F(WindowKeys, UndoAndRedoStillReachTheWindowAfterAClickOnOptimise) {
    // The doubled square goes in the run; the open line keeps the drawing's extents.
    const PathList before{square(0, 0, 10), square(0, 0, 10), line(20, 0, 30, 0)};
    DrawingFrame* f = open({{"/x/a.dxf", before}});
    frame::DrawingPanel* canvas = f->canvas();

    mouse_click(f->clean_btn());
    ASSERT_TRUE(
        pump_until([&] { return canvas->undo_depth() == 1 && f->clean_btn()->IsEnabled(); }));
    const PathList after = canvas->path();
    ASSERT_NE(after, before);

    press_key('z', wxMOD_CONTROL);
    EXPECT_TRUE(pump_until([&] { return canvas->path() == before; }));
    press_key('y', wxMOD_CONTROL);
    EXPECT_TRUE(pump_until([&] { return canvas->path() == after; }));

    // A click on empty canvas (a pan without movement) keeps the keys working too.
    mouse_click(canvas, wxPoint(canvas->GetClientSize().x - 5, canvas->GetClientSize().y - 5));
    press_key('z', wxMOD_CONTROL);
    EXPECT_TRUE(pump_until([&] { return canvas->path() == before; }));
}

TEST_F(WindowKeys, AClickOnTheCanvasGivesTheKeysBackToTheWindow) {
    const PathList before{square(0, 0, 10), line(20, 0, 30, 0)};
    DrawingFrame* f = open({{"/x/a.dxf", before}});
    frame::DrawingPanel* canvas = f->canvas();
    click(f->closed_only_btn());
    // Disabling the focused widget leaves the window without one, as a long run used to.
    f->save_btn()->SetFocus();
    f->save_btn()->Disable();
    f->save_btn()->Enable();
    pump();

    mouse_click(canvas, wxPoint(canvas->GetClientSize().x - 5, canvas->GetClientSize().y - 5));
    press_key('z', wxMOD_CONTROL);
    EXPECT_TRUE(pump_until([&] { return canvas->path() == before; }));
}
