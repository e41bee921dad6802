// The preview window: its tabs, title, buttons, first fit and the Ctrl+Z / Ctrl+Y keys.
#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/scrolbar.h>
#include <wx/uiaction.h>

#include "frame/drawing_frame.hpp"
#include "frame/drawing_panel.hpp"
#include "frame/file_names.hpp"
#include "frame/tab_page.hpp"
#include "frame_test_support.hpp"

using namespace dxfclean;
using namespace dxfclean::test;
using frame::DrawingFrame;
using frame::TabPage;

namespace {

// The tests make their frames with new and leave them open; TearDown destroys them, also after a
// failed ASSERT has ended a test early, so that no frame is still there when the next test pumps
// events.
class PreviewWindow : public ::testing::Test {
protected:
    void TearDown() override { close_all_windows(); }

    // The cast gives null for a page of another type. Callers dereference the result directly, so
    // i has to be below the page count.
    static TabPage* page(DrawingFrame* f, std::size_t i) {
        return dynamic_cast<TabPage*>(f->notebook()->GetPage(i));
    }
    // Waits for the deferred first fit of every tab.
    static void wait_fitted(DrawingFrame* f) {
        // A page width above 0 is the sign that a tab has its size. All tabs are checked, not just
        // the selected one, because the tests read the geometry of tabs that were not selected.
        pump_until([f] {
            for (std::size_t i = 0; i < f->notebook()->GetPageCount(); ++i)
                if (page(f, i)->page_w() <= 0) return false;
            return true;
        });
    }
    static std::string title(DrawingFrame* f) { return f->GetTitle().utf8_string(); }
};

}  // namespace

