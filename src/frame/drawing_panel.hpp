#pragma once
// The canvas of one tab: owns its drawing, its view, its overlap list and its edit history.
// The arithmetic lives in plain classes (view_transform.hpp, edit_history.hpp, hit_test.hpp,
// canvas_render.hpp) that need no display; this class wires them to wx events.

#include <wx/panel.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/problem_navigator.hpp"
#include "model/geometry.hpp"
#include "model/layer_paths.hpp"
#include "model/styles.hpp"

class wxDC;

namespace dxfclean::frame {

class ViewTransform;

// Sent (as a command event, so it rises to the window) whenever what a status bar shows of the
// canvas may have changed: a drag ended, the drawing was replaced, the problem mark went away.
wxDECLARE_EVENT(EVT_CANVAS_STATUS, wxCommandEvent);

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
    // The outcome of an optimisation run made on a copy: the new drawing and the overlaps found
    // in it. Like a run in place, it keeps the view and its stored extents.
    void set_cleaned(PathList path, std::vector<OverlapSpan> overlaps);

    // ---- layers ----
    // The layers and colours the drawing's paths refer to (Path::style).
    const DrawingStyles& styles() const;
    void set_styles(DrawingStyles styles);
    // Which layers are shown; empty: all. A view choice, not an edit: the paths of the others
    // stay in the drawing unchanged, but are neither drawn nor picked, and the overlaps, the
    // problems of F3 and the counts leave them out. Overlaps found before are found again.
    void set_shown_layers(LayerChoice shown);
    const LayerChoice& shown_layers() const;
    bool hides_layers() const;
    bool path_hidden(const Path& path) const;
    // The paths shown, in their order: the drawing itself while every layer is shown.
    const PathList& shown_path() const;

    // While locked (a run is under way), a press never picks a path: it pans. Views stay free.
    void set_edits_locked(bool locked);
    bool edits_locked() const;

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

    // ---- remaining problems ----
    // Moves the view to the next (+1) or previous (-1) remaining problem and marks it until the
    // next action; never touches the drawing, the selection or the history. Returns the spot,
    // or nothing (and no mark) when nothing is left.
    std::optional<ProblemSpot> jump_to_problem(int direction);
    const std::optional<ProblemSpot>& marked_problem() const;
    void clear_mark();

    // Lines an empty canvas shows in its middle (why its file could not be read).
    void set_notice(std::vector<std::string> lines);
    const std::vector<std::string>& notice() const;

    // The cut order drawn over the drawing (order_view.hpp): rapid moves and start arrows.
    void set_show_order(bool show);
    bool show_order() const;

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
    void notify_status();

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace dxfclean::frame
