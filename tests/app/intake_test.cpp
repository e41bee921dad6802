// File intake: what a drop (or the command line) opens and prints.
#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>

#include <wx/gauge.h>
#include <wx/stattext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include "app/app.hpp"
#include "app/main_window.hpp"
#include "common/console.hpp"
#include "dxf/import/import.hpp"
#include "dxf/read/reader.hpp"
#include "frame/drawing_frame.hpp"
#include "frame/drawing_panel.hpp"
#include "frame/layer_list.hpp"
#include "frame/user_settings.hpp"
#include "frame/progress_window.hpp"
#include "frame/tab_page.hpp"
#include "../frame/frame_test_support.hpp"

using namespace dxfclean;
using namespace dxfclean::test;
using app::MainWindow;
using frame::DrawingFrame;
namespace fs = std::filesystem;

namespace {

// Fixture for dropping files on the start window. SetUp opens that window and fills a temporary
// folder, drop() hands names to the window's drop target and runs the event loop until nothing is
// being read, and the tests then look at the drawing windows, their tabs and the captured console
// lines. TearDown closes the windows while the folder member still exists.
class Intake : public ::testing::Test {
protected:
    // Leaves four entries in the folder: a.DXF, b.txt, .hidden.dxf and sub/c.dxf. Several tests
    // name them directly, and the folder drop expects exact results for all four.
    void SetUp() override {
        start = new MainWindow();
        // The capital extension is deliberate input: a.DXF must get a tab just as c.dxf does, so
        // the case of the extension must not matter.
        a = copy_sample("a.DXF");
        dir.file("b.txt", "not a drawing");
        c = copy_sample("sub/c.dxf");
        // When the folder is dropped, this file must give neither a tab nor a "not a DXF" line,
        // unlike b.txt, which is reported.
        dir.file(".hidden.dxf", "");
    }
    void TearDown() override { close_all_windows(); }

    // A small drawing: one LINE and one closed LWPOLYLINE.
    std::string copy_sample(const std::string& name) {
        // The LINE runs from (0,0) to (10,5) and is open; the polyline has three vertices and flag
        // 70 = 1, so it is closed. That gives the "パス 2 · 閉 1 · 開 1" expected in the status bar.
        // There is no $INSUNITS here, which the length unit test relies on.
        return dir.file(name,
                        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n0\nENDSEC\n"
                        "0\nSECTION\n2\nENTITIES\n"
                        "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n5\n31\n0\n"
                        "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n1\n"
                        "10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n3\n"
                        "0\nENDSEC\n0\nEOF\n");
    }

    // Drops `names` on the start window as the toolkit would deliver them, and lets the loop run
    // until their files have been read and their window is open.
    bool drop(const std::vector<std::string>& names) {
        wxArrayString dropped;
        for (const auto& n : names) dropped.Add(wxString::FromUTF8(n));
        // OnDropFiles returns before the files are read, so its result says only whether the drop
        // was accepted. The loop must run on until drops_reading() is back to 0, or callers would
        // look for windows that are not open yet.
        const bool accepted = start->drag_target()->OnDropFiles(10, 10, dropped);
        EXPECT_TRUE(pump_until([this] { return start->drops_reading() == 0; }, 5000));
        return accepted;
    }

    static std::vector<std::string> lines_starting(const std::string& text,
                                                   const std::string& prefix) {
        std::vector<std::string> found;
        std::istringstream in(text);
        // rfind with position 0 can only match at the very start of the line, so a prefix
        // occurring later in a line does not count.
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }
    static std::vector<std::string> tab_labels(DrawingFrame* f) {
        std::vector<std::string> labels;
        for (std::size_t i = 0; i < f->notebook()->GetPageCount(); ++i)
            labels.push_back(f->notebook()->GetPageText(i).utf8_string());
        return labels;
    }

    // Declared before the window pointer and the paths; it lives until the fixture is destroyed,
    // after TearDown.
    TempDir dir;
    MainWindow* start = nullptr;
    // Full paths of the two valid samples, as dir.file returned them.
    std::string a, c;
};

}  // namespace