TEST(FileNames, LabelsFoldersAndProposedNames) {
    struct Case {
        const char* path;
        const char* label;
        const char* folder;
        const char* proposal;
    };
    // Both separators are understood on any platform. Only the last extension is cut:
    // "part.rev.dxf" keeps "part.rev" before the suffix. A file in a root keeps the separator as
    // its folder, "C:\" or "/". A leading dot starts a name and not an extension, so ".dxf"
    // becomes ".dxf[最適化済み].dxf". An empty path falls back to "untitled" as label and "output.dxf"
    // as proposal, but its folder stays empty.
    const Case cases[] = {
        {"C:\\cad\\part.rev.dxf", "part.rev.dxf", "C:\\cad", "part.rev[最適化済み].dxf"},
        {"C:\\work\\plate.DXF", "plate.DXF", "C:\\work", "plate[最適化済み].dxf"},
        {"C:\\top.dxf", "top.dxf", "C:\\", "top[最適化済み].dxf"},
        {"/home/u/drawings/a b.dxf", "a b.dxf", "/home/u/drawings", "a b[最適化済み].dxf"},
        {"/root.dxf", "root.dxf", "/", "root[最適化済み].dxf"},
        {"/d/.old.dxf", ".old.dxf", "/d", ".old[最適化済み].dxf"},
        {"/d/.dxf", ".dxf", "/d", ".dxf[最適化済み].dxf"},
        {"plain", "plain", "", "plain[最適化済み].dxf"},
        {"", "untitled", "", "output.dxf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame::tab_label(c.path), c.label) << c.path;
        EXPECT_EQ(frame::folder_of(c.path), c.folder) << c.path;
        EXPECT_EQ(frame::proposed_save_name(c.path), c.proposal) << c.path;
    }
}

TEST_F(PreviewWindow, OneTabPerFileInOrderFirstSelected) {
    // The path and drawing given first must not show up anywhere: with a file list, only its
    // entries become tabs. The square of side 5 differs from the listed drawings for that reason.
    auto* f = new DrawingFrame("/ignored/title.dxf", {square(0, 0, 5)},
                               {{"/x/a.dxf", {square(0, 0, 10)}},
                                {"C:\\cad\\b.DXF", {line(0, 0, 3, 4)}},
                                {"", {}}});
    ASSERT_EQ(f->notebook()->GetPageCount(), 3u);
    const char* labels[] = {"a.dxf", "b.DXF", "untitled"};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(f->notebook()->GetPageText(i).utf8_string(), labels[i]);
    EXPECT_EQ(f->notebook()->GetSelection(), 0);
    EXPECT_EQ(f->cur_page(), page(f, 0));
    EXPECT_EQ(f->canvas(), page(f, 0)->canvas());
    EXPECT_EQ(f->dxf_filepath(), "/x/a.dxf");
    EXPECT_EQ(page(f, 1)->dxf_filepath(), "C:\\cad\\b.DXF");
    EXPECT_EQ(page(f, 1)->canvas()->path(), (PathList{line(0, 0, 3, 4)}));
    // The first tab is selected, yet the title does not name its file; the name comes in only with
    // a change of tab.
    EXPECT_EQ(title(f), "DXF プレビュー");
    EXPECT_EQ(f->GetSize(), wxSize(800, 600));
    EXPECT_TRUE(f->IsShown());
    EXPECT_EQ(f->GetParent(), nullptr);
}

TEST_F(PreviewWindow, WithoutFileListTheTitleArgumentMakesTheOnlyTab) {
    auto* f = new DrawingFrame("/x/only.dxf", {square(0, 0, 5)});
    ASSERT_EQ(f->notebook()->GetPageCount(), 1u);
    EXPECT_EQ(f->notebook()->GetPageText(0).utf8_string(), "only.dxf");
    EXPECT_EQ(f->dxf_filepath(), "/x/only.dxf");
    EXPECT_EQ(f->canvas()->path(), (PathList{square(0, 0, 5)}));
    EXPECT_EQ(title(f), "DXF プレビュー");
}

TEST_F(PreviewWindow, TitleFollowsTheSelectedTab) {
    auto* f = new DrawingFrame("t", {}, {{"/x/a.dxf", {}}, {"C:\\cad\\b.DXF", {}}, {"", {}}});
    pump();
    f->notebook()->SetSelection(1);
    pump();
    EXPECT_EQ(title(f), "DXF プレビュー - b.DXF");
    EXPECT_EQ(f->dxf_filepath(), "C:\\cad\\b.DXF");
    f->notebook()->SetSelection(2);
    pump();
    // The title takes the name from the empty path itself and so ends after the dash, although the
    // label of the same tab reads "untitled".
    EXPECT_EQ(title(f), "DXF プレビュー - ");
    EXPECT_EQ(f->dxf_filepath(), "");
    f->notebook()->SetSelection(0);
    pump();
    // Coming back to the first tab does name it, unlike the plain title right after the start.
    EXPECT_EQ(title(f), "DXF プレビュー - a.dxf");
}

TEST_F(PreviewWindow, ButtonsStandInARowUnderTheTabs) {
    auto* f = new DrawingFrame("t", {}, {{"/x/a.dxf", {square(0, 0, 10)}}});
    wait_fitted(f);
    const wxButton* buttons[] = {f->clean_btn(), f->closed_only_btn(), f->save_btn()};
    const char* labels[] = {"最適化", "オープンパス削除", "保存"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->GetLabel().utf8_string(), labels[i]);
        EXPECT_EQ(buttons[i]->GetParent(), f->container());
        EXPECT_TRUE(buttons[i]->IsEnabled());
    }
    EXPECT_EQ(f->notebook()->GetParent(), f->container());
    // 4 pixels around each button: 4 from the window edge, 8 between neighbours.
    const wxRect first = f->clean_btn()->GetRect(), second = f->closed_only_btn()->GetRect(),
                 third = f->save_btn()->GetRect();
    EXPECT_EQ(first.x, 4);
    // GetRight is the last pixel inside the rectangle, so 1 more is the first pixel beyond it. A
    // button at x 4 that is 80 wide ends at 83, and its neighbour starts at 83 + 1 + 8 = 92. The
    // vertical checks below count the same way with GetBottom.
    EXPECT_EQ(second.x, first.GetRight() + 1 + 8);
    EXPECT_EQ(third.x, second.GetRight() + 1 + 8);
    EXPECT_EQ(first.y, f->notebook()->GetRect().GetBottom() + 1 + 4);
    EXPECT_EQ(f->container()->GetClientSize().y, first.GetBottom() + 1 + 4);
    EXPECT_EQ(f->container()->GetSize(), f->GetClientSize());
}

