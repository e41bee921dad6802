#pragma once
// The start window: a hint text and a drop area. Every drop that finds a DXF file opens another
// preview window; the start window stays open and keeps accepting drops.

#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxPanel;
class wxStaticText;

namespace dxfclean::frame {
class ProgressWindow;
}

namespace dxfclean::app {

class IntakeJob;
class MainWindow;

class DropTarget : public wxFileDropTarget {
public:
    explicit DropTarget(MainWindow* window) : window_(window) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;

private:
    MainWindow* window_;
};

class MainWindow : public wxFrame {
public:
    MainWindow();
    // Drops still being read are stopped and waited for; their windows do not open.
    ~MainWindow() override;

    wxPanel* panel() const { return panel_; }
    wxStaticText* label() const { return label_; }
    DropTarget* drag_target() const { return drag_target_; }

    // Intake for one drop (or for the names given on the command line): the files are read in
    // the background, and the preview window opens when they are. Windows open in drop order.
    void ProcessFiles(const std::vector<std::string>& filenames);

    // Drops whose files are still being read (or whose window waits for an earlier drop's).
    std::size_t drops_reading() const { return drops_.size(); }
    // The progress window of the drop being read, once it has taken long enough to show it.
    frame::ProgressWindow* intake_progress() const { return progress_.get(); }
    // Stops the reading of the drop being read, as its "キャンセル" does: its window opens with
    // the files read so far.
    void cancel_intake();

    // Lets a test slow the reading of the next drops down (see IntakeJob::FileHook).
    void set_intake_hook(std::function<void(std::size_t)> hook) { intake_hook_ = std::move(hook); }

private:
    struct Drop;
    void OnIntakeTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void show_intake_progress(Drop& drop);
    void stop_all_drops();

    wxPanel* panel_ = nullptr;
    wxStaticText* label_ = nullptr;
    DropTarget* drag_target_ = nullptr;  // owned by the panel

    std::deque<std::unique_ptr<Drop>> drops_;  // in drop order; the first is shown
    wxTimer intake_timer_;
    wxWeakRef<frame::ProgressWindow> progress_;  // gone with its window, whoever destroys it
    std::function<void(std::size_t)> intake_hook_;
};

// The names of a drop as UTF-8 strings, in the order given.
std::vector<std::string> to_utf8(const wxArrayString& names);

}  // namespace dxfclean::app
