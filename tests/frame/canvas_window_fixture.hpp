#pragma once
// A real window for canvas tests: frame -> fake tab page (a ScrollHost that records its calls) ->
// DrawingPanel with a fixed client size, and helpers that send real events to the canvas.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <utility>
#include <vector>

#include "frame/drawing_panel.hpp"
#include "frame/scroll_host.hpp"
#include "frame/view_transform.hpp"

namespace dxfclean::frame::testing {

class FakeTabPage : public wxPanel, public ScrollHost {
  public:
    explicit FakeTabPage(wxWindow* parent) : wxPanel(parent) {}
    void UpdateScrollbars() override { ++updates; }
    void SetThumbPositions(int x, int y) override { thumbs.emplace_back(x, y); }

    int updates = 0;
    std::vector<std::pair<int, int>> thumbs;
};

// Lets queued calls and toolkit events run.
inline void pump() {
    for (int i = 0; i < 4; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(5);
    }
    wxTheApp->ProcessPendingEvents();
}

class CanvasWindow : public ::testing::Test {
  protected:
    // Builds the window around `drawing` with a canvas client area of w x h pixels, lets the
    // deferred first fit run and fits once more so that the figures do not depend on the order
    // of the toolkit's size events.
    DrawingPanel& open(PathList drawing, int w = 800, int h = 600, bool with_host = true) {
        frame_ = new wxFrame(nullptr, wxID_ANY, "canvas test", wxDefaultPosition,
                             wxSize(w + 100, h + 100));
        wxWindow* parent = frame_;
        if (with_host) {
            host_ = new FakeTabPage(frame_);
            host_->SetSize(0, 0, w + 50, h + 50);
            parent = host_;
        } else {
            auto* plain = new wxPanel(frame_);
            plain->SetSize(0, 0, w + 50, h + 50);
            parent = plain;
        }
        canvas_ = new DrawingPanel(parent, std::move(drawing));
        canvas_->SetSize(0, 0, w, h);
        frame_->Show();
        pump();
        canvas_->fit2path();
        return *canvas_;
    }

    void TearDown() override {
        if (frame_) frame_->Destroy();
        pump();
    }

    void send(wxEvent& event) {
        event.SetEventObject(canvas_);
        canvas_->ProcessWindowEvent(event);
    }

    void mouse(wxEventType type, int x, int y, bool left_down) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetLeftDown(left_down);
        send(event);
    }
    void press(int x, int y) { mouse(wxEVT_LEFT_DOWN, x, y, true); }
    void drag_to(int x, int y) { mouse(wxEVT_MOTION, x, y, true); }
    void release(int x, int y) { mouse(wxEVT_LEFT_UP, x, y, false); }

    void wheel(int x, int y, int rotation, int delta = 120) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetPosition(wxPoint(x, y));
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = delta;
        send(event);
    }

    // What OnPaint puts on the screen, rendered into a bitmap of the canvas's size.
    wxImage screenshot() {
        const wxSize size = canvas_->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            canvas_->paint_on(dc);
        }
        return bitmap.ConvertToImage();
    }

    wxFrame* frame_ = nullptr;
    FakeTabPage* host_ = nullptr;
    DrawingPanel* canvas_ = nullptr;
};

}  // namespace dxfclean::frame::testing
