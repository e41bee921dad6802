// The optimisation button and the open-path deletion button of the preview window.
#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/scrolbar.h>

#include <memory>
#include <string>
#include <vector>

#include "common/console.hpp"
#include "common/error.hpp"
#include "frame/drawing_frame.hpp"
#include "frame/drawing_panel.hpp"
#include "frame/tab_page.hpp"
#include "frame_test_support.hpp"

using namespace dxfclean;
using namespace dxfclean::test;
using frame::DrawingFrame;
using frame::TabPage;

namespace {

class CleanupButtons : public PreviewTest {
protected:
    static std::string label(wxButton* b) { return b->GetLabel().utf8_string(); }
};

}  // namespace

TEST_F(CleanupButtons, OptimisationShowsItsBusyLabelWhileRunningAndRestoresIt) {
    DrawingFrame* f = open({{"/x/a.dxf", {square(0, 0, 10), line(0, 0, 10, 0)}}});
    // The run waits in its first step until the window has been looked at.
    StepGate gate;
    f->set_clean_step_hook(gate.hook());
    console::Capture cap;
    click(f->clean_btn());
    ASSERT_TRUE(pump_until([&] { return gate.reached(); }));
    EXPECT_EQ(label(f->clean_btn()), "処理中...");
    for (wxButton* b : {f->clean_btn(), f->closed_only_btn(), f->save_btn(), f->settings_btn()})
        EXPECT_FALSE(b->IsEnabled()) << label(b);
    gate.open();
    ASSERT_TRUE(pump_until([&] { return !f->clean_running(); }));

    EXPECT_EQ(label(f->clean_btn()), "最適化");
    for (wxButton* b : {f->clean_btn(), f->closed_only_btn(), f->save_btn(), f->settings_btn()})
        EXPECT_TRUE(b->IsEnabled()) << label(b);
    EXPECT_EQ(f->canvas()->undo_depth(), 1u);
}

TEST_F(CleanupButtons, AFailingPassIsReportedAndTheRestSkipped) {
    // The line lies along the square's bottom edge: an overlap to find after the failure.
    const PathList drawing{square(0, 0, 10), line(0, 0, 10, 0)};
    DrawingFrame* f = open({{"/x/a.dxf", drawing}});
    std::vector<std::string> started;  // written on the run's thread, read after it ended
    f->set_clean_step_hook([&](std::string_view step, bool finished) {
        if (!finished) started.emplace_back(step);
        if (step == "pass1") throw Error("pass1 broke");
    });
    console::Capture cap;
    click(f->clean_btn());
    ASSERT_TRUE(pump_until([&] { return !f->clean_running(); }));

    EXPECT_EQ(cap.lines(), "OnClean エラー: pass1 broke\n");
    EXPECT_NE(cap.traces().find("pass1 broke"), std::string::npos);
    EXPECT_EQ(started, (std::vector<std::string>{"pass1"}));
    EXPECT_EQ(f->canvas()->path(), drawing);
    EXPECT_FALSE(f->canvas()->overlaps().empty());  // overlap detection still ran
    EXPECT_EQ(label(f->clean_btn()), "最適化");
    EXPECT_TRUE(f->clean_btn()->IsEnabled());
    // The snapshot taken before the passes can undo whatever they left.
    EXPECT_EQ(f->canvas()->undo_depth(), 1u);
}

TEST_F(CleanupButtons, TheRunKeepsTheCanvasItStartedWithWhenTheTabChanges) {
    DrawingFrame* f = open({{"/x/a.dxf", {square(0, 0, 10)}}, {"/x/b.dxf", {square(0, 0, 5)}}});
    TabPage* first = f->cur_page();
    StepGate gate;
    f->set_clean_step_hook(gate.hook());
    console::Capture cap;
    click(f->clean_btn());
    ASSERT_TRUE(pump_until([&] { return gate.reached(); }));
    f->notebook()->SetSelection(1);
    gate.open();
    ASSERT_TRUE(pump_until([&] { return !f->clean_running(); }));
    EXPECT_NE(f->cur_page(), first);
    EXPECT_EQ(first->canvas()->undo_depth(), 1u);
    EXPECT_EQ(f->canvas()->undo_depth(), 0u);
}

