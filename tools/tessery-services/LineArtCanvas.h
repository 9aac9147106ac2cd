// A square sheet for line art: anti-aliased black strokes on white, drawn as round-capped
// capsules so that joined segments leave no gaps and every outline closes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessery::services {

struct Point {
    float x = 0;
    float y = 0;
};

class LineArtCanvas {
public:
    explicit LineArtCanvas(int size);
    int size() const { return size_; }

    void Segment(Point a, Point b, float width);
    void Polyline(const std::vector<Point>& points, bool closed, float width);
    void Circle(Point centre, float radius, float width);
    // Makes everything within `radius` of `centre` white again.
    void ClearDisc(Point centre, float radius);
    // Makes everything outside the square [inset, size - inset] white again.
    void ClearOutside(float inset);

    // Raises the ink at a pixel to `ink` (0 to 1) where it is lighter.
    void Darken(int x, int y, float ink);

    // Ink from 0 (white) to 1 (black) at a pixel.
    float Ink(int x, int y) const { return ink_[static_cast<size_t>(y) * size_ + x]; }
    // Opaque RGBA, row 0 at the top.
    std::vector<uint8_t> Rgba() const;
    // Every closed outline drawn, in order: what a page promises to close.
    const std::vector<std::vector<Point>>& ClosedOutlines() const { return closedOutlines_; }

private:
    int size_;
    std::vector<float> ink_;
    std::vector<std::vector<Point>> closedOutlines_;
};

}  // namespace tessery::services
