#include "app/main_window.hpp"

#include <wx/panel.h>
#include <wx/stattext.h>

#include "app/icon_file.hpp"
#include "app/intake.hpp"
#include "app/intake_job.hpp"
#include "app/wrapped_label.hpp"
#include "frame/file_names.hpp"
#include "frame/progress_window.hpp"

namespace dxfclean::app {
namespace {

const wxPoint hint_position(30, 80);

// A drop read faster than this opens its window without a progress window flashing up.
constexpr std::chrono::milliseconds progress_delay(500);
constexpr int intake_poll_ms = 30;

wxString hint_text() {
    return wxString::FromUTF8("ファイルまたはフォルダをここにドロップしてください");
}

// The icon is optional: without one the window opens all the same.
void load_icon(wxFrame& frame) {
    const wxIcon icon = load_first_icon(icon_candidates(executable_path()));
    if (icon.IsOk()) frame.SetIcon(icon);
}

}  // namespace

std::vector<std::string> to_utf8(const wxArrayString& names) {
    std::vector<std::string> result;
    result.reserve(names.size());
    for (const wxString& name : names) result.push_back(name.utf8_string());
    return result;
}

bool DropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames) {
    window_->ProcessFiles(to_utf8(filenames));
    return true;
}

MainWindow::MainWindow()
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("TELVO DXFファイルの変換"), wxDefaultPosition,
              wxSize(300, 200)) {
    panel_ = new wxPanel(this);
    label_ = new wxStaticText(panel_, wxID_ANY, hint_text(), hint_position);
    // On one line the hint runs past the window's right edge; broken into lines, it keeps its
    // left margin on the right as well.
    show_wrapped(*label_, hint_text(), GetClientSize().x - 2 * hint_position.x);
    panel_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        show_wrapped(*label_, hint_text(), event.GetSize().x - 2 * hint_position.x);
        event.Skip();
    });
    load_icon(*this);
    drag_target_ = new DropTarget(this);
    panel_->SetDropTarget(drag_target_);
    intake_timer_.SetOwner(this);
    Bind(wxEVT_TIMER, &MainWindow::OnIntakeTimer, this, intake_timer_.GetId());
    Bind(wxEVT_CLOSE_WINDOW, &MainWindow::OnClose, this);
    Show();
}

struct MainWindow::Drop {
    Drop(const std::vector<std::string>& names, std::function<void(std::size_t)> hook)
        : job(names, 0, std::move(hook), intake_options()) {}
    IntakeJob job;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

MainWindow::~MainWindow() { stop_all_drops(); }

void MainWindow::ProcessFiles(const std::vector<std::string>& filenames) {
    drops_.push_back(std::make_unique<Drop>(filenames, intake_hook_));
    if (!intake_timer_.IsRunning()) intake_timer_.Start(intake_poll_ms);
}

void MainWindow::OnIntakeTimer(wxTimerEvent&) {
    // The first drop prints its lines as its files come in, in their order; a later drop waits
    // for it, so that both lines and windows keep the order of the drops.
    while (!drops_.empty()) {
        Drop& drop = *drops_.front();
        drop.job.replay_ready();
        if (!drop.job.ended()) {
            show_intake_progress(drop);
            return;
        }
        std::vector<ReadFile> files = drop.job.take_files();
        drops_.pop_front();
        if (progress_) {
            progress_->Destroy();
            progress_.Release();
        }
        open_window(std::move(files));
    }
    intake_timer_.Stop();
}

void MainWindow::show_intake_progress(Drop& drop) {
    if (!progress_) {
        if (std::chrono::steady_clock::now() - drop.started < progress_delay) return;
        progress_ = new frame::ProgressWindow(this, wxString::FromUTF8("読み込み"),
                                              [this] { cancel_intake(); });
        progress_->Show();
    }
    const std::size_t total = drop.job.collected() ? drop.job.files().size() : 0;
    if (total == 0) {
        progress_->show_progress("DXFファイルを探しています...", 0, 1);
        return;
    }
    const std::size_t done = drop.job.done_in_order();
    const std::size_t shown = std::min(done, total - 1);  // the file being read next
    progress_->show_progress("ファイル " + std::to_string(shown + 1) + " / " +
                                 std::to_string(total) + ": " +
                                 frame::base_name(drop.job.files()[shown]),
                             done, total);
}

void MainWindow::cancel_intake() {
    if (!drops_.empty()) drops_.front()->job.cancel();
}

void MainWindow::stop_all_drops() {
    intake_timer_.Stop();
    for (auto& drop : drops_) drop->job.cancel();
    drops_.clear();  // each waits for its reading
    if (progress_) {
        progress_->Destroy();
        progress_.Release();
    }
}

void MainWindow::OnClose(wxCloseEvent& event) {
    // Closing the start window ends the drops it is still reading; the windows of the drops
    // already read stay open.
    stop_all_drops();
    event.Skip();
}

}  // namespace dxfclean::app
