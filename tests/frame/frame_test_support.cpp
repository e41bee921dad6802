/*
 * Lets a test drive the program's windows without entering the main loop: the test itself turns
 * the event loop in short rounds until a condition holds. The mouse and key helpers send input
 * through the X server and then pump, so that it can arrive before they return. Settings and
 * folders for a test are named after the running test and the process, so TempSettings and TempDir
 * can be made only inside a test. Windows are created on the heap and go away through
 * close_all_windows.
 */
#include "frame_test_support.hpp"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/fileconf.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "frame/tab_page.hpp"

namespace dxfclean::test {

// The condition is asked before the first round, up to twice in each and once more at the end, so
// it should be cheap and change nothing. With 2 ms of sleep per round, 2000 rounds wait at least 4
// seconds before false is returned.
bool pump_until(const std::function<bool()>& done, int rounds) {
    for (int i = 0; i < rounds && !done(); ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        // Gives the X server time to answer configure and expose requests.
        if (!done()) wxMilliSleep(2);
    }
    wxTheApp->ProcessPendingEvents();
    return done();
}

void pump(int rounds) {
    pump_until([] { return false; }, rounds);
}

// Calls the handlers directly, without pointer or X server; they have run when this returns.
void click(wxButton* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void point_at(wxWindow* window, std::optional<wxPoint> at) {
    const wxPoint local = at.value_or(wxPoint(window->GetClientSize().x / 2,
                                              window->GetClientSize().y / 2));
    wxUIActionSimulator input;
    input.MouseMove(window->ClientToScreen(local));
    pump(5);
}

void mouse_click(wxWindow* window, std::optional<wxPoint> at) {
    point_at(window, at);
    wxUIActionSimulator input;
    input.MouseClick();
    pump(5);
}

void mouse_drag(wxWindow* window, wxPoint from, wxPoint to) {
    point_at(window, from);
    wxUIActionSimulator input;
    input.MouseDown();
    // The press has to be handled before the pointer moves, or the canvas could see the motion
    // without a drag begun.
    pump(5);
    point_at(window, to);
    input.MouseUp();
    pump(5);
}

void press_key(int key, int modifiers) {
    wxUIActionSimulator input;
    input.Char(key, modifiers);
    pump(5);
}

frame::DrawingFrame* open_preview(std::vector<frame::DrawingFrame::FileEntry> files) {
    auto* f = new frame::DrawingFrame("t", {}, std::move(files));
    // Waits for the selected tab only.
    pump_until([f] { return f->cur_page()->page_w() > 0; });
    f->Raise();
    pump();
    return f;
}

wxImage canvas_image(frame::DrawingPanel* canvas) {
    const wxSize size = canvas->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The DC must be gone before the bitmap is converted, as it holds the bitmap while it
        // lives.
        wxMemoryDC dc(bitmap);
        canvas->paint_on(dc);
    }
    return bitmap.ConvertToImage();
}

void close_all_windows() {
    // A copy, because the global list shrinks as windows are deleted.
    const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* w : windows) w->Destroy();
    // Destroyed windows are deleted when the application goes idle.
    for (int i = 0; i < 100 && !wxTopLevelWindows.empty(); ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

cleanup::StepHook StepGate::hook(std::string at_step) const {
    return [state = state_, at_step](std::string_view step, bool finished) {
        // With a name, only the start of that step waits; without one, the first call of any kind
        // does. The wait blocks the calling thread, so another thread has to open the gate.
        if (!at_step.empty() && (finished || step != at_step)) return;
        state->reached = true;
        while (!state->open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
}

namespace {

wxConfigBase* settings_file(const std::string& file) {
    return new wxFileConfig("dxfclean", wxEmptyString, wxString::FromUTF8(file), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
}

}  // namespace

TempSettings::TempSettings()
    : file_((std::filesystem::temp_directory_path() /
             ("dxfclean-settings-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string()) {
    std::filesystem::remove(file_);
    // Set hands back the former object without deleting it; it is kept for the destructor to put
    // back.
    previous_ = wxConfigBase::Set(settings_file(file_));
}

TempSettings::~TempSettings() {
    // Deleting the config can still write its file, so the file is removed after it.
    delete wxConfigBase::Set(previous_);
    std::filesystem::remove(file_);
}

void TempSettings::restart() {
    delete wxConfigBase::Set(nullptr);  // writes the file, as the program does when it ends
    wxConfigBase::Set(settings_file(file_));
}

// Four corners without repeating the first; the flag alone makes the closing side.
Path square(double x, double y, double size, bool closed) {
    return Path{{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}, closed};
}

Path line(double x0, double y0, double x1, double y1) {
    return Path{{{x0, y0}, {x1, y1}}, false};
}

TempDir::TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("dxfclean-gui-" + std::string(info->test_suite_name()) +
                                       "-" + info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path_ = dir.string();
}

TempDir::~TempDir() {
    std::error_code ec;
    // With an error code this does not throw, which a destructor must not do.
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name, const std::string& content) const {
    const std::filesystem::path p = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream is closed at the end of this statement, so the content is on file
    // before the path is returned.
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
}

}  // namespace dxfclean::test
