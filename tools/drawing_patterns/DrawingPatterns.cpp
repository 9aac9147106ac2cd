// Draws the shipped line-art pages: black anti-aliased strokes on white, every region closed, so
// that the bucket fill has whole areas to fill. Each page is a list of stroke shapes (circles,
// arcs, segments) rendered by distance: a pixel's ink is its stroke coverage. Writes
// drawings/<name>.png (1024 x 1024) and drawings/thumbnails/<name>.png (256 x 256) under the
// assets directory.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/graphics/Texture2D.h"
#include "engine/storage/AssetDirectory.h"
#include "engine/storage/Directory.h"
#include "engine/storage/File.h"

namespace {

// Each page function returns a list of closures that map a point to its distance from one stroke,
// and main hands that list to Render. Render keeps the smallest distance at each pixel and turns
// it into grey; Shrink averages that picture for the thumbnail, and WritePng stores both. Shapes
// are given in picture coordinates with y growing downward, and the flip to texture rows happens
// only in Render. The closures hold their numbers by value, so they stay valid after the function
// that built them returns.
constexpr int kSize = 1024;
constexpr int kThumbnail = 256;
constexpr float kHalfWidth = 2.6f;
constexpr float kPi = std::numbers::pi_v<float>;

struct Point {
    float x, y;
};
Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, float s) { return {a.x * s, a.y * s}; }
float Length(Point a) { return std::hypot(a.x, a.y); }
// The angle is in radians. As y grows downward, 0 points right and pi/2 points down.
Point Polar(Point centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// Distance from a point to a stroke's centre line.
using Shape = std::function<float(Point)>;

// The absolute value makes the distance count on both sides of the line, so only the outline is
// inked and not the disc.
Shape Circle(Point c, float r) {
    return [=](Point p) { return std::abs(Length(p - c) - r); };
}

Shape Segment(Point a, Point b) {
    return [=](Point p) {
        const Point ab = b - a, ap = p - a;
        // t is the foot of the perpendicular as a fraction of the segment; the clamp measures from
        // an end beyond it, which rounds the stroke's ends. The squared length is the divisor, so
        // a and b must differ.
        const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.f, 1.f);
        return Length(ap - ab * t);
    };
}

// The arc of circle (c, r) within `halfAngle` of the direction `middle`.
Shape Arc(Point c, float r, float middle, float halfAngle) {
    const Point e0 = Polar(c, r, middle - halfAngle), e1 = Polar(c, r, middle + halfAngle);
    return [=](Point p) {
        float off = std::atan2(p.y - c.y, p.x - c.x) - middle;
        // Wraps the difference into -pi..pi, because atan2 jumps at pi. With `middle` at 3.14 and
        // a pixel at -3.1, the raw -6.24 becomes about 0.04, which is inside the arc.
        off = std::remainder(off, 2.f * kPi);
        if (std::abs(off) <= halfAngle) return std::abs(Length(p - c) - r);
        return std::min(Length(p - e0), Length(p - e1));
    };
}

// A leaf-shaped outline from `a` to `b`: two arcs meeting at the tips; `bulge` is the half-width
// at the middle.
void Petal(std::vector<Shape>& shapes, Point a, Point b, float bulge) {
    // The tips must differ and `bulge` must be above zero and at most half their distance, since
    // asin below yields only arcs up to a half circle. For tips 270 apart and a bulge of 55, r is
    // (135² + 55²) / 110, about 193, h about 138 and halfAngle about 44 degrees.
    const Point mid = (a + b) * 0.5f;
    const float half = Length(b - a) * 0.5f;
    const Point along = (b - a) * (1.f / (2.f * half));
    const Point normal{-along.y, along.x};
    // A circle through both tips whose far side passes `bulge` from the chord.
    const float r = (half * half + bulge * bulge) / (2.f * bulge);
    const float h = r - bulge;
    // When the bulge equals half the chord the ratio is 1, and rounding could push it above, where
    // asin gives NaN.
    const float halfAngle = std::asin(std::min(1.f, half / r));
    for (float side : {1.f, -1.f}) {
        const Point c = mid + normal * (h * side);
        // The centre lies on one side of the chord and the arc on the other, hence the direction
        // is the negated normal. Both arcs end at a and b, which closes the outline.
        shapes.push_back(Arc(c, r, std::atan2(-normal.y * side, -normal.x * side), halfAngle));
    }
}