TEST_F(Intake, ADropOpensOneWindowWithATabPerFileInCollectionOrder) {
    const std::string missing = dir.path() + "/missing.txt";
    console::Capture cap;
    // The folder contributes a.DXF and sub/c.dxf, then c is named once more by itself. The
    // expected tabs hold c.dxf twice, so a file reached by two routes is not merged into one. The
    // missing name adds only a console line.
    EXPECT_TRUE(drop({dir.path(), c, missing}));

    const auto windows = open_windows<DrawingFrame>();
    ASSERT_EQ(windows.size(), 1u);
    DrawingFrame* f = windows[0];
    EXPECT_EQ(tab_labels(f), (std::vector<std::string>{"a.DXF", "c.dxf", "c.dxf"}));
    EXPECT_EQ(f->GetTitle().utf8_string(), "DXF プレビュー");
    // With several tabs open, the window reports the path of its first tab's file, here a.DXF.
    EXPECT_EQ(f->dxf_filepath(), a);
    EXPECT_TRUE(f->IsShown());

    // Collection prints first, then each import in order.
    const std::string not_dxf = "DXFファイルではない:  ";
    EXPECT_EQ(lines_starting(cap.lines(), not_dxf),
              (std::vector<std::string>{not_dxf + dir.path() + "/b.txt", not_dxf + missing}));
    std::vector<std::string> parse_lines;
    // The expected console lines are built from the tabs themselves, so path and count must agree
    // between what was printed and what each canvas holds.
    for (std::size_t i = 0; i < 3; ++i) {
        auto* page = dynamic_cast<frame::TabPage*>(f->notebook()->GetPage(i));
        parse_lines.push_back("parse: " + page->dxf_filepath() + " → パス数=" +
                              std::to_string(page->canvas()->path().size()));
    }
    // The lines above come from the pages, so on their own they would not prove which file is in
    // which tab. These checks tie the first two to a and c; 7 is the length of "parse: ".
    EXPECT_EQ(parse_lines[0].substr(0, 7 + a.size()), "parse: " + a);
    EXPECT_EQ(parse_lines[1].substr(0, 7 + c.size()), "parse: " + c);
    EXPECT_EQ(lines_starting(cap.lines(), "parse: "), parse_lines);
    // The last rejection must stand before the first import line, which shows that the collection
    // had finished printing before any import line came out.
    EXPECT_LT(cap.lines().rfind(not_dxf), cap.lines().find("parse: "));

    // Each tab holds what import made of its file.
    console::Capture quiet;
    for (std::size_t i = 0; i < 3; ++i) {
        auto* page = dynamic_cast<frame::TabPage*>(f->notebook()->GetPage(i));
        EXPECT_EQ(page->canvas()->path(), dxf::parse(page->dxf_filepath())) << i;
    }
}

TEST_F(Intake, AFileImportCannotReadStillGetsAnEmptyTab) {
    const std::string broken = dir.file("broken.dxf", "this is not DXF at all\n");
    console::Capture cap;
    // The broken file goes first so that its tab is the selected one, and windows[0]->canvas()
    // below is therefore the empty canvas.
    drop({broken, a});
    const auto windows = open_windows<DrawingFrame>();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(tab_labels(windows[0]), (std::vector<std::string>{"broken.dxf", "a.DXF"}));
    EXPECT_TRUE(windows[0]->canvas()->path().empty());
    // The failed file prints its "parse: " line too, so two lines are expected for two files.
    EXPECT_EQ(lines_starting(cap.lines(), "parse: ").size(), 2u);
}