TEST_F(CleanupButtons, OpenPathDeletionOfAnAllOpenDrawingEmptiesIt) {
    DrawingFrame* f =
        open({{"/x/a.dxf", {line(0, 0, 100, 0), line(0, 0, 100, 0), line(100, 0, 100, 50)}}});
    frame::DrawingPanel* canvas = f->canvas();
    TabPage* page = f->cur_page();
    console::Capture cap;
    click(f->closed_only_btn());

    EXPECT_TRUE(canvas->path().empty());
    EXPECT_TRUE(canvas->overlaps().empty());
    // Extents recomputed to 0: the drawing origin sits at the margins.
    EXPECT_EQ(canvas->world2screen(0, 0), (std::pair{20, 20}));
    const wxSize client = canvas->GetClientSize();
    EXPECT_EQ(page->total_w(), client.x);
    EXPECT_EQ(page->total_h(), client.y);
    EXPECT_EQ(page->hbar()->GetRange(), client.x);
    EXPECT_EQ(canvas->undo_depth(), 1u);
    EXPECT_EQ(cap.lines(), "");
    EXPECT_EQ(label(f->clean_btn()), "最適化");
}

TEST_F(CleanupButtons, OpenPathDeletionKeepsClosedPathsInOrderAndIsOneUndoStep) {
    // The bottom edges of the two closed squares overlap, which is found again after the deletion.
    const PathList drawing{line(0, 0, 1, 1), square(0, 0, 10), square(20, 0, 5, false),
                           square(5, 0, 10)};
    DrawingFrame* f = open({{"/x/a.dxf", drawing}});
    frame::DrawingPanel* canvas = f->canvas();
    click(f->closed_only_btn());
    EXPECT_EQ(canvas->path(), (PathList{square(0, 0, 10), square(5, 0, 10)}));
    EXPECT_FALSE(canvas->overlaps().empty());
    // Extents from the remaining paths: (0, 10) is the top-left corner now.
    EXPECT_EQ(canvas->world2screen(0, 10), (std::pair{20, 20}));

    // A second deletion changes nothing but is still recorded, unless equal to the last entry.
    click(f->closed_only_btn());
    EXPECT_EQ(canvas->undo_depth(), 2u);
    click(f->closed_only_btn());
    EXPECT_EQ(canvas->undo_depth(), 2u);
    canvas->undo();
    canvas->undo();
    EXPECT_EQ(canvas->path(), drawing);
}

TEST_F(CleanupButtons, WithoutASelectedTabBothButtonsDoNothing) {
    DrawingFrame* f = open({{"/x/a.dxf", {square(0, 0, 10)}}});
    f->notebook()->DeleteAllPages();
    ASSERT_EQ(f->canvas(), nullptr);
    EXPECT_EQ(f->dxf_filepath(), "");
    auto label_in_yield = std::make_shared<std::string>("not run");  // outlives this test body
    f->CallAfter([f, label_in_yield] { *label_in_yield = label(f->clean_btn()); });
    console::Capture cap;
    click(f->clean_btn());
    click(f->closed_only_btn());
    EXPECT_EQ(label(f->clean_btn()), "最適化");
    EXPECT_TRUE(f->clean_btn()->IsEnabled());
    EXPECT_EQ(*label_in_yield, "not run");  // no events were processed
    EXPECT_EQ(cap.lines(), "");
}

TEST_F(CleanupButtons, BothButtonsDropTheSelectionTheyWouldLeavePointingElsewhere) {
    // The square at (0, 0) is picked; both buttons remove a path before it, so its index comes to
    // name the square at (30, 0).
    struct Case {
        const char* button;
        PathList drawing;
        std::size_t paths_after;
    };
    const Case cases[] = {
        {"最適化",
         {line(0, 20, 40, 20), line(40, 20, 0, 20), square(0, 0, 10), square(30, 0, 10)},
         3},
        {"オープンパス削除", {line(0, 20, 40, 20), square(0, 0, 10), square(30, 0, 10)}, 2},
    };
    for (const Case& c : cases) {
        DrawingFrame* f = open({{"/x/a.dxf", c.drawing}});
        frame::DrawingPanel* canvas = f->canvas();
        const auto [sx, sy] = canvas->world2screen(0, 5);  // left edge of the square at (0, 0)
        mouse_click(canvas, wxPoint(sx, sy));
        ASSERT_EQ(canvas->selected_index(), c.drawing.size() - 2) << c.button;
        console::Capture cap;
        mouse_click(c.button == std::string("最適化") ? f->clean_btn() : f->closed_only_btn());
        ASSERT_TRUE(pump_until([&] { return canvas->path().size() == c.paths_after; }))
            << c.button;
        ASSERT_LT(c.drawing.size() - 2, canvas->path().size()) << "the index names a path";
        EXPECT_EQ(canvas->selected_index(), std::nullopt) << c.button;
        f->Destroy();
        pump();
    }
}
