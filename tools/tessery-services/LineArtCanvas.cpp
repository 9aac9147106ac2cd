/*
 * Rasterises strokes into a square grid of ink values from 0 to 1, stored row by row. Circles
 * become polylines and polylines become segments, so Segment does the stroke drawing. Strokes and
 * Darken can only raise ink, while the clearing methods set it back to 0, so what is drawn after a
 * clear stays on top of it. Closed polylines are also recorded as points, and clearing pixels does
 * not remove them from that record.
 */
#include "tools/tessery-services/LineArtCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessery::services {

LineArtCanvas::LineArtCanvas(int size) : size_(size), ink_(static_cast<size_t>(size) * size, 0.f) {}

void LineArtCanvas::Segment(Point a, Point b, float width) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::hypot(dx, dy);
    // Long segments go in short pieces so that each touches only the pixels near it.
    constexpr float kPiece = 24.f;
    // A length of 50 gives ceil(50 / 24) = 3 pieces of about 16.7, each drawn by a call that falls
    // through to the pixel loop.
    if (length > kPiece) {
        const int pieces = static_cast<int>(std::ceil(length / kPiece));
        Point from = a;
        for (int i = 1; i <= pieces; ++i) {
            const float t = static_cast<float>(i) / pieces;
            const Point to{a.x + dx * t, a.y + dy * t};
            Segment(from, to, width);
            from = to;
        }
        return;
    }
    const float half = width / 2;
    // The box is the segment's extent widened by half the stroke and one pixel for the soft edge,
    // then clipped to the sheet. A segment wholly outside gives an empty range and draws nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1)));
    const int x1 = std::min(size_ - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1)));
    const int y1 = std::min(size_ - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1)));
    const float lengthSquared = dx * dx + dy * dy;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f - a.x;
            const float py = y + 0.5f - a.y;
            // Position of the nearest point along the segment, from 0 at a to 1 at b. Clamping it
            // makes the ends round; a segment of no length uses 0 and draws a dot.
            const float t = lengthSquared > 0 ? std::clamp((px * dx + py * dy) / lengthSquared, 0.f, 1.f) : 0.f;
            // With a width of 5 (half 2.5), a pixel centre at distance 2 gets full ink, at 2.5
            // half and at 3 none.
            const float distance = std::hypot(px - t * dx, py - t * dy);
            // Coverage falls off over one pixel at the edge of the stroke.
            const float coverage = std::clamp(half + 0.5f - distance, 0.f, 1.f);
            float& ink = ink_[static_cast<size_t>(y) * size_ + x];
            // The maximum, not the sum, so overlapping pieces and joints do not darken the soft
            // edges.
            ink = std::max(ink, coverage);
        }
    }
}

void LineArtCanvas::Polyline(const std::vector<Point>& points, bool closed, float width) {
    for (size_t i = 1; i < points.size(); ++i) Segment(points[i - 1], points[i], width);
    // Two points would only retrace the same line, so an outline needs at least three to be closed
    // and recorded.
    if (closed && points.size() > 2) {
        Segment(points.back(), points.front(), width);
        closedOutlines_.push_back(points);
    }
}

void LineArtCanvas::Circle(Point centre, float radius, float width) {
    // Radius 100 gives 75 sides of about 8.4 pixels; small circles keep 24 sides so they still
    // look round.
    const int steps = std::max(24, static_cast<int>(radius * 0.75f));
    std::vector<Point> points;
    points.reserve(static_cast<size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * i / steps;
        points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    Polyline(points, true, width);
}

// Tests pixel centres and leaves a hard edge, which a circle drawn afterwards at the same radius
// covers.
void LineArtCanvas::ClearDisc(Point centre, float radius) {
    const int x0 = std::max(0, static_cast<int>(centre.x - radius - 1));
    const int x1 = std::min(size_ - 1, static_cast<int>(centre.x + radius + 1));
    const int y0 = std::max(0, static_cast<int>(centre.y - radius - 1));
    const int y1 = std::min(size_ - 1, static_cast<int>(centre.y + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y) < radius)
                ink_[static_cast<size_t>(y) * size_ + x] = 0;
}

// Pixels off the sheet are ignored, so callers may place a picture partly outside. Rgba relies on
// `ink` staying within 0 to 1.
void LineArtCanvas::Darken(int x, int y, float ink) {
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
    float& at = ink_[static_cast<size_t>(y) * size_ + x];
    at = std::max(at, ink);
}

void LineArtCanvas::ClearOutside(float inset) {
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            // Judged at pixel centres: with size 1024 and inset 30.72, column 30 (centre 30.5) is
            // cleared and column 31 is kept.
            const bool inside =
                x + 0.5f >= inset && x + 0.5f <= size_ - inset && y + 0.5f >= inset && y + 0.5f <= size_ - inset;
            if (!inside) ink_[static_cast<size_t>(y) * size_ + x] = 0;
        }
}

std::vector<uint8_t> LineArtCanvas::Rgba() const {
    std::vector<uint8_t> rgba(ink_.size() * 4);
    for (size_t i = 0; i < ink_.size(); ++i) {
        // Ink 0 becomes 255, 0.5 becomes 128 and 1 becomes 0.
        const auto grey = static_cast<uint8_t>(std::lround(255.f * (1.f - ink_[i])));
        rgba[i * 4 + 0] = grey;
        rgba[i * 4 + 1] = grey;
        rgba[i * 4 + 2] = grey;
        rgba[i * 4 + 3] = 255;
    }
    return rgba;
}

}  // namespace tessery::services