TEST_F(Intake, AFileImportCannotReadSaysWhyInItsTab) {
    const std::string broken = dir.file("broken.dxf", "this is not DXF at all\n");
    console::Capture cap;
    drop({a, broken});
    // The reason is taken from a direct import of the same file, so the test does not depend on
    // its wording. It must not be empty, or the status check further down would compare little
    // more than the fixed prefix.
    const std::string reason = dxf::import_drawing(broken).error;
    ASSERT_FALSE(reason.empty());
    const auto windows = open_windows<DrawingFrame>();
    ASSERT_EQ(windows.size(), 1u);
    DrawingFrame* f = windows[0];
    // A lambda rather than a stored string, because the text has to be read afresh after each
    // change of tab.
    const auto status = [f] { return f->GetStatusBar()->GetStatusText(0).utf8_string(); };
    EXPECT_EQ(status(), "パス 2 · 閉 1 · 開 1 · 重なり 0");

    // The status bar and f->canvas() follow the selected tab, so the canvas is fetched only after
    // this switch.
    f->notebook()->SetSelection(1);
    pump();
    EXPECT_EQ(status(), "読み込めませんでした: " + reason);
    // The empty canvas shows the file's name and the reason in its middle.
    frame::DrawingPanel* canvas = f->canvas();
    EXPECT_EQ(canvas->notice(), (std::vector<std::string>{"broken.dxf", reason}));
    const wxSize size = canvas->GetClientSize();
    const wxImage image = canvas_image(canvas);
    // Splits the picture into a band of rows less than 30 pixels from the vertical centre and
    // everything else. With a height of 400 the band is rows 171 to 229. Dark pixels are counted
    // for each part, so text drawn outside the band shows up in dark_edges.
    int dark_middle = 0, dark_edges = 0;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            // Only red and green are tested, so a dark blue pixel counts as dark as well.
            const bool dark = image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100;
            const bool middle = std::abs(y - size.y / 2) < 30;
            (middle ? dark_middle : dark_edges) += dark;
        }
    }
    EXPECT_GT(dark_middle, 100);
    EXPECT_EQ(dark_edges, 0);
}

// What import left out of a file is named in the status bar while its tab is selected.
TEST_F(Intake, TheStatusBarNamesWhatImportLeftOut) {
    // Two TEXT and one HATCH are left out and one LINE stays, which gives "TEXT 2 · HATCH 1"
    // beside a single open path.
    const std::string texts = dir.file(
        "texts.dxf", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\na\n0\nHATCH\n0\nTEXT\n1\nb\n"
                     "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n");
    console::Capture cap;
    drop({texts, a});
    const auto windows = open_windows<DrawingFrame>();
    ASSERT_EQ(windows.size(), 1u);
    DrawingFrame* f = windows[0];
    const auto status = [f] { return f->GetStatusBar()->GetStatusText(0).utf8_string(); };
    EXPECT_EQ(status(), "パス 1 · 閉 0 · 開 1 · 重なり 0 · 無視: TEXT 2 · HATCH 1");
    f->notebook()->SetSelection(1);
    pump();
    EXPECT_EQ(status(), "パス 2 · 閉 1 · 開 1 · 重なり 0");
    // Going back to the first tab must bring its text back, so the list of ignored entities has to
    // be kept with the tab and not just shown once after loading.
    f->notebook()->SetSelection(0);
    pump();
    EXPECT_EQ(status(), "パス 1 · 閉 0 · 開 1 · 重なり 0 · 無視: TEXT 2 · HATCH 1");
}