void Frame(std::vector<Shape>& shapes, float inset) {
    const float lo = inset, hi = kSize - inset;
    shapes.push_back(Segment({lo, lo}, {hi, lo}));
    shapes.push_back(Segment({hi, lo}, {hi, hi}));
    shapes.push_back(Segment({hi, hi}, {lo, hi}));
    shapes.push_back(Segment({lo, hi}, {lo, lo}));
}

// Pixel centres lie at halves, so 512 falls between the two middle pixels and the pages stay
// symmetric.
const Point kCentre{kSize / 2.f, kSize / 2.f};

std::vector<Shape> RingsAndSpokes() {
    std::vector<Shape> s;
    const float radii[] = {70, 160, 260, 360, 470};
    for (float r : radii) s.push_back(Circle(kCentre, r));
    for (int ring = 0; ring + 1 < 5; ++ring) {
        const int spokes = 6 * (ring + 1);
        // Odd bands turn by half their own spacing, so their spokes are staggered: band 1 has 12
        // spokes 30 degrees apart and starts at 15. The spokes run exactly from circle to circle,
        // which closes each cell.
        const float offset = ring % 2 ? kPi / spokes : 0.f;
        for (int k = 0; k < spokes; ++k) {
            const float a = offset + 2.f * kPi * k / spokes;
            s.push_back(Segment(Polar(kCentre, radii[ring], a), Polar(kCentre, radii[ring + 1], a)));
        }
    }
    return s;
}

std::vector<Shape> PetalMandala() {
    std::vector<Shape> s{Circle(kCentre, 60), Circle(kCentre, 330), Circle(kCentre, 470)};
    for (int k = 0; k < 10; ++k) {
        const float a = 2.f * kPi * k / 10;
        Petal(s, Polar(kCentre, 60, a), Polar(kCentre, 330, a), 55);
        // Half a step (18 degrees) puts these circles between the petals. They span radii 355 to
        // 445, clear of the rings at 330 and 470.
        s.push_back(Circle(Polar(kCentre, 400, a + kPi / 10), 45));
    }
    return s;
}

// Overlapping circles on a hexagonal lattice inside a ring: the petals where they cross are the
// regions.
std::vector<Shape> FlowerOfLife() {
    std::vector<Shape> s{Circle(kCentre, 400), Circle(kCentre, 470)};
    const float r = 100;
    for (int row = -4; row <= 4; ++row)
        for (int col = -4; col <= 4; ++col) {
            // Rows shift by half a column and lie sqrt(3)/2 of r apart, so neighbouring centres
            // are exactly r apart and each circle passes through its neighbours' centres.
            const Point c{kCentre.x + r * (col + 0.5f * row), kCentre.y + r * 0.8660254f * row};
            // Keeps 37 of the 81 candidates. The extra 0.5 stops rounding from dropping centres at
            // exactly 300, whose circles reach out to touch the ring at 400.
            if (Length(c - kCentre) <= 300.f + 0.5f) s.push_back(Circle(c, r));
        }
    for (int k = 0; k < 24; ++k) s.push_back(Circle(Polar(kCentre, 435, 2.f * kPi * k / 24), 22));
    return s;
}

// Three bands of petals, each band offset by half a petal, around a dotted heart.
std::vector<Shape> LotusMandala() {
    std::vector<Shape> s{Circle(kCentre, 50), Circle(kCentre, 190), Circle(kCentre, 330), Circle(kCentre, 470)};
    // Each row holds the inner radius, the outer radius and the petal half-width. The radii must
    // equal those of the circles above, or the tips would miss them.
    const float rings[][3] = {{50, 190, 42}, {190, 330, 52}, {330, 470, 48}};
    const int petals[] = {8, 12, 20};
    for (int ring = 0; ring < 3; ++ring)
        for (int k = 0; k < petals[ring]; ++k) {
            // The shift is measured in the band's own petal spacing: for ring 1, half of 30
            // degrees is 15.
            const float a = 2.f * kPi * (k + 0.5f * ring) / petals[ring];
            Petal(s, Polar(kCentre, rings[ring][0], a), Polar(kCentre, rings[ring][1], a), rings[ring][2]);
        }
    for (int k = 0; k < 8; ++k) s.push_back(Circle(Polar(kCentre, 28, 2.f * kPi * k / 8), 8));
    return s;
}

