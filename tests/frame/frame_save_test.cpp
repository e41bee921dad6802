// Saving the selected tab: the dialog's proposal, cancelling, and how success and failure are
// reported.
#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/console.hpp"
#include "frame/drawing_frame.hpp"
#include "frame/drawing_panel.hpp"
#include "frame_test_support.hpp"

using namespace dxfclean;
using namespace dxfclean::test;
using frame::DrawingFrame;
using frame::MessageIcon;
namespace fs = std::filesystem;

namespace {

// Each test drives the save button of a real window while `answers` stands in for the dialogs: it
// supplies the chosen path and records the requests and messages that the tests then check.
class Saving : public ::testing::Test {
protected:
    // The tests create their frames with plain new and never delete them, so the windows are
    // closed here before the next test starts.
    void TearDown() override { close_all_windows(); }

    // Reads in binary so the bytes arrive unchanged. A file that can't be opened gives an empty
    // string, which fails the content checks that follow.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ScriptedDialogs answers;
    // Holds on to `answers`, so it must be declared after it: members are destroyed in reverse
    // order, and the scope ends while `answers` still exists.
    frame::ScopedDialogs scope{answers};
};

}  // namespace

TEST_F(Saving, TheDialogProposesTheSourceNameInTheSourceFolder) {
    struct Case {
        const char* source;
        const char* folder;
        const char* name;
    };
    // Either kind of slash ends the folder, and only the last extension is dropped, in either
    // case: "part.rev.dxf" keeps "part.rev" before the suffix. A tab without a source gets no
    // folder and a fixed name.
    const Case cases[] = {
        {"C:\\cad\\part.rev.dxf", "C:\\cad", "part.rev[最適化済み].dxf"},
        {"/home/u/drawings/plate.DXF", "/home/u/drawings", "plate[最適化済み].dxf"},
        {"", "", "output.dxf"},
    };
    for (const Case& c : cases) {
        auto* f = new DrawingFrame("t", {}, {{c.source, {square(0, 0, 1)}}});
        // `answers` outlives each round of the loop, so without clearing, the second case would
        // count two requests.
        answers.save_requests.clear();
        click(f->save_btn());
        ASSERT_EQ(answers.save_requests.size(), 1u) << c.source;
        const frame::SaveFileRequest& asked = answers.save_requests[0];
        EXPECT_EQ(asked.message, "DXFファイルとして保存");
        EXPECT_EQ(asked.default_dir, c.folder);
        EXPECT_EQ(asked.default_file, c.name);
        EXPECT_EQ(asked.wildcard, "DXF files (*.dxf)|*.dxf");
    }
}

TEST_F(Saving, CancellingWritesPrintsAndShowsNothing) {
    TempDir dir;
    auto* f = new DrawingFrame("t", {}, {{dir.path() + "/a.dxf", {square(0, 0, 1)}}});
    // An empty answer plays the user cancelling the dialog.
    answers.save_answer.reset();
    console::Capture cap;
    click(f->save_btn());
    EXPECT_EQ(answers.save_requests.size(), 1u);
    // The source a.dxf is only a name given to the tab and never existed on disk, so even one file
    // here would come from the save.
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_EQ(cap.lines(), "");
    EXPECT_EQ(cap.traces(), "");
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(Saving, SuccessIsPrintedAndConfirmedAndTheDrawingKept) {
    TempDir dir;
    const PathList drawing{square(0, 0, 10), line(1, 2, 3, 4)};
    // The second tab is empty, so saving the wrong one would leave no LWPOLYLINE in the file.
    auto* f = new DrawingFrame("t", {}, {{"/src/a.dxf", drawing}, {"/src/b.dxf", {}}});
    const std::string target = dir.path() + "/a[最適化済み].dxf";
    answers.save_answer = target;
    console::Capture cap;
    click(f->save_btn());

    EXPECT_EQ(cap.lines(), "DXFファイルを保存しました: " + target + "\n");
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].text, "保存しました:\n" + target);
    EXPECT_EQ(answers.messages[0].title, "保存完了");
    EXPECT_EQ(answers.messages[0].icon, MessageIcon::information);
    const std::string written = read(target);
    EXPECT_NE(written.find("AC1024"), std::string::npos);
    EXPECT_NE(written.find("LWPOLYLINE"), std::string::npos);
    // Saving is not an edit: the paths, the tab's source path and the undo history stay as they
    // were, even though the target has another name.
    EXPECT_EQ(f->canvas()->path(), drawing);
    EXPECT_EQ(f->dxf_filepath(), "/src/a.dxf");
    EXPECT_EQ(f->canvas()->undo_depth(), 0u);
}

TEST_F(Saving, FailureIsPrintedWithATraceAndShownAsAnError) {
    TempDir dir;
    auto* f = new DrawingFrame("t", {}, {{"/src/a.dxf", {square(0, 0, 10)}}});
    // The parent folder doesn't exist, so the file can't be created there.
    const std::string target = dir.path() + "/no such folder/a.dxf";
    answers.save_answer = target;
    console::Capture cap;
    click(f->save_btn());

    ASSERT_EQ(answers.messages.size(), 1u);
    const std::string prefix = "保存に失敗しました:\n";
    const std::string& text = answers.messages[0].text;
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // prefix. What follows it is the error's own wording, which must also appear in the printed
    // line and the trace.
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
    const std::string message = text.substr(prefix.size());
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(answers.messages[0].title, "エラー");
    EXPECT_EQ(answers.messages[0].icon, MessageIcon::error);
    EXPECT_EQ(cap.lines(), "DXF保存エラー: " + message + "\n");
    EXPECT_NE(cap.traces().find(message), std::string::npos);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(Saving, AFailedSaveLeavesAnExistingFileUntouched) {
    TempDir dir;
    // The target is a folder: no file can be renamed over it.
    const std::string target = dir.path() + "/taken.dxf";
    fs::create_directory(target);
    const std::string inside = dir.file("taken.dxf/keep.txt", "kept");
    auto* f = new DrawingFrame("t", {}, {{"/src/a.dxf", {square(0, 0, 10)}}});
    answers.save_answer = target;
    console::Capture cap;
    click(f->save_btn());
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].title, "エラー");
    EXPECT_EQ(read(inside), "kept");
    // No temporary file is left behind next to the target.
    std::size_t entries = 0;
    // The iterator doesn't descend into folders, so keep.txt isn't counted and the one entry is
    // taken.dxf itself.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST_F(Saving, WithoutASelectedTabNoDialogOpens) {
    auto* f = new DrawingFrame("t", {}, {{"/src/a.dxf", {square(0, 0, 10)}}});
    // With all pages gone there is no selected tab, yet the save button can still be clicked.
    f->notebook()->DeleteAllPages();
    console::Capture cap;
    click(f->save_btn());
    EXPECT_TRUE(answers.save_requests.empty());
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(cap.lines(), "");
}
