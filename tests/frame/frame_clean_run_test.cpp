// The optimisation run on its own thread, under real clicks: the progress window of a long run, a
// window that stays live meanwhile, the stop that leaves everything as it was, the outcome equal
// to the run made in place, and a window closed while the run is under way.
#include <gtest/gtest.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "cleanup/check_overlap.hpp"
#include "cleanup/optimize.hpp"
#include "common/console.hpp"
#include "frame/drawing_frame.hpp"
#include "frame/drawing_panel.hpp"
#include "frame/progress_window.hpp"
#include "frame/user_settings.hpp"
#include "frame/view_transform.hpp"
#include "frame_test_support.hpp"

using namespace dxfclean;
using namespace dxfclean::test;
using frame::DrawingFrame;
using frame::DrawingPanel;
using frame::ProgressWindow;

namespace {

using namespace std::chrono_literals;

// Every field of a view: what a stop must leave exactly as it was.
auto view_fields(const frame::ViewTransform& v) {
    return std::tuple(v.scale, v.translate_x, v.translate_y, v.scroll_x, v.scroll_y, v.minx, v.miny,
                      v.maxx, v.maxy, v.content_w, v.content_h);
}

// A run that takes `per_step` in each of its six pass steps, counting the steps it started. The
// counts are shared with the hook, which the run's thread may call after a failed test has ended.
struct SlowSteps {
    struct Counts {
        std::atomic<int> started = 0;
        std::atomic<int> calls = 0;
    };
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
    int started() const { return counts->started; }
    int calls() const { return counts->calls; }
    cleanup::StepHook hook(std::chrono::milliseconds per_step) const {
        return [counts = counts, per_step](std::string_view, bool finished) {
            ++counts->calls;
            if (finished) return;
            ++counts->started;
            std::this_thread::sleep_for(per_step);
        };
    }
};

class CleanRun : public PreviewTest {
  protected:
    static std::string text(const wxWindow* w) { return w->GetLabel().utf8_string(); }
    static std::string status(DrawingFrame* f) {
        return f->GetStatusBar()->GetStatusText(0).utf8_string();
    }
    static bool wait_progress(DrawingFrame* f) {
        return pump_until([f] { return f->clean_progress() != nullptr; }, 2000);
    }
    static bool wait_end(DrawingFrame* f) {
        return pump_until([f] { return !f->clean_running(); }, 5000);
    }
    static wxPoint on_screen(DrawingPanel* canvas, Point p) {
        const auto [x, y] = canvas->world2screen(p.x, p.y);
        return {x, y};
    }
    // Two open strokes drawn back and forth over each other, two squares: every run changes it.
    static PathList messy() {
        return {line(0, 20, 40, 20), line(40, 20, 0, 20), square(0, 0, 10), square(30, 0, 10)};
    }
};

}  // namespace

TEST_F(CleanRun, ALongRunShowsItsProgressWhileTheWindowKeepsPaintingAndResizing) {
    DrawingFrame* f = open({{"/x/a.dxf", messy()}});
    DrawingPanel* canvas = f->canvas();
    auto paints = std::make_shared<int>(0);  // the canvas may paint after this test's end
    canvas->Bind(wxEVT_PAINT, [paints](wxPaintEvent& event) {
        ++*paints;
        event.Skip();
    });
    // Slow steps, and the run held as end trimming starts, until the window has been looked at.
    SlowSteps slow;
    StepGate gate;
    f->set_clean_step_hook(
        [slow = slow.hook(300ms), held = gate.hook("pass3")](std::string_view step, bool finished) {
            slow(step, finished);
            held(step, finished);
        });
    console::Capture cap;
    mouse_click(f->clean_btn());
    ASSERT_TRUE(f->clean_running());

    ASSERT_TRUE(wait_progress(f));
    ProgressWindow* progress = f->clean_progress();
    EXPECT_TRUE(progress->IsShown());
    EXPECT_EQ(text(progress), "最適化");
    EXPECT_EQ(text(progress->cancel_btn()), "キャンセル");
    EXPECT_EQ(progress->gauge()->GetRange(), 7);
    ASSERT_TRUE(pump_until([&] { return gate.reached(); }, 2000));
    EXPECT_TRUE(pump_until([&] {
        return text(progress->step_label()) == "手順 3 / 7: 端の重なりの切り詰め";
    })) << text(progress->step_label());
    EXPECT_EQ(progress->gauge()->GetValue(), 2);

    // The window answers meanwhile: it takes a new size, lays out and paints its canvas.
    const wxSize before = canvas->GetClientSize();
    const int paints_before = *paints;
    f->SetSize(f->GetSize() + wxSize(120, 80));
    ASSERT_TRUE(
        pump_until([&] { return canvas->GetClientSize() != before && *paints > paints_before; }));
    EXPECT_TRUE(f->clean_running());
    gate.open();

    ASSERT_TRUE(wait_end(f));
    EXPECT_EQ(slow.started(), 6);
    EXPECT_EQ(f->clean_progress(), nullptr);
    EXPECT_TRUE(open_windows<ProgressWindow>().empty());
    EXPECT_EQ(canvas->undo_depth(), 1u);
    EXPECT_NE(canvas->path(), messy());
    EXPECT_TRUE(status(f).starts_with("最適化 ")) << status(f);
}

