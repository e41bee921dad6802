// The layer list beside the canvas: unchecking a layer with a real click hides its paths and
// leaves them out of "最適化", "オープンパス削除", F3, the overlaps and "保存", while they stay in
// the tab unchanged; checking it again brings them back. None of it is an edit.
#include <gtest/gtest.h>
#include <wx/statusbr.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/console.hpp"
#include "dxf/import/import.hpp"
#include "frame/drawing_frame.hpp"
#include "frame/drawing_panel.hpp"
#include "frame/layer_list.hpp"
#include "frame/tab_page.hpp"
#include "frame/user_settings.hpp"
#include "frame_test_support.hpp"
#include "model/layer_paths.hpp"

using namespace dxfclean;
using namespace dxfclean::test;
using frame::DrawingFrame;
using frame::LayerList;

namespace {

// Layer CUT (red) holds a square drawn twice and an open line away from it; layer ENGRAVE (blue)
// a line along the square's bottom edge and a line across it drawn twice. Cleaned as one
// drawing, the doubles go and so does the engraving on the edge.
struct TwoLayers {
    DrawingStyles styles;
    std::uint32_t cut = 0, engrave = 0;
    PathList paths;

    TwoLayers() {
        cut = styles.style_of(styles.add_layer("cut", {"CUT", Color::index(1)}), Color::index(1));
        engrave = styles.style_of(styles.add_layer("engrave", {"ENGRAVE", Color::index(5)}),
                                  Color::index(5));
        paths = {on(square(0, 0, 100), cut), on(line(0, 0, 100, 0), engrave),
                 on(square(0, 0, 100), cut), on(line(10, 50, 90, 50), engrave),
                 on(line(200, 0, 300, 0), cut), on(line(10, 50, 90, 50), engrave)};
    }
    static Path on(Path p, std::uint32_t style) {
        p.style = style;
        return p;
    }
    PathList of(std::uint32_t style, const PathList& from) const {
        PathList found;
        for (const Path& p : from)
            if (p.style == style) found.push_back(p);
        return found;
    }
};

class LayerListTest : public PreviewTest {
  protected:
    DrawingFrame* open_two_layers() {
        DrawingFrame* f = open({{"/x/layers.dxf", fixture.paths}});
        f->set_styles(0, fixture.styles);
        pump();
        return f;
    }
    static LayerList* list_of(DrawingFrame* f) { return f->cur_page()->layer_list(); }
    static std::vector<std::string> rows(LayerList* list) {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < list->rows(); ++i)
            texts.push_back(list->row_text(i));
        return texts;
    }
    static std::string status(DrawingFrame* f) {
        return f->GetStatusBar()->GetStatusText(0).utf8_string();
    }
    // Clicks a row's check box through the X server and waits for the canvas to follow.
    static void toggle(DrawingFrame* f, std::size_t row) {
        LayerList* list = list_of(f);
        const bool before = list->checked(row);
        mouse_click(list, list->row_point(row));
        ASSERT_TRUE(pump_until([&] { return list->checked(row) != before; }));
        pump();
    }
    // The canvas's colour where the middle of the engraving across the square is drawn.
    static wxColour colour_at_engraving(DrawingFrame* f) {
        const auto [x, y] = f->canvas()->world2screen(50, 50);
        const wxImage image = canvas_image(f->canvas());
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    static bool cleaned(DrawingFrame* f) {
        return pump_until([f] { return !f->clean_running(); }, 2000);
    }

    TwoLayers fixture;
    ScriptedDialogs answers;
    frame::ScopedDialogs scope{answers};
};

}  // namespace

TEST(LayerRowText, NameCountsAndOpenOnes) {
    EXPECT_EQ(frame::layer_row_text("CUT", {0, 12, 0}), "CUT 12 · 開 0");
    EXPECT_EQ(frame::layer_row_text("tracé", {3, 5, 2}), "tracé 5 · 開 2");
}

