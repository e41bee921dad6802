#pragma once
// What a canvas needs of the window that holds it: its scroll bars. A canvas whose parent does not
// implement this simply skips the scroll bar steps.

namespace dxfclean::frame {

class ScrollHost {
  public:
    virtual ~ScrollHost() = default;
    // Sets both scroll bars from the canvas (ranges, thumbs, page sizes).
    virtual void UpdateScrollbars() = 0;
    // Moves the thumbs only.
    virtual void SetThumbPositions(int scroll_x, int scroll_y) = 0;
};

}  // namespace dxfclean::frame