// A run that ends with the cut order (or only turns senses) has one step more, named as such,
// before overlap detection.
TEST_F(CleanRun, TheProgressCountsAndNamesTheOrderStep) {
    struct Case {
        bool cut_order;
        cleanup::CutDirection direction;
        const char* label;
    };
    const Case cases[] = {
        {true, cleanup::CutDirection::keep, "手順 7 / 8: 切断順を整える"},
        {false, cleanup::CutDirection::outer_cw, "手順 7 / 8: 切断方向を揃える"},
    };
    for (const Case& c : cases) {
        TempSettings settings;
        frame::UserSettings chosen;
        chosen.cut_order = c.cut_order;
        chosen.direction = c.direction;
        frame::save_user_settings(chosen);
        DrawingFrame* f = open({{"/x/a.dxf", messy()}});
        StepGate gate;
        f->set_clean_step_hook(gate.hook("order"));
        console::Capture cap;
        mouse_click(f->clean_btn());
        ASSERT_TRUE(pump_until([&] { return gate.reached(); }, 2000)) << c.label;
        ASSERT_TRUE(wait_progress(f)) << c.label;
        ProgressWindow* progress = f->clean_progress();
        EXPECT_TRUE(pump_until([&] { return text(progress->step_label()) == c.label; }))
            << text(progress->step_label());
        EXPECT_EQ(progress->gauge()->GetRange(), 8);
        EXPECT_EQ(progress->gauge()->GetValue(), 6);
        gate.open();
        ASSERT_TRUE(wait_end(f));
        close_all_windows();
    }
}