std::vector<Shape> CircleGrid() {
    std::vector<Shape> s;
    Frame(s, 24);
    const int n = 5;
    const float cell = (kSize - 48.f) / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const Point c{24 + cell * (j + 0.5f), 24 + cell * (i + 0.5f)};
            // A cell is 195.2 wide, so this radius is about 121, more than half a cell, and
            // neighbouring circles overlap. The outer ones also cross the frame, as nothing clips
            // them.
            s.push_back(Circle(c, cell * 0.62f));
            s.push_back(Circle(c, cell * 0.22f));
        }
    return s;
}

std::vector<Shape> Diamonds() {
    std::vector<Shape> s;
    Frame(s, 24);
    const float lo = 24, hi = kSize - 24, step = (hi - lo) / 6;
    // Diagonals in both directions, clipped to the frame.
    for (int k = -5; k <= 5; ++k) {
        const float o = k * step;
        const float x0 = std::max(lo, lo + o), x1 = std::min(hi, hi + o);
        // This is the line y = x - o, with x limited so that y stays in the frame too. For k = 1
        // it runs from about (187, 24) to (1000, 837). The next line mirrors it top to bottom.
        s.push_back(Segment({x0, x0 - o}, {x1, x1 - o}));
        s.push_back(Segment({x0, lo + hi - (x0 - o)}, {x1, lo + hi - (x1 - o)}));
    }
    // Both sets of diagonals cross at these five points on the middle row, so each circle is
    // centred on a crossing.
    for (int i = 1; i < 6; ++i) s.push_back(Circle({lo + step * i, kSize / 2.f}, step * 0.3f));
    return s;
}

void Flower(std::vector<Shape>& s, Point centre, float size, int petals) {
    s.push_back(Circle(centre, size * 0.22f));
    for (int k = 0; k < petals; ++k) {
        // Subtracting a quarter turn points the first petal up. `size` is the distance from the
        // centre to the petal tips.
        const float a = 2.f * kPi * k / petals - kPi / 2;
        Petal(s, Polar(centre, size * 0.22f, a), Polar(centre, size, a), size * 0.17f);
    }
}

std::vector<Shape> Sunflower() {
    std::vector<Shape> s;
    Frame(s, 24);
    const Point head{kSize / 2.f, 380};
    Flower(s, head, 300, 8);
    // A smaller petal inside each one, so the big petals colour in two tones.
    for (int k = 0; k < 8; ++k) {
        const float a = 2.f * kPi * k / 8 - kPi / 2;
        // The count and angles must match the Flower call above. The inner petal spans radii 108
        // to 240 inside one that spans 66 to 300.
        Petal(s, Polar(head, 300 * 0.36f, a), Polar(head, 300 * 0.8f, a), 300 * 0.08f);
    }
    // With eight petals one points straight down, and the stem starts at its tip. The leaves below
    // start on the stem, at heights between 680 and 1000.
    s.push_back(Segment({head.x, head.y + 300}, {head.x, kSize - 24.f}));
    Petal(s, {head.x, 800}, {head.x + 230, 700}, 50);
    Petal(s, {head.x, 880}, {head.x - 230, 780}, 50);
    return s;
}

std::vector<Shape> Meadow() {
    std::vector<Shape> s;
    Frame(s, 24);
    s.push_back(Segment({24, 760}, {kSize - 24.f, 760}));
    const Point heads[] = {{230, 330}, {520, 260}, {800, 380}};
    const int petals[] = {6, 7, 5};
    for (int i = 0; i < 3; ++i) {
        Flower(s, heads[i], 150, petals[i]);
        // The stem starts at the flower's disc and not at a petal tip, since with 5 or 7 petals no
        // petal points straight down. With 6 it runs along the middle of the lowest petal.
        s.push_back(Segment({heads[i].x, heads[i].y + 150 * 0.22f}, {heads[i].x, 760}));
    }
    for (int k = 0; k < 6; ++k) s.push_back(Circle({110.f + 160.f * k, 890}, 55));
    return s;
}