// A file with a frozen layer: its lines stay out and the status bar says so, unless the user
// asked for hidden geometry in 設定; two layers with paths get the layer list.
TEST_F(Intake, HiddenGeometryIsLeftOutAndNamedUnlessAskedFor) {
    TempSettings settings;
    // Flag 70 = 1 freezes "construction", which holds two of the four lines. The last line names
    // its layer "engrave" while the table says "Engrave"; the expected rows show it under the
    // table's spelling, so layer names are matched without regard to case.
    const std::string layered = dir.file(
        "layered.dxf",
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n3\n"
        "0\nLAYER\n2\nCUT\n70\n0\n62\n1\n"
        "0\nLAYER\n2\nconstruction\n70\n1\n62\n7\n"
        "0\nLAYER\n2\nEngrave\n70\n0\n62\n5\n"
        "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n8\nCUT\n10\n0\n20\n0\n11\n10\n21\n0\n"
        "0\nLINE\n8\nconstruction\n10\n0\n20\n1\n11\n10\n21\n1\n"
        "0\nLINE\n8\nconstruction\n10\n0\n20\n2\n11\n10\n21\n2\n"
        "0\nLINE\n8\nengrave\n10\n0\n20\n3\n11\n10\n21\n3\n"
        "0\nENDSEC\n0\nEOF\n");
    // A page without a layer list gives a null pointer; the loop condition tests it, and the
    // result is then an empty vector.
    const auto rows = [](DrawingFrame* f) {
        std::vector<std::string> texts;
        const frame::LayerList* list = f->cur_page()->layer_list();
        for (std::size_t i = 0; list && i < list->rows(); ++i)
            texts.push_back(list->row_text(i));
        return texts;
    };
    // The start window has been open since SetUp, so the setting saved in each round must take
    // effect at the next drop without opening that window again.
    for (const bool include_hidden : {false, true}) {
        frame::UserSettings chosen;
        chosen.include_hidden = include_hidden;
        frame::save_user_settings(chosen);
        console::Capture cap;
        drop({layered});
        const auto windows = open_windows<DrawingFrame>();
        ASSERT_EQ(windows.size(), 1u);
        DrawingFrame* f = windows[0];
        const std::string status = f->GetStatusBar()->GetStatusText(0).utf8_string();
        if (include_hidden) {
            EXPECT_EQ(status, "パス 4 · 閉 0 · 開 4 · 重なり 0");
            EXPECT_EQ(rows(f), (std::vector<std::string>{"CUT 1 · 開 1", "construction 2 · 開 2",
                                                         "Engrave 1 · 開 1"}));
        } else {
            EXPECT_EQ(status, "パス 2 · 閉 0 · 開 2 · 重なり 0 · 非表示: construction 2");
            EXPECT_EQ(rows(f), (std::vector<std::string>{"CUT 1 · 開 1", "Engrave 1 · 開 1"}));
        }
        // Destroy only schedules the deletion of a top-level window, and pump lets it happen.
        // Otherwise the next round would find two drawing windows and fail its size check.
        f->Destroy();
        pump();
    }
}

TEST_F(Intake, ADropWithoutDxfFilesOnlyPrints) {
    console::Capture cap;
    // The drop still counts as accepted although nothing opens. The second name was never created
    // and ends in .bak; it is reported in the same way as b.txt.
    EXPECT_TRUE(drop({dir.path() + "/b.txt", dir.path() + "/.hidden.dxf.bak"}));
    EXPECT_TRUE(open_windows<DrawingFrame>().empty());
    EXPECT_EQ(cap.lines(), "DXFファイルではない:  " + dir.path() + "/b.txt\n" +
                               "DXFファイルではない:  " + dir.path() + "/.hidden.dxf.bak\n");
}

TEST_F(Intake, EveryDropOpensAnotherWindowAndTheStartWindowStays) {
    console::Capture cap;
    drop({a});
    // Dropped in the reverse of the alphabetical order, so the labels below show that files named
    // one by one keep the order they were given in.
    drop({c, a});
    pump();
    const auto windows = open_windows<DrawingFrame>();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(tab_labels(windows[0]), (std::vector<std::string>{"a.DXF"}));
    EXPECT_EQ(tab_labels(windows[1]), (std::vector<std::string>{"c.dxf", "a.DXF"}));
    EXPECT_TRUE(start->IsShown());
    EXPECT_EQ(open_windows<MainWindow>().size(), 1u);
}

TEST_F(Intake, NamesOnTheCommandLineAreTakenInAsADropOnceTheLoopRuns) {
    console::Capture cap;
    // This is a second start window beside the fixture's own. The names are only queued here: no
    // drawing window may exist before the loop runs, which the check two lines down relies on.
    MainWindow* from_command_line = app::open_start_window({c, dir.path() + "/b.txt"});
    EXPECT_TRUE(from_command_line->IsShown());
    EXPECT_TRUE(open_windows<DrawingFrame>().empty());
    EXPECT_TRUE(pump_until([] { return !open_windows<DrawingFrame>().empty(); }));
    const auto windows = open_windows<DrawingFrame>();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(tab_labels(windows[0]), (std::vector<std::string>{"c.dxf"}));
    EXPECT_EQ(lines_starting(cap.lines(), "DXFファイルではない:  ").size(), 1u);
}

