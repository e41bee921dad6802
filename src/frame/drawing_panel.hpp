#pragma once
// The canvas of one tab: owns its drawing, its view, its overlap list and its edit history.
// The arithmetic lives in plain classes (view_transform.hpp, edit_history.hpp, hit_test.hpp,
// canvas_render.hpp) that need no display; this class wires them to wx events.

#include <wx/panel.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/geometry.hpp"

class wxDC;

namespace dxfclean::frame {

class ViewTransform;

class DrawingPanel : public wxPanel {
  public:
    DrawingPanel(wxWindow* parent, PathList path);
    ~DrawingPanel() override;

    // ---- drawing ----
    const PathList& path() const;
    PathList& mutable_path();  // for the window's cleanup handlers
    void set_path(PathList path);
    // For whoever replaced the whole drawing through mutable_path(): drops what pointed into the
    // old one, so that an index does not come to name an unrelated path. set_path, undo and redo
    // call it themselves.
    void drawing_replaced();
    const std::vector<OverlapSpan>& overlaps() const;
    std::optional<std::size_t> selected_index() const;

    // ---- view ----
    void fit2path();
    void re_calc();
    std::pair<double, double> get_contsize() const;
    void set_scrx(double pos);
    void set_scry(double pos);
    int scroll_x() const;
    int scroll_y() const;
    int margin_left() const;
    int margin_top() const;
    double scale() const;
    std::pair<int, int> world2screen(double x, double y) const;
    Point screen2world(double sx, double sy) const;
    const ViewTransform& view() const;  // translation and stored extents included

    // ---- overlap detection from the stored extents; throws on failure (callers guard) ----
    void check_overlap();

    // ---- history ----
    void push_undo();  // never throws: a failed push is dropped silently
    void undo();
    void redo();
    std::size_t undo_depth() const;
    std::size_t redo_depth() const;

    // ---- picking ----
    std::optional<std::size_t> hit_test(double sx, double sy, double tol = 6) const;

    // ---- painting: what OnPaint draws, on any device context (a memory DC in tests) ----
    void paint_on(wxDC& dc);

  private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void end_drag_or_pan();
    void update_host_scrollbars();
    void set_host_thumbs();

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace dxfclean::frame
