/*
 * Runs the canvas of one tab: mouse events edit, zoom or scroll, State holds everything they
 * change, and painting reads from it. Painting, picking, overlap detection and the problem jumps
 * work on shown_paths(), while selection, dragging and history work on the full path list;
 * full_index() and shown_position() translate between the two numberings. Code that changes the
 * full list must therefore mark the shown copy stale or change both. Undo and redo call
 * drawing_replaced(), then re_calc(), then check_overlap(), because the overlap check reads the
 * extents held by the view.
 */
#include "frame/order_view.hpp"
#include "frame/drawing_panel.hpp"

#include <wx/dcbuffer.h>

#include <algorithm>

#include "cleanup/by_layer.hpp"
#include "cleanup/check_overlap.hpp"
#include "frame/canvas_overlay.hpp"
#include "frame/canvas_painter.hpp"
#include "frame/edit_history.hpp"
#include "frame/hit_test.hpp"
#include "frame/scroll_host.hpp"
#include "frame/spot_view.hpp"
#include "frame/user_settings.hpp"
#include "frame/view_transform.hpp"

namespace dxfclean::frame {

wxDEFINE_EVENT(EVT_CANVAS_STATUS, wxCommandEvent);

// Path indices kept here, such as selected_index, count in `path` and not in the shown copy. A
// left press sets either drag_path or panning, and end_drag_or_pan() clears it.
struct DrawingPanel::State {
    PathList path;
    ViewTransform view;
    EditHistory history;
    std::vector<OverlapSpan> overlaps;
    std::optional<std::size_t> selected_index;
    bool drag_path = false;
    // World position of the pointer at the last drag step; each motion shifts the path by the
    // difference from it.
    std::optional<Point> drag_last_world;
    bool panning = false;
    // Pointer and scroll offsets at the press. A pan is measured from these, not from the previous
    // motion.
    wxPoint pan_start{0, 0};
    std::pair<int, int> pan_scroll_start{0, 0};
    CanvasPainter painter;
    ProblemNavigator navigator;
    std::optional<ProblemSpot> marked;
    std::vector<std::string> notice;
    bool edits_locked = false;
    bool show_order = false;
    bool overlaps_found = false;  // overlap detection has run on this drawing at least once

    DrawingStyles styles;
    LayerChoice shown_layers;  // empty: every layer
    // While layers are hidden: the paths shown and where each stands in `path`, made when first
    // asked for after a change.
    mutable PathList shown;
    // Ascending, because the paths are collected in order; shown_position() relies on that for its
    // binary search. With path 1 of four hidden it holds 0, 2, 3.
    mutable std::vector<std::size_t> shown_index;
    mutable bool shown_current = false;