// Pixels of a page, row 0 at the bottom of the picture as textures keep them.
std::vector<engine::Color32> Render(const std::vector<Shape>& shapes) {
    std::vector<engine::Color32> pixels(static_cast<size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Point p{x + 0.5f, y + 0.5f};
            float d = 1e9f;
            // Taking the nearest stroke means crossings are no darker than single lines. The large
            // starting value leaves a page without shapes white.
            for (const auto& shape : shapes) d = std::min(d, shape(p));
            // Full ink up to a distance of 2.1, none from 3.1 on, and a ramp one pixel wide
            // between them that smooths the edge.
            const float ink = std::clamp(kHalfWidth + 0.5f - d, 0.f, 1.f);
            const auto v = static_cast<uint8_t>(std::lround(255.f * (1.f - ink)));
            pixels[static_cast<size_t>((kSize - 1 - y) * kSize + x)] = {v, v, v, 255};
        }
    return pixels;
}

// Box filter down to the thumbnail size.
std::vector<engine::Color32> Shrink(const std::vector<engine::Color32>& pixels) {
    // The division must be exact: here each thumbnail pixel averages a 4 x 4 block. Reading red
    // alone is enough because Render writes equal channels, and the row order carries over
    // unchanged.
    constexpr int f = kSize / kThumbnail;
    std::vector<engine::Color32> out(static_cast<size_t>(kThumbnail) * kThumbnail);
    for (int y = 0; y < kThumbnail; ++y)
        for (int x = 0; x < kThumbnail; ++x) {
            int sum = 0;
            for (int dy = 0; dy < f; ++dy)
                for (int dx = 0; dx < f; ++dx) sum += pixels[static_cast<size_t>((y * f + dy) * kSize + x * f + dx)].r;
            const auto v = static_cast<uint8_t>(sum / (f * f));
            out[static_cast<size_t>(y * kThumbnail + x)] = {v, v, v, 255};
        }
    return out;
}

// `pixels` must hold size * size entries, bottom row first.
void WritePng(const std::filesystem::path& path, int size, const std::vector<engine::Color32>& pixels) {
    auto texture = engine::Texture2D::Create(size, size);
    texture->SetPixels32(pixels);
    engine::File::WriteAllBytes(path, texture->EncodeToPNG());
    std::printf("%s\n", path.string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // A single argument starting with a dash is taken as an option, never as a directory. Only
    // --help exits with 0; other misuse exits with 2.
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr,
                     "usage: drawing_patterns [ASSETS_DIR]\n"
                     "draws the shipped line art into ASSETS_DIR/drawings (default: the app's assets)\n");
        return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    const std::filesystem::path assets = argc > 1 ? argv[1] : engine::AssetDirectory::Path();
    const auto pages = assets / "drawings";
    engine::Directory::CreateDirectory(pages / "thumbnails");
    // The table holds functions rather than finished lists, so a page's shapes are built only when
    // its turn comes.
    const std::pair<const char*, std::vector<Shape> (*)()> drawings[] = {
        {"Mandalas-1", RingsAndSpokes}, {"Mandalas-2", PetalMandala}, {"Mandalas-3", FlowerOfLife},
        {"Mandalas-4", LotusMandala},   {"Patterns-1", CircleGrid},   {"Patterns-2", Diamonds},
        {"Flowers-1", Sunflower},       {"Flowers-2", Meadow},
    };
    for (const auto& [name, draw] : drawings) {
        const auto pixels = Render(draw());
        WritePng(pages / (std::string(name) + ".png"), kSize, pixels);
        WritePng(pages / "thumbnails" / (std::string(name) + ".png"), kThumbnail, Shrink(pixels));
    }
    return 0;
}
