// Map: the ink grid (padded by one pixel of paper), thinning to a one-pixel skeleton, the line ends
// with their directions and widths (the distance to paper along them), then the joins: facing ends
// first, then each end left over extended along its direction.
#include "tessery/other/GapCloser.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

namespace tessery {
namespace {

using engine::Vector2Int;

// The eight neighbours clockwise from north; bit k of a neighbourhood code is neighbour k.
struct Grid {
    int width = 0, height = 0;  // the picture's
    int stride = 0;             // padded row
    std::array<int, 8> offsets{};
    // 1 ink, 0 paper; the padding ring is paper, and one byte more lets Code read its rows as words.
    std::vector<uint8_t> cells;

    Grid(int w, int h) : Grid(w, h, std::vector<uint8_t>(Size(w, h), 0)) {}
    // Takes `ink`, Size(w, h) cells laid out as below.
    Grid(int w, int h, std::vector<uint8_t> ink) : width(w), height(h), stride(w + 2), cells(std::move(ink)) {
        offsets = {-stride, -stride + 1, 1, stride + 1, stride, stride - 1, -1, -stride - 1};
    }
    static size_t Size(int w, int h) { return size_t(w + 2) * size_t(h + 2) + 1; }
    int Index(int x, int y) const { return (x + 1) + (y + 1) * stride; }
    Vector2Int Position(int index) const { return {index % stride - 1, index / stride - 1}; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The neighbourhood of a cell of `on`, whose cells are 0 or 1: the three rows around it read as
    // three words (little-endian, the west neighbour the low byte), each neighbour's bit moved into
    // place.
    uint8_t Code(const std::vector<uint8_t>& on, int index) const {
        uint32_t above, row, below;
        std::memcpy(&above, on.data() + index - stride - 1, sizeof above);
        std::memcpy(&row, on.data() + index - 1, sizeof row);
        std::memcpy(&below, on.data() + index + stride - 1, sizeof below);
        return uint8_t(((above >> 8) & 1) | ((above >> 15) & 2) | ((row >> 14) & 4) | ((below >> 13) & 8) |
                       ((below >> 4) & 16) | ((below << 5) & 32) | ((row << 6) & 64) | ((above << 7) & 128));
    }
};

// Calls visit(index) for each set cell of the picture's rows, row by row: the paper between the
// lines, most of a page, is passed over eight cells at a time.
template <class Visit>
void ForEachSet(const Grid& grid, const std::vector<uint8_t>& on, Visit visit) {
    for (int y = 0; y < grid.height; ++y) {
        const int first = grid.Index(0, y), end = first + grid.width;
        int i = first;
        while (i < end) {
            if (i + 8 <= end) {
                uint64_t word;
                std::memcpy(&word, on.data() + i, sizeof word);
                if (word == 0) {
                    i += 8;
                    continue;
                }
            }
            if (on[i]) visit(i);
            ++i;
        }
    }
}

// Paper-to-ink steps around a neighbourhood: 1 along a line's end or side, 2 inside a line, 3 or
// more at a junction.
int Crossings(uint8_t code) {
    int n = 0;
    for (int k = 0; k < 8; ++k) n += !((code >> k) & 1) && ((code >> ((k + 1) & 7)) & 1);
    return n;
}

// Zhang and Suen's two thinning steps, as tables over the neighbourhood code.
struct ThinningTable {
    std::array<std::array<bool, 256>, 2> deletable{};
    ThinningTable() {
        for (int code = 0; code < 256; ++code) {
            auto p = [&](int k) { return (code >> k) & 1; };  // k 0 = north, 2 = east, 4 = south, 6 = west
            const int neighbours = __builtin_popcount(unsigned(code));
            const bool thin = neighbours >= 2 && neighbours <= 6 && Crossings(uint8_t(code)) == 1;
            deletable[0][code] = thin && !(p(0) && p(2) && p(4)) && !(p(2) && p(4) && p(6));
            deletable[1][code] = thin && !(p(0) && p(2) && p(6)) && !(p(0) && p(4) && p(6));
        }
    }
};

// Thins `grid.cells` to a skeleton, visiting only pixels next to paper or to a pixel just removed.
// A pixel that both steps have kept while its neighbourhood stayed as it was stays for good, so it
// is visited again only once a neighbour goes.
std::vector<uint8_t> Skeleton(const Grid& grid) {
    static const ThinningTable table;
    std::vector<uint8_t> skeleton = grid.cells;
    // A pixel waiting in `next` is marked kQueued in the skeleton itself, so each is queued once a
    // step; the marks are gone again before any neighbourhood is read.
    constexpr uint8_t kQueued = 3;
    std::vector<int> candidates, next, removed;
    // For each candidate, the steps that have kept it since its neighbourhood last changed.
    std::vector<uint8_t> kept, nextKept;
    ForEachSet(grid, skeleton, [&](int i) {
        if (grid.Code(skeleton, i) != 0xFF) candidates.push_back(i);
    });
    kept.assign(candidates.size(), 0);
    for (bool changed = true; changed;) {
        changed = false;
        for (int step = 0; step < 2; ++step) {
            // Without a branch: which candidates go is as good as random to the processor.
            removed.resize(candidates.size());
            size_t count = 0;
            for (int i : candidates) {
                removed[count] = i;
                count += table.deletable[step][grid.Code(skeleton, i)];
            }
            removed.resize(count);
            for (int i : removed) skeleton[i] = 0;
            changed |= !removed.empty();
            next.clear();
            nextKept.clear();
            auto keep = [&](int i, uint8_t steps) {
                if (skeleton[i] == 1) {
                    skeleton[i] = kQueued;
                    next.push_back(i);
                    nextKept.push_back(steps);
                }
            };
            // The neighbours of what went first: their neighbourhoods have changed.
            for (int i : removed)
                for (int offset : grid.offsets) keep(i + offset, 0);
            for (size_t c = 0; c < candidates.size(); ++c)
                if (kept[c] == 0) keep(candidates[c], 1);
            for (int i : next) skeleton[i] = 1;
            candidates.swap(next);
            kept.swap(nextKept);
        }
    }
    return skeleton;
}

// Chamfer distance (3 straight, 4 diagonal) from an ink pixel to the nearest paper: 3 * max + min
// of the offset to a paper pixel, searched ring by ring outwards (the padding ring is paper). Only
// the pixels traced from line ends need it; wider than kMaxRing pixels it is a blob, not a line, and
// stops there.
int DistanceToPaper(const Grid& grid, int index) {
    constexpr int kMaxRing = 96;
    const Vector2Int at = grid.Position(index);
    int best = 3 * (kMaxRing + 1);
    for (int r = 1; r <= kMaxRing && best > 3 * r; ++r) {
        const int top = std::max(-1, at.y - r), bottom = std::min(grid.height, at.y + r);
        const int left = std::max(-1, at.x - r), right = std::min(grid.width, at.x + r);
        auto visit = [&](int x, int y) {
            if (!grid.cells[size_t(x + 1) + size_t(y + 1) * grid.stride])
                best = std::min(best, 3 * r + std::min(std::abs(x - at.x), std::abs(y - at.y)));
        };
        // The ring's sides that lie on the padded grid; corners are visited twice.
        for (int x = left; x <= right; ++x) {
            if (at.y - r == top) visit(x, top);
            if (at.y + r == bottom) visit(x, bottom);
        }
        for (int y = top; y <= bottom; ++y) {
            if (at.x - r == left) visit(left, y);
            if (at.x + r == right) visit(right, y);
        }
    }
    return best;
}

struct LineEnd {
    Vector2Int at;    // the skeleton's last pixel, inside the ink
    float dx, dy;     // unit direction the line runs out along
    float halfWidth;  // the line's half width near the end, in pixels
};

// Open ends of the skeleton. A branch shorter than the ink is thick where it leaves a junction is
// a corner of a thick shape, not a line.
std::vector<LineEnd> LineEnds(const Grid& grid, const std::vector<uint8_t>& skeleton) {
    constexpr int kMaxTrace = 48;
    std::vector<LineEnd> ends;
    std::vector<int> path;
    ForEachSet(grid, skeleton, [&](int start) {
        const uint8_t code = grid.Code(skeleton, start);
        const int neighbours = __builtin_popcount(code);
        if (neighbours == 0 || neighbours > 2 || Crossings(code) != 1) return;
        path.assign(1, start);
        bool reachedJunction = false;
        int widest = DistanceToPaper(grid, start);
        while (int(path.size()) < kMaxTrace) {
            const int here = path.back();
            if (path.size() > 1 && Crossings(grid.Code(skeleton, here)) >= 3) {
                reachedJunction = true;
                break;
            }
            int step = -1;
            for (int pass = 0; pass < 2 && step < 0; ++pass)  // straight neighbours first
                for (int k = pass; k < 8; k += 2) {
                    const int n = here + grid.offsets[k];
                    if (skeleton[n] && std::find(path.begin(), path.end(), n) == path.end()) {
                        step = n;
                        break;
                    }
                }
            if (step < 0) break;
            path.push_back(step);
            widest = std::max(widest, DistanceToPaper(grid, step));
        }
        const float halfWidth = widest / 3.0f;
        const int length = int(path.size());
        if (reachedJunction && length < 2 * halfWidth + 3) return;
        if (length < 3) return;  // a speck
        const int back = std::min(length - 1, std::max(6, int(2 * halfWidth) + 2));
        const Vector2Int tip = grid.Position(start), behind = grid.Position(path[back]);
        const float dx = float(tip.x - behind.x), dy = float(tip.y - behind.y);
        const float norm = std::sqrt(dx * dx + dy * dy);
        if (norm == 0) return;
        ends.push_back({tip, dx / norm, dy / norm, halfWidth});
    });
    return ends;
}

bool IsInk(const Grid& grid, int x, int y) { return !grid.Inside(x, y) || grid.cells[grid.Index(x, y)]; }

// Calls visit(p) for each pixel of the 8-connected straight line from a to b, both included, until
// visit returns false.
template <class Visit>
void WalkLine(Vector2Int a, Vector2Int b, Visit visit) {
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int error = dx + dy;
    for (Vector2Int p = a;;) {
        if (!visit(p) || p == b) return;
        const int e2 = 2 * error;
        if (e2 >= dy) error += dy, p.x += sx;
        if (e2 <= dx) error += dx, p.y += sy;
    }
}

// Paper pixels on the straight line between two pixels, or -1 when the line leaves the picture.
int PaperBetween(const Grid& grid, Vector2Int a, Vector2Int b) {
    int count = 0;
    WalkLine(a, b, [&](Vector2Int p) {
        if (!grid.Inside(p.x, p.y)) return (count = -1), false;
        count += !grid.cells[grid.Index(p.x, p.y)];
        return true;
    });
    return count;
}

struct Reach {
    int paper = 0;
    Vector2Int hit;
};

// Walks from an end along a direction: through its own ink, then across paper until ink (or the
// border) is met within maxGap paper pixels.
bool ReachAlong(const Grid& grid, const LineEnd& end, float dx, float dy, int maxGap, Reach& reach) {
    const int inkSteps = int(std::ceil(end.halfWidth)) + 3;
    int paper = 0;
    bool leftInk = false;
    Vector2Int last = end.at;
    for (int t = 1;; ++t) {
        const Vector2Int p{int(std::lround(end.at.x + dx * t)), int(std::lround(end.at.y + dy * t))};
        if (p == last) continue;
        last = p;
        const bool ink = IsInk(grid, p.x, p.y);
        if (!leftInk) {
            if (!ink) {
                leftInk = true;
            } else {
                if (t > inkSteps) return false;  // no way out of its own ink: not an open end
                continue;
            }
        }
        if (ink) {
            reach = {paper, {std::clamp(p.x, 0, grid.width - 1), std::clamp(p.y, 0, grid.height - 1)}};
            return true;
        }
        if (++paper > maxGap) return false;
    }
}

}  // namespace

GapCloser::InkMap GapCloser::MarkInk(RedBytes pixels, int width, int height, int tolerance) {
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height))
        throw std::invalid_argument("MarkInk: " + std::to_string(pixels.size()) + " pixels for " +
                                    std::to_string(width) + "x" + std::to_string(height));
    // Written straight into the search's layout, so the search starts without a copy of its own.
    Grid grid(width, height);
    const int paperFrom = 255 - tolerance;
    for (int y = 0; y < height; ++y) {
        const uint8_t* red = pixels.data() + size_t(y) * size_t(width) * pixels.stride();
        uint8_t* ink = grid.cells.data() + grid.Index(0, y);
        if (pixels.stride() == 1) {
            for (int x = 0; x < width; ++x) ink[x] = red[x] < paperFrom;
            continue;
        }
        // The red byte of whole pixel words (little-endian, red first): the loop vectorises, where
        // reading every fourth byte does not.
        for (int x = 0; x < width; ++x) {
            uint32_t word;
            std::memcpy(&word, red + size_t(x) * 4, sizeof word);
            ink[x] = int(word & 0xFFu) < paperFrom;
        }
    }
    return {width, height, std::move(grid.cells)};
}

