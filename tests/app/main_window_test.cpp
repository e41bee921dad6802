// The start window and its optional icon.
#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>

#include <filesystem>

#include "app/icon_file.hpp"
#include "app/main_window.hpp"
#include "../frame/frame_test_support.hpp"

using namespace dxfclean;
using namespace dxfclean::test;
using app::MainWindow;
namespace fs = std::filesystem;

namespace {

// Counts whatever the toolkit would log (and so show to the user).
class CountingLog : public wxLog {
public:
    int records = 0;

protected:
    // Overrides the point through which wxLog passes each record and does not call the base class,
    // so messages are counted and nothing is displayed.
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++records; }
};

// Fixture that makes a temporary folder the working folder, where the start window looks for
// favicon.ico, and routes toolkit messages into a counter. Both are global to the process, so
// TearDown has to put them back for the tests that follow.
class StartWindow : public ::testing::Test {
protected:
    void SetUp() override {
        previous_dir_ = fs::current_path();
        fs::current_path(dir.path());
        previous_log_ = wxLog::SetActiveTarget(&log);
    }
    void TearDown() override {
        // Windows close first, while the counter still receives messages. The old log target must
        // be back before the log member is destroyed, or wxLog would keep a dangling pointer, and
        // the process leaves the folder before TempDir ends.
        close_all_windows();
        wxLog::SetActiveTarget(previous_log_);
        fs::current_path(previous_dir_);
    }

    TempDir dir;
    CountingLog log;

private:
    fs::path previous_dir_;
    wxLog* previous_log_ = nullptr;
};

}  // namespace

TEST_F(StartWindow, HasItsTitleSizeHintAndDropArea) {
    auto* w = new MainWindow();
    EXPECT_EQ(w->GetTitle().utf8_string(), "TELVO DXFファイルの変換");
    EXPECT_EQ(w->GetSize(), wxSize(300, 200));
    EXPECT_EQ(w->GetParent(), nullptr);
    EXPECT_TRUE(w->IsShown());
    EXPECT_EQ(w->panel()->GetParent(), w);
    // Lets the pending layout run, since the panel's size is compared with the client area next.
    pump();
    EXPECT_EQ(w->panel()->GetSize(), w->GetClientSize());
    EXPECT_EQ(w->label()->GetParent(), w->panel());
    // Broken into lines to fit the window, the hint keeps its text.
    wxString label = w->label()->GetLabel();
    // The hint contains no spaces, so taking out the line breaks must give back the exact text; a
    // character lost at a break would show here.
    label.Replace("\n", "");
    EXPECT_EQ(label.utf8_string(), "ファイルまたはフォルダをここにドロップしてください");
    EXPECT_EQ(w->label()->GetPosition(), wxPoint(30, 80));
    EXPECT_EQ(w->panel()->GetDropTarget(), w->drag_target());
}

TEST_F(StartWindow, TheWholeHintIsShownInsideTheWindow) {
    auto* w = new MainWindow();
    pump();
    const wxString text = wxString::FromUTF8("ファイルまたはフォルダをここにドロップしてください");
    wxString shown = w->label()->GetLabel();
    EXPECT_GE(shown.Freq('\n'), 1) << "on one line it runs past the window's edge";
    shown.Replace("\n", "");
    EXPECT_EQ(shown, text);
    const wxRect client(wxPoint(0, 0), w->panel()->GetClientSize());
    EXPECT_TRUE(client.Contains(w->label()->GetRect())) << w->label()->GetRect().GetRight();
    // Every line fits in the room the label has, right of its position.
    wxStringTokenizer lines(w->label()->GetLabel(), "\n");
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        // The label starts 30 pixels from the left, so that much is taken off: with a client area
        // 300 wide, a line may measure up to 270.
        EXPECT_LE(w->label()->GetTextExtent(line).x, client.width - 30) << line.utf8_string();
    }
}

TEST_F(StartWindow, TakesItsIconFromTheWorkingFolder) {
    // Copied before the window is created, because the icon is checked straight after construction
    // without running the loop.
    fs::copy_file(DXFCLEAN_SOURCE_DIR "/favicon.ico", "favicon.ico");
    auto* w = new MainWindow();
    EXPECT_TRUE(w->GetIcon().IsOk());
    EXPECT_EQ(log.records, 0);
}

TEST_F(StartWindow, AMissingOrDamagedIconIsIgnoredSilently) {
    // The first round has no favicon.ico in the working folder at all; the second writes one that
    // is not an image. Both must leave the window shown, without an icon and without a log record.
    for (const bool damaged : {false, true}) {
        if (damaged) dir.file("favicon.ico", "not an icon at all");
        auto* w = new MainWindow();
        pump();
        EXPECT_TRUE(w->IsShown()) << damaged;
        EXPECT_FALSE(w->GetIcon().IsOk()) << damaged;
        EXPECT_EQ(log.records, 0) << damaged;
        w->Destroy();
    }
}

TEST_F(StartWindow, IconComesFromTheFirstFileThatLoads) {
    dir.file("damaged.ico", "not an icon at all");
    const fs::path good = DXFCLEAN_SOURCE_DIR "/favicon.ico";
    // A missing and a damaged file come before the good one, so both kinds of failure have to be
    // passed over. When no file loads, the result is an icon that is not Ok, again with nothing
    // logged.
    EXPECT_TRUE(app::load_first_icon({"missing.ico", "damaged.ico", good}).IsOk());
    EXPECT_FALSE(app::load_first_icon({"missing.ico", "damaged.ico"}).IsOk());
    EXPECT_EQ(log.records, 0);
}