TEST_F(PreviewWindow, EveryTabIsFittedWithScrollBarsFromItsCanvas) {
    auto* f = new DrawingFrame("t", {}, {{"/x/a.dxf", {square(0, 0, 10)}},
                                         {"/x/b.dxf", {line(0, 0, 100, 0)}},
                                         {"/x/empty.dxf", {}}});
    wait_fitted(f);
    for (std::size_t i = 0; i < 3; ++i) {
        TabPage* p = page(f, i);
        const wxSize client = p->canvas()->GetClientSize();
        // The page is the visible part and the total is what can be scrolled over. When both equal
        // the canvas, the thumb fills its bar.
        EXPECT_EQ(p->page_w(), client.x) << i;
        EXPECT_EQ(p->page_h(), client.y) << i;
        // A fitted drawing takes at most 0.9 of the canvas, so nothing scrolls.
        EXPECT_EQ(p->total_w(), client.x) << i;
        EXPECT_EQ(p->total_h(), client.y) << i;
        EXPECT_EQ(p->hbar()->GetRange(), client.x) << i;
        EXPECT_EQ(p->hbar()->GetThumbSize(), client.x) << i;
        EXPECT_EQ(p->vbar()->GetRange(), client.y) << i;
    }
    // Drawing's top-left corner at the 20-pixel margins.
    EXPECT_EQ(page(f, 0)->canvas()->world2screen(0, 10), (std::pair{20, 20}));
    // World y grows upwards and screen y downwards, so the top-left corner of the square is (0,
    // 10). The line has no height, and its left end (0, 0) is that corner.
    EXPECT_EQ(page(f, 1)->canvas()->world2screen(0, 0), (std::pair{20, 20}));
    EXPECT_EQ(page(f, 2)->canvas()->scale(), 1.0);  // an empty drawing is never fitted
}

TEST_F(PreviewWindow, CtrlZAndCtrlYUndoAndRedoTheSelectedTab) {
    auto* f = new DrawingFrame("t", {}, {{"/x/a.dxf", {square(0, 0, 10), line(0, 0, 5, 5)}},
                                         {"/x/b.dxf", {line(0, 0, 5, 5)}}});
    wait_fitted(f);
    f->Raise();
    f->SetFocus();
    pump();
    frame::DrawingPanel* canvas = f->canvas();
    // A copy, since the canvas's own list changes with the next click.
    const PathList before = canvas->path();
    click(f->closed_only_btn());
    ASSERT_EQ(canvas->path(), (PathList{square(0, 0, 10)}));

    wxUIActionSimulator keys;
    // Keys go to the window under the pointer when no window manager assigns the focus.
    keys.MouseMove(f->GetScreenRect().GetLeftTop() + wxPoint(200, 200));
    pump();
    keys.Char('z', wxMOD_CONTROL);
    EXPECT_TRUE(pump_until([&] { return canvas->path() == before; }));
    EXPECT_EQ(canvas->redo_depth(), 1u);
    keys.Char('y', wxMOD_CONTROL);
    EXPECT_TRUE(pump_until([&] { return canvas->path() == PathList{square(0, 0, 10)}; }));
    // Nothing left to redo, and the other tab has no history: both keys change nothing.
    keys.Char('y', wxMOD_CONTROL);
    // No change is expected, so there is no condition to wait for; the key just gets some rounds
    // in which it could do harm.
    pump();
    EXPECT_EQ(canvas->path(), (PathList{square(0, 0, 10)}));
    f->notebook()->SetSelection(1);
    pump();
    keys.Char('z', wxMOD_CONTROL);
    pump();
    EXPECT_EQ(page(f, 1)->canvas()->path(), (PathList{line(0, 0, 5, 5)}));
    // The first tab still has a step to undo, as its removal was redone. A Ctrl+Z that reached it
    // instead of the selected tab would bring the line back here.
    EXPECT_EQ(canvas->path(), (PathList{square(0, 0, 10)}));
}
