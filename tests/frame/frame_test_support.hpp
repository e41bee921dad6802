#pragma once
// Shared by the preview window's and the start window's tests (real windows under a virtual X
// server; the toolkit is started by canvas_wx_environment.cpp): event pumping, button clicks,
// scripted dialogs, small drawings and temporary folders.

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cleanup/optimize.hpp"
#include "frame/dialogs.hpp"
#include "frame/drawing_frame.hpp"
#include "frame/drawing_panel.hpp"
#include "model/geometry.hpp"

class wxConfigBase;

namespace dxfclean::test {

// Lets the toolkit handle what is queued (deferred calls, size and paint events) until `done`
// holds or a bounded number of rounds has passed. Returns `done()`.
bool pump_until(const std::function<bool()>& done, int rounds = 200);
void pump(int rounds = 20);

// A click on `button`, delivered to the button as the toolkit delivers it.
void click(wxButton* button);

// Real input through the X server: the pointer moves to `at` (client pixels of `window`; its
// centre when omitted) and the left button goes down and up there; keys then go to the window
// under the pointer, as no window manager assigns the focus.
void mouse_click(wxWindow* window, std::optional<wxPoint> at = std::nullopt);
// The pointer to `at` in `window` (its centre when omitted), without a click.
void point_at(wxWindow* window, std::optional<wxPoint> at = std::nullopt);
// A drag with the left button from `from` to `to`, client pixels of `window`.
void mouse_drag(wxWindow* window, wxPoint from, wxPoint to);
// A key with modifiers (wxMOD_CONTROL, wxMOD_SHIFT), pressed and released.
void press_key(int key, int modifiers = 0);

// A preview window with one tab per entry, raised, once its selected tab has been fitted.
frame::DrawingFrame* open_preview(std::vector<frame::DrawingFrame::FileEntry> files);

// Destroys every top-level window and lets the toolkit delete them.
void close_all_windows();

// Tests of preview windows: open() as open_preview, every window closed after the test.
class PreviewTest : public ::testing::Test {
protected:
    void TearDown() override { close_all_windows(); }
    static frame::DrawingFrame* open(std::vector<frame::DrawingFrame::FileEntry> files) {
        return open_preview(std::move(files));
    }
};

// What the canvas's paint handler draws, rendered off screen.
wxImage canvas_image(frame::DrawingPanel* canvas);

// Top-level windows of class T that are currently open.
template <class T>
std::vector<T*> open_windows() {
    std::vector<T*> found;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* t = dynamic_cast<T*>(w); t && !t->IsBeingDeleted()) found.push_back(t);
    return found;
}

// Answers the preview window's dialogs from a script and records what they were asked.
class ScriptedDialogs : public frame::Dialogs {
public:
    struct Message {
        std::string text;
        std::string title;
        frame::MessageIcon icon;
    };

    std::optional<std::string> save_answer;  // nothing: the user cancels
    std::vector<frame::SaveFileRequest> save_requests;
    std::vector<Message> messages;

    std::optional<std::string> ask_save_path(wxWindow*,
                                             const frame::SaveFileRequest& request) override {
        save_requests.push_back(request);
        return save_answer;
    }
    void show_message(wxWindow*, const std::string& text, const std::string& title,
                      frame::MessageIcon icon) override {
        messages.push_back({text, title, icon});
    }
};

// Holds an optimisation run's thread as a pass step starts (the first one, or the one named) until
// opened, so that a test can look at the window while the run is under way. Opens itself when it
// goes, so that no run stays held.
class StepGate {
public:
    StepGate() : state_(std::make_shared<State>()) {}
    ~StepGate() { open(); }
    StepGate(const StepGate&) = delete;
    StepGate& operator=(const StepGate&) = delete;

    cleanup::StepHook hook(std::string at_step = {}) const;
    bool reached() const { return state_->reached; }
    void open() { state_->open = true; }

private:
    struct State {
        std::atomic<bool> reached = false;
        std::atomic<bool> open = false;
    };
    std::shared_ptr<State> state_;  // shared with the hook, which may outlive this
};

// The program's settings in a fresh file for one test, in place of those of the test program;
// restart() reads them back from the file as a new run of the program would.
class TempSettings {
public:
    TempSettings();
    ~TempSettings();
    TempSettings(const TempSettings&) = delete;
    TempSettings& operator=(const TempSettings&) = delete;
    void restart();

private:
    std::string file_;
    wxConfigBase* previous_ = nullptr;
};

// Small drawings.
Path square(double x, double y, double size, bool closed = true);
Path line(double x0, double y0, double x1, double y1);

// A fresh temporary folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name, const std::string& content = "") const;

private:
    std::string path_;
};

}  // namespace dxfclean::test