    // A layer beyond the end of the choice counts as hidden: with the choice {1, 0}, layer 0 is
    // shown and layers 1 and 2 are not.
    bool hidden(const Path& p) const {
        if (shown_layers.empty()) return false;
        const std::uint32_t layer = styles.layer_index(p);
        return layer >= shown_layers.size() || !shown_layers[layer];
    }
    // Returns `path` itself while every layer is shown, so nothing is copied then. Otherwise the
    // copy is filled on the first call after a change and reused until shown_current is cleared.
    const PathList& shown_paths() const {
        if (shown_layers.empty()) return path;
        if (!shown_current) {
            shown.clear();
            shown_index.clear();
            for (std::size_t i = 0; i < path.size(); ++i) {
                if (hidden(path[i])) continue;
                shown.push_back(path[i]);
                shown_index.push_back(i);
            }
            shown_current = true;
        }
        return shown;
    }
    // The index in `path` of the shown path at `index`.
    std::size_t full_index(std::size_t index) const {
        if (shown_layers.empty()) return index;
        // Called for its side effect: it brings shown_index up to date before the lookup.
        shown_paths();
        return shown_index[index];
    }
    // The index among the shown paths of the path at `index`; nothing when it is hidden.
    std::optional<std::size_t> shown_position(std::size_t index) const {
        if (shown_layers.empty()) return index;
        shown_paths();
        // Finds the first entry not below the index, which must then also be equal to it. With
        // entries 0, 2, 3, index 2 gives position 1, while index 1 lands on the entry 2 and gives
        // nothing.
        const auto at = std::lower_bound(shown_index.begin(), shown_index.end(), index);
        if (at == shown_index.end() || *at != index) return std::nullopt;
        return static_cast<std::size_t>(at - shown_index.begin());
    }
};

// The paint background style leaves all drawing to OnPaint, as the buffered paint DC needs. The
// first fit is queued because layout normally gives the panel its size only after construction.
DrawingPanel::DrawingPanel(wxWindow* parent, PathList path)
    : wxPanel(parent), state_(std::make_unique<State>()) {
    state_->path = std::move(path);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &DrawingPanel::OnPaint, this);
    Bind(wxEVT_SIZE, &DrawingPanel::OnSize, this);
    Bind(wxEVT_MOUSEWHEEL, &DrawingPanel::OnMouseWheel, this);
    Bind(wxEVT_LEFT_DOWN, &DrawingPanel::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &DrawingPanel::OnLeftUp, this);
    Bind(wxEVT_MOTION, &DrawingPanel::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &DrawingPanel::OnCaptureLost, this);
    // Pending calls die with the window, so this never reaches a destroyed canvas.
    CallAfter([this] { fit2path(); });
}

// wxWidgets requires a window to give up the mouse capture before it is destroyed, which matters
// when a canvas goes away in the middle of a drag.
DrawingPanel::~DrawingPanel() {
    if (HasCapture()) ReleaseMouse();
}

// ---- drawing ----

const PathList& DrawingPanel::path() const {
    return state_->path;
}
// The shown copy is marked stale when the reference is handed out, not when it is written through.
// While layers are hidden, a caller that edits after the shown paths were asked for again must
// call this once more.
PathList& DrawingPanel::mutable_path() {
    state_->shown_current = false;
    return state_->path;
}
void DrawingPanel::set_path(PathList path) {
    state_->path = std::move(path);
    drawing_replaced();
}
// Drops the selection, the navigator's position and the mark, which all refer to the old paths.
// The overlap list is left to the caller: set_cleaned() supplies one, undo() and redo() look for
// it again.
void DrawingPanel::drawing_replaced() {
    state_->shown_current = false;
    state_->selected_index.reset();
    state_->navigator.reset();
    clear_mark();
}
const std::vector<OverlapSpan>& DrawingPanel::overlaps() const {
    return state_->overlaps;
}
std::optional<std::size_t> DrawingPanel::selected_index() const {
    return state_->selected_index;
}
void DrawingPanel::set_cleaned(PathList path, std::vector<OverlapSpan> overlaps) {
    state_->path = std::move(path);
    state_->overlaps = std::move(overlaps);
    // Counts as a detection run, so a later choice of layers looks for overlaps again.
    state_->overlaps_found = true;
    drawing_replaced();
}

// ---- layers ----

const DrawingStyles& DrawingPanel::styles() const {
    return state_->styles;
}
void DrawingPanel::set_styles(DrawingStyles styles) {
    state_->styles = std::move(styles);
    // Which paths are hidden depends on the layer the styles give them, so the copy has to be made
    // anew.
    state_->shown_current = false;
}
const LayerChoice& DrawingPanel::shown_layers() const {
    return state_->shown_layers;
}
bool DrawingPanel::hides_layers() const {
    return !state_->shown_layers.empty();
}
bool DrawingPanel::path_hidden(const Path& path) const {
    return state_->hidden(path);
}
const PathList& DrawingPanel::shown_path() const {
    return state_->shown_paths();
}