TEST_F(CleanRun, CancelLeavesTheDrawingHistorySelectionViewAndStatusAsTheyWere) {
    DrawingFrame* f = open({{"/x/a.dxf", messy()}});
    DrawingPanel* canvas = f->canvas();
    // One edit first, so that the history has something that must stay: the square at (30, 0)
    // dragged 30 pixels down, and selected by that.
    const wxPoint edge = on_screen(canvas, {40, 5});
    mouse_drag(canvas, edge, edge + wxPoint(0, 30));
    ASSERT_EQ(canvas->undo_depth(), 1u);
    ASSERT_EQ(canvas->selected_index(), 3u);
    const PathList drawing = canvas->path();
    ASSERT_NE(drawing, messy());
    const auto view = view_fields(canvas->view());
    const auto overlaps = canvas->overlaps();
    const std::string status_before = status(f);

    // Held as end trimming starts until "キャンセル" has been clicked.
    SlowSteps slow;
    StepGate gate;
    f->set_clean_step_hook(
        [slow = slow.hook(200ms), held = gate.hook("pass3")](std::string_view step, bool finished) {
            slow(step, finished);
            held(step, finished);
        });
    console::Capture cap;
    mouse_click(f->clean_btn());
    ASSERT_TRUE(wait_progress(f));
    // Locked while it runs: a press on a path picks nothing and Ctrl+Z undoes nothing.
    mouse_click(canvas, on_screen(canvas, {0, 5}));
    press_key('z', wxMOD_CONTROL);
    EXPECT_EQ(canvas->selected_index(), 3u);
    EXPECT_EQ(canvas->path(), drawing);

    mouse_click(f->clean_progress()->cancel_btn());
    gate.open();
    ASSERT_TRUE(wait_end(f));
    EXPECT_LT(slow.started(), 6);  // stopped before its end
    EXPECT_EQ(canvas->path(), drawing);
    EXPECT_EQ(canvas->overlaps(), overlaps);
    EXPECT_EQ(canvas->undo_depth(), 1u);
    EXPECT_EQ(canvas->redo_depth(), 0u);
    EXPECT_EQ(canvas->selected_index(), 3u);
    EXPECT_EQ(view_fields(canvas->view()), view);
    EXPECT_EQ(status(f), status_before);
    EXPECT_EQ(cap.lines(), "");
    EXPECT_EQ(cap.traces(), "");
    EXPECT_TRUE(pump_until([] { return open_windows<ProgressWindow>().empty(); }));
    EXPECT_EQ(f->clean_btn()->GetLabel().utf8_string(), "最適化");
    EXPECT_TRUE(f->clean_btn()->IsEnabled());
    EXPECT_TRUE(f->save_btn()->IsEnabled());

    // The history is the one from before: one undo takes the drag back.
    press_key('z', wxMOD_CONTROL);
    EXPECT_TRUE(pump_until([&] { return canvas->path() == messy(); }));
}

TEST_F(CleanRun, AFinishedRunGivesTheDrawingOfTheRunMadeInPlace) {
    // A sheet of squares drawn as loose strokes: doubled, reversed, overlapping at the ends.
    PathList drawing;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            const double x = i * 15, y = j * 15;
            drawing.push_back(line(x, y, x + 10.5, y));
            drawing.push_back(line(x + 10, y, x + 10, y + 10));
            drawing.push_back(line(x + 10, y + 10, x, y + 10));
            drawing.push_back(line(x, y + 10, x, y - 0.2));
            drawing.push_back(line(x + 10, y + 10, x, y + 10));
            if ((i + j) % 3 == 0) drawing.push_back(square(x + 2, y + 2, 3, false));
        }
    DrawingFrame* f = open({{"/x/a.dxf", drawing}});
    DrawingPanel* canvas = f->canvas();

    PathList expected = drawing;
    cleanup::CleanReport report;
    cleanup::run_clean_steps(expected, report);
    std::vector<OverlapSpan> expected_overlaps;
    cleanup::check_overlap(expected, canvas->view().extents(), expected_overlaps);
    ASSERT_NE(expected, drawing);

    console::Capture cap;
    mouse_click(f->clean_btn());
    ASSERT_TRUE(wait_end(f));
    EXPECT_EQ(canvas->path(), expected);
    EXPECT_EQ(canvas->overlaps(), expected_overlaps);
    EXPECT_EQ(canvas->undo_depth(), 1u);
    EXPECT_EQ(cap.lines(), "");
    EXPECT_NE(status(f).find("パス " + std::to_string(drawing.size()) + " → " +
                             std::to_string(expected.size())),
              std::string::npos)
        << status(f);
    canvas->undo();
    EXPECT_EQ(canvas->path(), drawing);
}

TEST_F(CleanRun, ClosingTheWindowDuringARunStopsTheRunAndWaitsForIt) {
    DrawingFrame* f = open({{"/x/a.dxf", messy()}});
    SlowSteps slow;
    f->set_clean_step_hook(slow.hook(200ms));
    console::Capture cap;
    mouse_click(f->clean_btn());
    ASSERT_TRUE(pump_until([&] { return slow.started() > 0; }));
    f->Close();
    ASSERT_TRUE(pump_until([] { return open_windows<DrawingFrame>().empty(); }));
    // The run has stopped for good: its thread makes no more calls.
    const int calls = slow.calls();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(slow.calls(), calls);
    EXPECT_LT(slow.started(), 6);
    pump();
    EXPECT_EQ(cap.lines(), "");
}