std::vector<GapCloser::Join> GapCloser::FindJoins(const std::vector<engine::Color32>& lineArt, int width, int height,
                                                  int tolerance, int maxGap) {
    if (maxGap <= 0 || width <= 0 || height <= 0 || lineArt.size() < size_t(width) * size_t(height)) return {};
    return FindJoinsInInk(MarkInk(lineArt, width, height, tolerance), maxGap);
}

std::vector<GapCloser::Join> GapCloser::FindJoinsInInk(InkMap ink, int maxGap) {
    std::vector<Join> joins;
    if (maxGap <= 0 || ink.width <= 0 || ink.height <= 0 || ink.cells.size() != Grid::Size(ink.width, ink.height))
        return joins;
    const Grid grid(ink.width, ink.height, std::move(ink.cells));
    const std::vector<uint8_t> skeleton = Skeleton(grid);
    const std::vector<LineEnd> ends = LineEnds(grid, skeleton);

    // Facing ends, closest first; each end takes part in one join.
    float widest = 0;
    for (const LineEnd& end : ends) widest = std::max(widest, end.halfWidth);
    const int cell = maxGap + 2 * int(std::ceil(widest)) + 4;
    std::unordered_map<int64_t, std::vector<int>> buckets;
    auto key = [&](int cx, int cy) { return (int64_t(cy) << 32) ^ uint32_t(cx); };
    for (int i = 0; i < int(ends.size()); ++i) buckets[key(ends[i].at.x / cell, ends[i].at.y / cell)].push_back(i);
    struct Pair {
        int paper, a, b;
    };
    std::vector<Pair> pairs;
    const float facing = std::cos(50.0f * 3.14159265f / 180.0f);
    for (int a = 0; a < int(ends.size()); ++a) {
        const LineEnd& p = ends[a];
        for (int cy = p.at.y / cell - 1; cy <= p.at.y / cell + 1; ++cy)
            for (int cx = p.at.x / cell - 1; cx <= p.at.x / cell + 1; ++cx) {
                auto found = buckets.find(key(cx, cy));
                if (found == buckets.end()) continue;
                for (int b : found->second) {
                    if (b <= a) continue;
                    const LineEnd& q = ends[b];
                    const float ux = float(q.at.x - p.at.x), uy = float(q.at.y - p.at.y);
                    const float length = std::sqrt(ux * ux + uy * uy);
                    if (length == 0 || length > maxGap + p.halfWidth + q.halfWidth + 2) continue;
                    if ((p.dx * ux + p.dy * uy) / length < facing || -(q.dx * ux + q.dy * uy) / length < facing)
                        continue;
                    const int paper = PaperBetween(grid, p.at, q.at);
                    if (paper >= 1 && paper <= maxGap) pairs.push_back({paper, a, b});
                }
            }
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& l, const Pair& r) {
        return l.paper != r.paper ? l.paper < r.paper : (l.a != r.a ? l.a < r.a : l.b < r.b);
    });
    std::vector<bool> joined(ends.size(), false);
    for (const Pair& pair : pairs) {
        if (joined[pair.a] || joined[pair.b]) continue;
        joined[pair.a] = joined[pair.b] = true;
        joins.push_back({ends[pair.a].at, ends[pair.b].at});
    }

    // Every other end runs on along its own direction, turning a little if it must.
    constexpr std::array<float, 5> kTurns = {0.0f, 0.21f, -0.21f, 0.42f, -0.42f};  // radians, up to 24 degrees
    for (int i = 0; i < int(ends.size()); ++i) {
        if (joined[i]) continue;
        const LineEnd& end = ends[i];
        Reach best{maxGap + 1, {}};
        for (float turn : kTurns) {
            const float c = std::cos(turn), s = std::sin(turn);
            Reach reach;
            if (ReachAlong(grid, end, end.dx * c - end.dy * s, end.dx * s + end.dy * c, maxGap, reach) &&
                reach.paper < best.paper)
                best = reach;
        }
        if (best.paper <= maxGap) joins.push_back({end.at, best.hit});
    }
    return joins;
}

void GapCloser::DrawJoins(std::span<CodedPixel> workingCopy, int width, int height, std::span<const Join> joins,
                          int thickness) {
    // How far a stamp of `thickness` pixels reaches before and after its centre.
    const int low = -(thickness - 1) / 2, high = thickness / 2;
    auto stamp = [&](int cx, int cy) {
        for (int y = std::max(0, cy + low); y <= std::min(height - 1, cy + high); ++y)
            for (int x = std::max(0, cx + low); x <= std::min(width - 1, cx + high); ++x)
                workingCopy[size_t(y) * width + x].r = 0;
    };
    for (const Join& join : joins) WalkLine(join.from, join.to, [&](Vector2Int p) { return stamp(p.x, p.y), true; });
}

}  // namespace tessery