TEST_F(LayerListTest, OneLayerShowsNoListAndTheTabKeepsItsLayout) {
    DrawingFrame* f = open({{"/x/one.dxf", {square(0, 0, 10)}}});
    const int canvas_width = f->canvas()->GetSize().x;
    f->set_styles(0, fixture.styles);  // a table of three layers, all paths on one
    pump();
    EXPECT_EQ(list_of(f), nullptr);
    EXPECT_EQ(f->canvas()->GetSize().x, canvas_width);
}

TEST_F(LayerListTest, RowsNameEachLayerInTheOrderOfItsFirstPathWithItsCounts) {
    DrawingFrame* f = open_two_layers();
    LayerList* list = list_of(f);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rows(list), (std::vector<std::string>{"CUT 3 · 開 1", "ENGRAVE 3 · 開 3"}));
    for (std::size_t i = 0; i < list->rows(); ++i) EXPECT_TRUE(list->checked(i));
    // The list stands to the right of the canvas and its scroll bar.
    EXPECT_GE(list->GetScreenPosition().x,
              f->canvas()->GetScreenPosition().x + f->canvas()->GetSize().x);
    EXPECT_TRUE(list->IsShownOnScreen());
}

// The whole story of the issue: uncheck ENGRAVE, optimise, see it untouched, save without it,
// check it again.
TEST_F(LayerListTest, AnUncheckedLayerStaysOutOfTheRunAndTheSavedFileAndComesBack) {
    TempSettings settings;
    TempDir dir;
    DrawingFrame* f = open_two_layers();
    frame::DrawingPanel* canvas = f->canvas();
    EXPECT_EQ(colour_at_engraving(f), wxColour(255, 0, 0));  // open paths are red

    toggle(f, 1);
    EXPECT_FALSE(list_of(f)->checked(1));
    EXPECT_EQ(canvas->path(), fixture.paths);  // nothing of the drawing changed
    EXPECT_EQ(canvas->shown_path(), fixture.of(fixture.cut, fixture.paths));
    EXPECT_NE(colour_at_engraving(f), wxColour(255, 0, 0));
    EXPECT_EQ(status(f), "パス 3 · 閉 2 · 開 1 · 重なり 0");
    EXPECT_EQ(canvas->undo_depth(), 0u);

    console::Capture cap;
    mouse_click(f->clean_btn());
    ASSERT_TRUE(cleaned(f));
    // The engraving, doubles and all, is exactly as it was; the cut layer lost its double.
    EXPECT_EQ(fixture.of(fixture.engrave, canvas->path()),
              fixture.of(fixture.engrave, fixture.paths));
    EXPECT_EQ(fixture.of(fixture.cut, canvas->path()).size(), 2u);
    EXPECT_EQ(canvas->shown_path(), fixture.of(fixture.cut, canvas->path()));
    EXPECT_EQ(canvas->undo_depth(), 1u);
    EXPECT_EQ(rows(list_of(f)), (std::vector<std::string>{"CUT 2 · 開 1", "ENGRAVE 3 · 開 3"}));
    EXPECT_FALSE(list_of(f)->checked(1));

    answers.save_answer = dir.path() + "/saved.dxf";
    mouse_click(f->save_btn());
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].title, "保存完了");
    const dxf::ImportedDrawing saved = dxf::import_drawing(*answers.save_answer);
    ASSERT_EQ(saved.paths.size(), 2u);
    for (const Path& p : saved.paths)
        for (const Point& q : p.points) EXPECT_NE(q.y, 50) << "an engraving was saved";

    toggle(f, 1);
    EXPECT_EQ(canvas->shown_path(), canvas->path());
    EXPECT_EQ(canvas->path().size(), 5u);
    // Drawn again, now as an overlap: the doubled engraving lies on itself, as the other one on
    // the square's edge.
    EXPECT_EQ(colour_at_engraving(f), wxColour(0, 0, 255));
    EXPECT_EQ(status(f), "パス 5 · 閉 1 · 開 4 · 重なり 2");
    EXPECT_EQ(canvas->undo_depth(), 1u);

    // Undo restores the whole drawing, both layers, and leaves the choice alone.
    toggle(f, 0);
    press_key('Z', wxMOD_CONTROL);
    ASSERT_TRUE(pump_until([&] { return canvas->undo_depth() == 0; }));
    EXPECT_EQ(canvas->path(), fixture.paths);
    EXPECT_FALSE(list_of(f)->checked(0));
    EXPECT_EQ(canvas->shown_path(), fixture.of(fixture.engrave, fixture.paths));
}

