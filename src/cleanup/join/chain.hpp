#pragma once
// A chain of points that grows at both ends. It reads its seed path's points until the first
// join, so a path that joins nothing is never copied.

#include <cstddef>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::cleanup::detail {

class Chain {
  public:
    Chain() = default;  // no seed yet: reset before use
    explicit Chain(const std::vector<Point>& seed) : seed_(&seed) {}

    // Starts over from another seed. The buffers keep their room, so that a round which grows
    // one chain after another does not allocate and free them for every chain.
    void reset(const std::vector<Point>& seed) {
        seed_ = &seed;
        edited_ = false;
        front_.clear();
        back_.clear();
    }

    std::size_t size() const { return edited_ ? front_.size() + back_.size() : seed_->size(); }
    bool edited() const { return edited_; }

    // Point at position i, 0 <= i < size().
    const Point& operator[](std::size_t i) const {
        if (!edited_) return (*seed_)[i];
        return i < front_.size() ? front_[front_.size() - 1 - i] : back_[i - front_.size()];
    }
    const Point& front() const { return (*this)[0]; }
    const Point& back() const { return (*this)[size() - 1]; }

    // Positions shift when points are prepended; the tag of a point (position minus the number
    // of points prepended so far) never changes.
    long tag_of(std::size_t i) const {
        return static_cast<long>(i) - static_cast<long>(front_.size());
    }
    std::size_t prepended() const { return front_.size(); }

    void append(const std::vector<Point>& pts) {
        edit();
        back_.insert(back_.end(), pts.begin(), pts.end());
    }
    void prepend(const std::vector<Point>& pts) {
        edit();
        front_.insert(front_.end(), pts.rbegin(), pts.rend());
    }

    // The edited sequence; only for an edited chain.
    std::vector<Point> take() {
        std::vector<Point> out;
        out.reserve(size());
        out.assign(front_.rbegin(), front_.rend());
        out.insert(out.end(), back_.begin(), back_.end());
        return out;
    }

  private:
    void edit() {
        if (edited_) return;
        back_.assign(seed_->begin(), seed_->end());
        edited_ = true;
    }

    const std::vector<Point>* seed_ = nullptr;
    bool edited_ = false;
    std::vector<Point> front_;  // prepended points, nearest to the old start first
    std::vector<Point> back_;
};

}  // namespace dxfclean::cleanup::detail