void DrawingPanel::set_shown_layers(LayerChoice shown) {
    State& s = *state_;
    // Every layer of the table chosen is the same as no choice: the drawing is shown as it is.
    const bool all = shown.size() >= s.styles.layers().size() &&
                     std::all_of(shown.begin(), shown.end(), [](char c) { return c != 0; });
    s.shown_layers = all ? LayerChoice() : std::move(shown);
    s.shown_current = false;
    s.navigator.reset();
    clear_mark();
    // Overlaps are found again only where they had been looked for: choosing layers is no run.
    if (s.overlaps_found) {
        // The new choice stands even if the overlap check throws; the repaint and the status event
        // still follow.
        try {
            check_overlap();
        } catch (...) {
        }
    }
    Refresh();
    notify_status();
}
void DrawingPanel::set_edits_locked(bool locked) {
    state_->edits_locked = locked;
}
bool DrawingPanel::edits_locked() const {
    return state_->edits_locked;
}

// ---- view ----

void DrawingPanel::fit2path() {
    // The fit uses the full drawing, hidden layers included, so the choice of layers has no
    // influence on it. When the view reports that it cannot fit, scroll bars and picture stay as
    // they were.
    const wxSize client = GetClientSize();
    if (!state_->view.fit(state_->path, client.x, client.y)) return;
    update_host_scrollbars();
    Refresh();
}

void DrawingPanel::re_calc() {
    state_->view.re_calc(state_->path);
}

std::pair<double, double> DrawingPanel::get_contsize() const {
    return {state_->view.content_w, state_->view.content_h};
}

void DrawingPanel::set_scrx(double pos) {
    state_->view.set_scrx(pos);
}
void DrawingPanel::set_scry(double pos) {
    state_->view.set_scry(pos);
}
int DrawingPanel::scroll_x() const {
    return state_->view.scroll_x;
}
int DrawingPanel::scroll_y() const {
    return state_->view.scroll_y;
}
int DrawingPanel::margin_left() const {
    return state_->view.margin_left;
}
int DrawingPanel::margin_top() const {
    return state_->view.margin_top;
}
double DrawingPanel::scale() const {
    return state_->view.scale;
}
const ViewTransform& DrawingPanel::view() const {
    return state_->view;
}

std::pair<int, int> DrawingPanel::world2screen(double x, double y) const {
    return state_->view.world2screen(x, y);
}

Point DrawingPanel::screen2world(double sx, double sy) const {
    return state_->view.screen2world(sx, sy);
}

// A parent that is no ScrollHost is accepted: the canvas then simply has no scroll bars to update.
void DrawingPanel::update_host_scrollbars() {
    auto* host = dynamic_cast<ScrollHost*>(GetParent());
    if (!host) return;
    try {
        host->UpdateScrollbars();
    } catch (...) {
        // The scroll bars are a convenience; the canvas stays usable without them.
    }
}

void DrawingPanel::set_host_thumbs() {
    auto* host = dynamic_cast<ScrollHost*>(GetParent());
    if (!host) return;
    try {
        host->SetThumbPositions(state_->view.scroll_x, state_->view.scroll_y);
    } catch (...) {
    }
}

// ---- overlaps ----

void DrawingPanel::check_overlap() {
    State& s = *state_;
    // Set before the work, so that a check that throws still counts as looked for. The settings
    // are read on each call, which lets a changed by_layer take effect at the next check.
    s.overlaps_found = true;
    if (load_user_settings().by_layer)
        cleanup::check_overlap_by_layer(s.shown_paths(), s.styles, s.view.extents(), s.overlaps);
    else
        cleanup::check_overlap(s.shown_paths(), s.view.extents(), s.overlaps);
}

// ---- history ----

void DrawingPanel::push_undo() {
    try {
        state_->history.push(state_->path);
    } catch (...) {
        // Losing one history step must not stop the edit it was taken for.
    }
}

void DrawingPanel::undo() {
    try {
        // With nothing to undo, the selection and the mark are kept as well.
        if (!state_->history.undo(state_->path)) return;
        drawing_replaced();
        re_calc();
        update_host_scrollbars();
        // Guarded separately because the drawing is already restored here: a failed overlap check
        // must not skip the repaint.
        try {
            check_overlap();
        } catch (...) {
        }
        Refresh();
    } catch (...) {
    }
}