// A drawing of thousands of layers: the rows are painted, so the list is there at once, and a
// row far down is scrolled to and unchecked by a click like the first.
TEST_F(LayerListTest, ThousandsOfLayersAFarRowScrollsIntoViewAndUnchecks) {
    constexpr int layers = 3000;
    DrawingStyles styles;
    PathList paths;
    for (int i = 0; i < layers; ++i) {
        const std::string name = "L" + std::to_string(i);
        Path p = line(i, 0, i, 5);
        p.style = styles.style_of(styles.add_layer(name, {name, Color::index(1 + i % 255)}),
                                  Color::index(1 + i % 255));
        paths.push_back(p);
    }
    DrawingFrame* f = open({{"/x/many.dxf", paths}});
    f->set_styles(0, styles);
    pump();
    LayerList* list = list_of(f);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows(), static_cast<std::size_t>(layers));
    EXPECT_EQ(list->row_text(2999), "L2999 1 · 開 1");

    toggle(f, 2999);
    EXPECT_FALSE(list->checked(2999));
    EXPECT_EQ(f->canvas()->shown_path().size(), static_cast<std::size_t>(layers - 1));
    for (const Path& p : f->canvas()->shown_path()) EXPECT_NE(p.points.front().x, 2999);
    toggle(f, 0);
    EXPECT_EQ(f->canvas()->shown_path().size(), static_cast<std::size_t>(layers - 2));
    toggle(f, 2999);
    EXPECT_TRUE(list->checked(2999));
    EXPECT_EQ(f->canvas()->shown_path().front(), paths[1]);

    // From the keyboard: the click left the list focused on row 2999; up twice and the space
    // bar unchecks row 2997, Home and the space bar check row 0 again.
    press_key(WXK_UP);
    press_key(WXK_UP);
    press_key(' ');
    ASSERT_TRUE(pump_until([&] { return !list->checked(2997); }));
    press_key(WXK_HOME);
    press_key(' ');
    ASSERT_TRUE(pump_until([&] { return list->checked(0); }));
    EXPECT_EQ(f->canvas()->shown_path().size(), static_cast<std::size_t>(layers - 1));
}

// A layer name of any length is cut short in its row: the list never pushes the canvas aside.
TEST_F(LayerListTest, AVeryLongLayerNameKeepsTheListNarrow) {
    const std::string name(100000, 'X');
    fixture.styles.set_layer(fixture.engrave, {name, Color::index(5)});
    DrawingFrame* f = open_two_layers();
    LayerList* list = list_of(f);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->row_text(1), name + " 3 · 開 3");
    EXPECT_LT(list->GetSize().x, f->GetClientSize().x / 2);
    EXPECT_GT(f->canvas()->GetSize().x, list->GetSize().x);
}

TEST_F(LayerListTest, HiddenPathsAreNeitherPickedNorJumpedToNorDeletedAsOpen) {
    DrawingFrame* f = open_two_layers();
    frame::DrawingPanel* canvas = f->canvas();
    toggle(f, 1);

    // A press on the hidden engraving pans: nothing is picked, nothing pushed.
    const auto [x, y] = canvas->world2screen(50, 50);
    mouse_click(canvas, wxPoint(x, y));
    pump();
    EXPECT_FALSE(canvas->selected_index().has_value());
    EXPECT_EQ(canvas->undo_depth(), 0u);

    // F3 walks the two ends of the cut layer's open line only.
    mouse_click(canvas, wxPoint(2, 2));
    press_key(WXK_F3);
    ASSERT_TRUE(pump_until([&] { return canvas->marked_problem().has_value(); }));
    EXPECT_EQ(canvas->marked_problem()->of, 2u);

    mouse_click(f->closed_only_btn());
    ASSERT_TRUE(pump_until([&] { return canvas->undo_depth() == 1; }));
    const PathList cut_closed{fixture.paths[0], fixture.paths[2]};
    EXPECT_EQ(fixture.of(fixture.cut, canvas->path()), cut_closed);
    EXPECT_EQ(fixture.of(fixture.engrave, canvas->path()),
              fixture.of(fixture.engrave, fixture.paths));
    // The two squares on top of each other overlap; nothing of the hidden layer counts.
    EXPECT_EQ(status(f), "パス 2 · 閉 2 · 開 0 · 重なり 3");
}

