// The cut order in the preview window: "切断順を整える" and the direction in "設定…" make
// "最適化" end with the step "order" (undone with the run), the status bar names the rapid moves,
// and "切断順を表示" or the key T, pressed for real through the X server, draws the order.

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/choice.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <cmath>

#include "cleanup/order/cut_sense.hpp"
#include "cleanup/order/travel.hpp"
#include "frame/order_view.hpp"
#include "frame/settings_dialog.hpp"
#include "frame/user_settings.hpp"
#include "frame_test_support.hpp"

using namespace dxfclean;
using namespace dxfclean::test;

namespace {

// Outline, hole, part in the hole, the part's hole (all counter-clockwise), and an engraving line
// on the outer part: listed outside in, as many drawings list them.
PathList nested() {
    return {square(0, 0, 100), square(20, 20, 60), square(40, 40, 20), square(45, 45, 10),
            line(5, 5, 15, 5)};
}

std::string status_of(frame::DrawingFrame* f) {
    return f->GetStatusBar()->GetStatusText(0).utf8_string();
}

// Grey pixels lighter than black and darker than the background: the rapid moves, softened at
// their edges (the drawing itself is painted without grey).
std::size_t grey_pixels(const wxImage& image) {
    std::size_t count = 0;
    const unsigned char* p = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3)
        count += p[0] == p[1] && p[1] == p[2] && p[0] >= 140 && p[0] <= 235;
    return count;
}

std::size_t pixels_of(const wxImage& image, frame::Rgb colour) {
    std::size_t count = 0;
    const unsigned char* p = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3)
        count += frame::rgb(p[0], p[1], p[2]) == colour;
    return count;
}

// Where `shape` ended up, cut from wherever and either way.
std::size_t position_of(const PathList& paths, const Path& shape) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const Path& p = paths[i];
        if (p.closed != shape.closed || p.points.size() != shape.points.size()) continue;
        bool all = true;
        for (const Point& q : shape.points)
            all = all && std::find(p.points.begin(), p.points.end(), q) != p.points.end();
        if (all) return i;
    }
    return paths.size();
}

class CutOrderWindow : public PreviewTest {};

}  // namespace

TEST_F(CutOrderWindow, SettingsMakeTheRunEndInCutOrderAndOneUndoTakesItBack) {
    TempSettings settings;
    frame::DrawingFrame* f = open({{"nested.dxf", nested()}});
    {
        // The two settings; the check box clicked for real.
        frame::SettingsDialog dialog(f, frame::load_user_settings());
        EXPECT_EQ(dialog.cut_order_box()->GetLabel().utf8_string(), "切断順を整える");
        EXPECT_EQ(dialog.direction_choice()->GetSelection(), 0);
        dialog.Show();
        pump();
        mouse_click(dialog.cut_order_box());
        ASSERT_TRUE(pump_until([&] { return dialog.cut_order_box()->GetValue(); }));
        // A drop-down list opens no popup that input can reach without a window manager.
        EXPECT_EQ(dialog.direction_choice()->GetString(1).utf8_string(),
                  "外形 時計回り・穴 反時計回り (プラズマ、ダウンカット)");
        dialog.direction_choice()->SetSelection(1);
        const auto entered = dialog.entered();
        ASSERT_TRUE(entered);
        frame::save_user_settings(*entered);
    }
    settings.restart();
    const frame::UserSettings chosen = frame::load_user_settings();
    EXPECT_TRUE(chosen.cut_order);
    EXPECT_EQ(chosen.direction, cleanup::CutDirection::outer_cw);

    mouse_click(f->clean_btn());
    ASSERT_TRUE(pump_until([f] { return !f->clean_running(); }, 2000));
    const PathList& after = f->canvas()->path();
    const PathList before = nested();
    ASSERT_EQ(after.size(), 5u);
    std::size_t at[5];
    for (std::size_t i = 0; i < 5; ++i) at[i] = position_of(after, before[i]);
    EXPECT_LT(at[3], at[2]);  // the part's hole, the part, the hole, the outline
    EXPECT_LT(at[2], at[1]);
    EXPECT_LT(at[1], at[0]);
    EXPECT_LT(at[4], at[0]);  // the engraving before its outline
    const bool clockwise[] = {true, false, true, false};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(cleanup::twice_signed_area(after[at[i]]) < 0, clockwise[i]) << i;

    const Point corner{0, 0};
    const auto whole = [](double v) { return std::to_string(std::llround(v)); };
    const std::string travel = "空送り " + whole(cleanup::travel_length(before, corner)) + " → " +
                               whole(cleanup::travel_length(after, corner));
    const std::string status = status_of(f);
    EXPECT_TRUE(status.ends_with(" · " + travel)) << status;
    EXPECT_NE(status.find("(向き反転 "), std::string::npos) << status;

    // The order belongs to the run: one undo brings back the drawing as it was.
    point_at(f->canvas());
    press_key('z', wxMOD_CONTROL);
    ASSERT_TRUE(pump_until([&] { return f->canvas()->path() == nested(); }));
}

TEST_F(CutOrderWindow, KeyTAndTheCheckBoxShowTheOrderAsTheFileStands) {
    TempSettings settings;
    frame::DrawingFrame* f = open({{"nested.dxf", nested()}, {"b.dxf", {square(0, 0, 10)}}});
    frame::DrawingPanel* canvas = f->canvas();
    wxCheckBox* box = f->order_box();
    EXPECT_EQ(box->GetLabel().utf8_string(), "切断順を表示");
    EXPECT_GT(box->GetPosition().x, f->settings_btn()->GetPosition().x);
    EXPECT_FALSE(box->GetValue());
    EXPECT_EQ(pixels_of(canvas_image(canvas), frame::arrow_colour), 0u);
    EXPECT_EQ(grey_pixels(canvas_image(canvas)), 0u);

    point_at(canvas);
    press_key('t');
    ASSERT_TRUE(pump_until([&] { return box->GetValue(); }));
    EXPECT_TRUE(canvas->show_order());
    const wxImage shown = canvas_image(canvas);
    // Five arrows and the dashed moves between the five cuts, in a drawing never optimised.
    EXPECT_GT(pixels_of(shown, frame::arrow_colour), 5u * 10);
    EXPECT_GT(grey_pixels(shown), 100u);
    EXPECT_EQ(canvas->path(), nested());  // looking changes nothing
    EXPECT_EQ(canvas->undo_depth(), 0u);

    // Every tab shows it; the key again, or the box, turns it off.
    f->notebook()->SetSelection(1);
    pump();
    EXPECT_TRUE(f->canvas()->show_order());
    f->notebook()->SetSelection(0);
    pump();
    point_at(canvas);
    press_key('t');
    ASSERT_TRUE(pump_until([&] { return !box->GetValue(); }));
    EXPECT_FALSE(canvas->show_order());
    EXPECT_EQ(pixels_of(canvas_image(canvas), frame::arrow_colour), 0u);
    mouse_click(box);
    ASSERT_TRUE(pump_until([&] { return canvas->show_order(); }));
}