void DrawingPanel::redo() {
    try {
        if (!state_->history.redo(state_->path)) return;
        drawing_replaced();
        re_calc();
        update_host_scrollbars();
        try {
            check_overlap();
        } catch (...) {
        }
        Refresh();
    } catch (...) {
    }
}

std::size_t DrawingPanel::undo_depth() const {
    return state_->history.undo_depth();
}
std::size_t DrawingPanel::redo_depth() const {
    return state_->history.redo_depth();
}

// ---- picking ----

std::optional<std::size_t> DrawingPanel::hit_test(double sx, double sy, double tol) const {
    // The qualifier is needed because this method's name hides the free function. Its result
    // counts among the shown paths and is turned into an index in `path`, which is what the
    // selection and the drag expect.
    const auto hit = frame::hit_test(state_->shown_paths(), state_->view, sx, sy, tol);
    if (!hit) return hit;
    return state_->full_index(*hit);
}

// ---- remaining problems ----

std::optional<ProblemSpot> DrawingPanel::jump_to_problem(int direction) {
    State& s = *state_;
    // Assigned directly instead of through clear_mark(), so no status event is sent; the caller
    // gets the spot as the return value and shows its text itself.
    s.marked = s.navigator.step(s.shown_paths(), s.overlaps, direction);
    const wxSize client = GetClientSize();
    // Without a client area there is no middle to centre on (and no scale that shows anything).
    if (s.marked && client.x > 0 && client.y > 0) {
        show_spot(s.view, *s.marked, client.x, client.y);
        set_host_thumbs();
        update_host_scrollbars();
    }
    Refresh();
    return s.marked;
}

const std::optional<ProblemSpot>& DrawingPanel::marked_problem() const {
    return state_->marked;
}

void DrawingPanel::clear_mark() {
    if (!state_->marked) return;
    state_->marked.reset();
    Refresh();
    notify_status();
}

void DrawingPanel::set_notice(std::vector<std::string> lines) {
    state_->notice = std::move(lines);
    Refresh();
}

const std::vector<std::string>& DrawingPanel::notice() const {
    return state_->notice;
}