// What ezdxf reads in a saved file: its audit, its LAYER table and each entity's layer and
// colour (tests/cli/layers_check.py).
std::string read_back_layers(const std::string& dxf_path) {
    const std::string command = std::string(DXFCLEAN_PYTHON) + " '" + DXFCLEAN_SOURCE_DIR +
                                "/tests/cli/layers_check.py' '" + dxf_path + "' 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    return out;
}

// "保存時にレイヤーと色を保持": "保存" writes each path on its layer in its colour, the shown
// layers only; without it every entity is on layer "0" as always.
TEST_F(LayerListTest, SaveKeepsLayersAndColoursWhenChosen) {
    TempSettings settings;
    TempDir dir;
    frame::UserSettings chosen;
    chosen.keep_layers = true;
    frame::save_user_settings(chosen);
    DrawingFrame* f = open_two_layers();
    // Clicks "保存" into a new file and gives what ezdxf reads in it.
    const auto save_and_read = [&](const std::string& name) {
        answers.save_answer = dir.path() + "/" + name;
        const std::size_t messages = answers.messages.size();
        mouse_click(f->save_btn());
        EXPECT_EQ(answers.messages.size(), messages + 1) << name;
        return read_back_layers(*answers.save_answer);
    };

    EXPECT_EQ(save_and_read("both.dxf"),
              "audit 0\n"
              "layer 0 7 -1\n"
              "layer CUT 1 -1\n"
              "layer ENGRAVE 5 -1\n"
              "layer Defpoints 7 -1\n"  // ezdxf adds it as it reads
              "LWPOLYLINE CUT 256 -1\nLINE ENGRAVE 256 -1\nLWPOLYLINE CUT 256 -1\n"
              "LINE ENGRAVE 256 -1\nLINE CUT 256 -1\nLINE ENGRAVE 256 -1\n");

    toggle(f, 1);
    EXPECT_EQ(save_and_read("cut.dxf"),
              "audit 0\nlayer 0 7 -1\nlayer CUT 1 -1\nlayer Defpoints 7 -1\n"
              "LWPOLYLINE CUT 256 -1\nLWPOLYLINE CUT 256 -1\nLINE CUT 256 -1\n");

    frame::save_user_settings(frame::UserSettings{});
    EXPECT_EQ(save_and_read("plain.dxf"),
              "audit 0\nlayer 0 7 -1\nlayer Defpoints 7 -1\n"
              "LWPOLYLINE 0 256 -1\nLWPOLYLINE 0 256 -1\nLINE 0 256 -1\n");
}

// "レイヤーごとに処理": each layer cleaned on its own, so the engraving on the square's edge stays.
TEST_F(LayerListTest, ByLayerTheRunKeepsAnEngravingOnACutEdge) {
    TempSettings settings;
    const auto engraving_on_edge = [](const PathList& paths) {
        for (const Path& p : paths)
            if (!p.closed && p.points.front().y == 0 && p.points.front().x < 150) return true;
        return false;
    };
    for (const bool by_layer : {false, true}) {
        frame::UserSettings chosen;
        chosen.by_layer = by_layer;
        frame::save_user_settings(chosen);
        DrawingFrame* f = open_two_layers();
        console::Capture cap;
        mouse_click(f->clean_btn());
        ASSERT_TRUE(cleaned(f));
        EXPECT_EQ(engraving_on_edge(f->canvas()->path()), by_layer) << by_layer;
        // Each path still on its own layer.
        EXPECT_EQ(count_by_layer(f->canvas()->path(), fixture.styles).size(), 2u);
        close_all_windows();
    }
}