// A tab remembers its file's length unit, so that saving a drawing made in inches keeps inches.
TEST_F(Intake, SavingKeepsTheLengthUnitOfTheDroppedFile) {
    const std::string inches = dir.file(
        "inches.dxf",
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n9\n$INSUNITS\n70\n1\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n2\n21\n1\n0\nENDSEC\n0\nEOF\n");
    console::Capture cap;
    // The second file carries no $INSUNITS, so one window holds a tab with a unit of its own and a
    // tab without one.
    drop({inches, a});
    const auto windows = open_windows<DrawingFrame>();
    ASSERT_EQ(windows.size(), 1u);
    DrawingFrame* f = windows[0];
    const std::string saved_inches = dir.path() + "/saved-inches.dxf";
    const std::string saved_plain = dir.path() + "/saved-plain.dxf";
    // export2dxf writes the selected tab. The first tab is selected after a drop, so this saves
    // the inch drawing, and the switch below has to come before the second save.
    f->export2dxf(saved_inches);
    f->notebook()->SetSelection(1);
    pump();
    f->export2dxf(saved_plain);
    EXPECT_EQ(dxf::read_file(saved_inches).insunits(), 1);
    // A file that names no unit is saved with 4, millimetres in DXF, even though its neighbour in
    // the same window is in inches.
    EXPECT_EQ(dxf::read_file(saved_plain).insunits(), 4);
}

// Many files are read on every core, yet the tabs, their errors and the console lines keep the
// order of the collection.
TEST_F(Intake, AManyFileDropOpensItsFilesInOrderWithTheirErrors) {
    TempDir many;
    std::vector<std::string> expected_labels;
    std::vector<bool> broken;
    for (int i = 0; i < 60; ++i) {
        char name[32];
        // The zero padding makes the order by name equal to the order by number; without it part10
        // would sort before part2 and the expected labels would be wrong.
        std::snprintf(name, sizeof name, "part%02d.dxf", i);
        // True for 3, 10, 17 and so on up to 59: nine broken files spread among the sixty, so that
        // a shift by one position would be noticed.
        const bool bad = i % 7 == 3;
        // Each good file a line of its own length, so that a tab shows which file it holds.
        many.file(name, bad ? "not a drawing " + std::to_string(i) + "\n"
                            : "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n" +
                                  std::to_string(i + 1) + "\n21\n0\n0\nENDSEC\n0\nEOF\n");
        expected_labels.push_back(name);
        broken.push_back(bad);
    }
    console::Capture cap;
    drop({many.path()});
    const auto windows = open_windows<DrawingFrame>();
    ASSERT_EQ(windows.size(), 1u);
    DrawingFrame* f = windows[0];
    ASSERT_EQ(tab_labels(f), expected_labels);
    std::vector<std::string> parse_lines;
    for (std::size_t i = 0; i < expected_labels.size(); ++i) {
        auto* page = dynamic_cast<frame::TabPage*>(f->notebook()->GetPage(i));
        // A tab has an error exactly when its file was broken, so an error landing on a
        // neighbouring tab fails here.
        EXPECT_EQ(page->load_error().empty(), !broken[i]) << i;
        if (!broken[i]) {
            // File i holds a line from (0,0) to (i + 1, 0): part00 has length 1, part59 would have
            // length 60. A tab holding another file's drawing therefore cannot match.
            EXPECT_EQ(page->canvas()->path(),
                      (PathList{line(0, 0, static_cast<double>(i + 1), 0)}))
                << i;
        }
        parse_lines.push_back("parse: " + page->dxf_filepath() + " → パス数=" +
                              std::to_string(broken[i] ? 0 : 1));
    }
    EXPECT_EQ(lines_starting(cap.lines(), "parse: "), parse_lines);
    EXPECT_EQ(lines_starting(cap.lines(), "DXF読み取りエラー: ").size(),
              static_cast<std::size_t>(std::count(broken.begin(), broken.end(), true)));
}

// A slow drop shows which file it reads; its "キャンセル" opens the window with the files read.
TEST_F(Intake, ASlowDropShowsItsProgressAndItsCancelOpensTheFilesReadSoFar) {
    TempDir many;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "part%02d.dxf", i);
        names.push_back(name);
        many.file(name, "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n"
                        "0\nEOF\n");
    }
    // The reading of the files from the eleventh on waits until "キャンセル" has been clicked.
    auto released = std::make_shared<std::atomic<bool>>(false);  // shared with the reading threads
    // Indexes 0 to 9 pass straight through; a thread that takes index 10 or later sleeps in short
    // steps until the flag is set. The hook holds its own shared_ptr, so the flag stays valid as
    // long as a thread may still look at it.
    start->set_intake_hook([released](std::size_t i) {
        while (i >= 10 && !*released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // A failed ASSERT returns from the test body, and this destructor then sets the flag before
    // TearDown closes the windows.
    struct ReleaseAtEnd {  // a failed assertion must not leave the reading held
        std::shared_ptr<std::atomic<bool>> flag;
        ~ReleaseAtEnd() { *flag = true; }
    } release_at_end{released};
    console::Capture cap;
    wxArrayString dropped;
    dropped.Add(wxString::FromUTF8(many.path()));
    // Calls the drop target directly, because drop() waits for the end of the reading, which
    // cannot come while the hook holds the files back.
    ASSERT_TRUE(start->drag_target()->OnDropFiles(10, 10, dropped));
    ASSERT_TRUE(pump_until([this] { return start->intake_progress() != nullptr; }, 2000));
    frame::ProgressWindow* progress = start->intake_progress();
    EXPECT_EQ(progress->GetTitle().utf8_string(), "読み込み");
    EXPECT_EQ(progress->gauge()->GetRange(), 40);
    const std::string text = progress->step_label()->GetLabel().utf8_string();
    EXPECT_TRUE(text.starts_with("ファイル ")) << text;
    EXPECT_NE(text.find(" / 40: part"), std::string::npos) << text;
    EXPECT_TRUE(open_windows<DrawingFrame>().empty());

    // The click must come before the flag is set. The other way round, the held threads could read
    // all 40 files before the cancel arrived.
    mouse_click(progress->cancel_btn());
    *released = true;
    ASSERT_TRUE(pump_until([this] { return start->drops_reading() == 0; }, 5000));
    const auto windows = open_windows<DrawingFrame>();
    ASSERT_EQ(windows.size(), 1u);
    const std::vector<std::string> labels = tab_labels(windows[0]);
    // The ten read before the click, and those whose reading had begun.
    ASSERT_GE(labels.size(), 10u);
    // How many files had begun at the click depends on the threads, so only a range is fixed: at
    // least 10 and fewer than 40.
    ASSERT_LT(labels.size(), names.size());
    // The opened tabs must be an unbroken run from part00 on, with no gap where a later file was
    // read and an earlier one was not.
    EXPECT_EQ(labels, std::vector<std::string>(names.begin(), names.begin() + labels.size()));
    EXPECT_EQ(lines_starting(cap.lines(), "parse: ").size(), labels.size());
    EXPECT_TRUE(pump_until([] { return open_windows<frame::ProgressWindow>().empty(); }));
}

TEST_F(Intake, ClosingTheStartWindowStopsTheReadingAndOpensNothing) {
    auto reads = std::make_shared<std::atomic<int>>(0);  // shared with the reading threads
    // Counts each reading as it begins and then holds it for 100 ms, so that 30 files last long
    // enough for the window to be closed in the middle.
    start->set_intake_hook([reads](std::size_t) {
        ++*reads;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    // The same path thirty times is enough, since repeated names are each read on their own.
    std::vector<std::string> names(30, a);
    console::Capture cap;
    start->ProcessFiles(names);
    // Waits until a reading has really begun, so that the close interrupts work in progress and
    // not a queue that has yet to start.
    ASSERT_TRUE(pump_until([&] { return *reads > 0; }));
    // The start pointer must not be used after this, as the window may be gone once the loop has
    // run.
    start->Close();
    pump();
    // The reading has ended for good: nothing reads on, and no window opened.
    const int after_close = *reads;
    // Three times the hook's delay: a thread still working through the list would raise the
    // counter within this time.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(*reads, after_close);
    EXPECT_LT(after_close, 30);
    EXPECT_TRUE(open_windows<DrawingFrame>().empty());
}