// The event is handled before this returns, so state must be consistent when it is called. The
// event object lets the window ignore canvases other than the one selected.
void DrawingPanel::notify_status() {
    wxCommandEvent event(EVT_CANVAS_STATUS, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

// ---- painting ----

void DrawingPanel::paint_on(wxDC& dc) {
    // The cut order goes over the drawing and the problem mark over both. A selected path on a
    // hidden layer has no shown position and is not highlighted. The notice depends on the full
    // list, so hiding every layer does not bring it up.
    const State& s = *state_;
    const std::optional<std::size_t> selected =
        s.selected_index ? s.shown_position(*s.selected_index) : std::nullopt;
    const CanvasScene scene{s.shown_paths(), s.view, selected, s.overlaps};
    state_->painter.paint(dc, scene, GetClientSize(), GetBackgroundColour());
    if (s.show_order) draw_cut_order(dc, s.view, s.shown_paths());
    if (s.marked) draw_problem_mark(dc, s.view, *s.marked);
    if (s.path.empty() && !s.notice.empty()) draw_notice(dc, GetClientSize(), GetFont(), s.notice);
}

void DrawingPanel::set_show_order(bool show) {
    if (state_->show_order == show) return;
    state_->show_order = show;
    Refresh();
}

bool DrawingPanel::show_order() const {
    return state_->show_order;
}

void DrawingPanel::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    paint_on(dc);
}

void DrawingPanel::OnSize(wxSizeEvent& event) {
    // Each resize fits the drawing again, which replaces the zoom and scroll position the user had
    // chosen.
    fit2path();
    event.Skip();
}

void DrawingPanel::OnMouseWheel(wxMouseEvent& event) {
    // The mark goes even when the zoom below changes nothing, since any wheel turn counts as the
    // next action.
    clear_mark();
    const wxPoint pos = event.GetPosition();
    if (!state_->view.zoom(event.GetWheelRotation(), event.GetWheelDelta(), pos.x, pos.y)) return;
    set_host_thumbs();
    update_host_scrollbars();
    Refresh();
}

// ---- mouse interaction ----

void DrawingPanel::OnLeftDown(wxMouseEvent& event) {
    clear_mark();
    State& s = *state_;
    const wxPoint pos = event.GetPosition();
    // While edits are locked there is never a hit, so the press falls through to panning and the
    // drawing stays untouched.
    const auto hit = s.edits_locked ? std::nullopt : hit_test(pos.x, pos.y, 6);
    if (hit) {
        // The snapshot must be taken before the first motion changes the points. A press without
        // movement adds no pile of steps, because the history drops a snapshot equal to its newest
        // one.
        push_undo();
        s.selected_index = hit;
        s.drag_path = true;
        s.drag_last_world = screen2world(pos.x, pos.y);
    } else {
        s.panning = true;
        s.pan_start = pos;
        s.pan_scroll_start = {s.view.scroll_x, s.view.scroll_y};
    }
    // With the capture, motion and release still arrive when the pointer leaves the canvas.
    if (!HasCapture()) CaptureMouse();
    // Keys pressed next (undo, redo) go to this canvas's window, even if no widget had the focus.
    SetFocus();
    Refresh();
}

void DrawingPanel::OnMotion(wxMouseEvent& event) {
    State& s = *state_;
    const wxPoint pos = event.GetPosition();
    if (s.drag_path && event.Dragging() && event.LeftIsDown()) {
        // The step is taken in world units, so the path follows the pointer at every scale. From a
        // last position of (10, 5) to (12, 4) each point moves by 2 and -1.
        const Point now = screen2world(pos.x, pos.y);
        const Point last = s.drag_last_world.value_or(now);
        const double dx = now.x - last.x, dy = now.y - last.y;
        // An undo or redo during the drag may have left the index without a path.
        if (!s.selected_index || *s.selected_index >= s.path.size()) return;
        // Edited in place without mutable_path(), which would mark the shown copy stale and have
        // it rebuilt for every motion.
        for (Point& p : s.path[*s.selected_index].points) {
            p.x += dx;
            p.y += dy;
        }
        // The copy shown moves with it (a hidden path is never picked).
        if (s.shown_current && !s.shown_layers.empty())
            if (const auto at = s.shown_position(*s.selected_index))
                for (Point& p : s.shown[*at].points) {
                    p.x += dx;
                    p.y += dy;
                }
        s.drag_last_world = now;
        Refresh();
    } else if (s.panning && event.Dragging() && event.LeftIsDown()) {
        // Passes the whole distance since the press with the scroll offsets of that moment, so
        // steps do not add up errors. A press at x 100 and a pointer now at 130 give 30.
        s.view.pan(s.pan_scroll_start.first, s.pan_scroll_start.second, pos.x - s.pan_start.x,
                   pos.y - s.pan_start.y);
        set_host_thumbs();
        Refresh();
    }
}

// Shared by release and lost capture; a second call finds both flags cleared and does nothing.
// Only a drag sends the status event, as a pan leaves the drawing unchanged.
void DrawingPanel::end_drag_or_pan() {
    State& s = *state_;
    if (s.drag_path) {
        s.drag_path = false;
        s.drag_last_world.reset();
        notify_status();
    } else if (s.panning) {
        s.panning = false;
        set_host_thumbs();
    }
}

void DrawingPanel::OnLeftUp(wxMouseEvent&) {
    end_drag_or_pan();
    if (HasCapture()) ReleaseMouse();
    Refresh();
}

void DrawingPanel::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The capture is gone already; otherwise this is a release.
    end_drag_or_pan();
    Refresh();
}

}  // namespace dxfclean::frame
