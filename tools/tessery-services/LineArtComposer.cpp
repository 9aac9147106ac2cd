// [motifs] each draws one closed motif of radius r around a centre
// [backgrounds] fill the frame behind the motifs with closed cells
// [clip art] a shipped drawing placed in the middle
// [composition] the page: background, cleared discs with their rims, motifs or clip art, frame
#include "tools/tessery-services/LineArtComposer.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/graphics/PngCodec.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <random>
#include <utility>

namespace tessery::services {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Deterministic everywhere: the standard engines are, the standard distributions are not.
class Dice {
public:
    explicit Dice(uint32_t seed) : engine_(seed) {}
    // Both ends are included, so Between(3, 4) takes the draw modulo 2 and adds 3. `high` must not
    // be below `low`: one below it would make the divisor zero.
    int Between(int low, int high) { return low + static_cast<int>(engine_() % static_cast<uint32_t>(high - low + 1)); }
    // Keeps the top 24 bits, which a float holds exactly, so the result lies from 0 up to but not
    // including 1. Dividing all 32 bits could round up to 1.
    float Unit() { return static_cast<float>(engine_() >> 8) / static_cast<float>(1u << 24); }
    bool Coin() { return (engine_() & 1u) != 0; }

private:
    // One sequence feeds the whole page, so adding, removing or reordering a draw changes the
    // choices after it for existing prompts.
    std::mt19937 engine_;
};

// Seeds the page and ends its file name, so a change here alters both for existing prompts. The
// product wraps at 32 bits by design, and reading bytes as unsigned keeps non-ASCII text alike
// where char is signed.
uint32_t Fnv1a(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

// The canvas has y growing downwards, so -pi/2 points up and growing angles turn clockwise on the
// page.
Point Polar(Point centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// A petal along `angle` from radius r0 to r1, `width` at its widest; `roundness` below 1 fattens it.
std::vector<Point> Petal(Point c, float angle, float r0, float r1, float width, float roundness) {
    const Point axis{std::cos(angle), std::sin(angle)};
    const Point across{-axis.y, axis.x};
    constexpr int kSteps = 24;
    std::vector<Point> points;
    // Goes out along one side from r0 to r1 and back along the other, which makes one loop of 50
    // points. The base and the tip each come up twice, and the closing segment has practically no
    // length.
    for (int side : {1, -1})
        for (int i = 0; i <= kSteps; ++i) {
            // `s` runs from 0 at the base to 1 at the tip. At a quarter of the way the sine is
            // 0.71, so a petal has 83% of its full width there with roundness 0.55 and 76% with
            // 0.8.
            const float s = side > 0 ? static_cast<float>(i) / kSteps : 1.f - static_cast<float>(i) / kSteps;
            const float along = r0 + (r1 - r0) * s;
            // The sine of the float pi at the tip is a hair below zero, and a fractional power of
            // it is NaN: a tip of no width instead of a dropped segment and an open petal.
            const float half = side * width / 2 * std::pow(std::max(0.f, std::sin(kPi * s)), roundness);
            points.push_back({c.x + axis.x * along + across.x * half, c.y + axis.y * along + across.y * half});
        }
    return points;
}

// ---- [motifs]

void Mandala(LineArtCanvas& canvas, Point c, float r, float w, Dice& dice) {
    const int rings = dice.Between(3, 4);
    std::vector<float> radii{r * 0.14f};
    // Spreads the circles evenly from 0.14 r to r: three rings give 0.14, 0.43, 0.71 and 1 times
    // r. Ring i lies between radii[i] and radii[i + 1], hence one more radius than rings.
    for (int i = 1; i <= rings; ++i) radii.push_back(r * (0.14f + 0.86f * i / rings));
    for (float radius : radii) canvas.Circle(c, radius, w);
    const float twist = dice.Unit() * kPi;
    for (int ring = 0; ring < rings; ++ring) {
        const int petals = 6 + 2 * dice.Between(0, 4);
        const float r0 = radii[ring];
        const float r1 = radii[ring + 1];
        // The smaller of a petal's share of the circle halfway through the ring and 90% of the
        // ring's depth. With r = 100 and three rings, the innermost runs from 14 to 42.7: 6 petals
        // would have 29.7 each and are held to 25.8, while 14 petals get 12.7.
        const float width = std::min(2 * kPi * (r0 + r1) / 2 / petals, (r1 - r0) * 0.9f);
        const bool dots = dice.Between(0, 3) == 0;
        for (int p = 0; p < petals; ++p) {
            // Odd rings are turned by half a petal so that their petals do not start on the same
            // spoke as those of the even rings.
            const float angle = twist + 2 * kPi * (p + (ring % 2) * 0.5f) / petals;
            // A dot's diameter is 0.7 of the smaller room, which leaves a gap to its neighbours
            // and to both circles of the ring.
            if (dots)
                canvas.Circle(Polar(c, (r0 + r1) / 2, angle), std::min(width, r1 - r0) * 0.35f, w * 0.8f);
            else
                canvas.Polyline(Petal(c, angle, r0, r1, width, 0.8f), true, w * 0.8f);
        }
    }
    canvas.Circle(c, r * 0.06f, w * 0.8f);
}

void Flower(LineArtCanvas& canvas, Point c, float r, float w, Dice& dice) {
    const int petals = dice.Between(5, 9);
    const float heart = r * (0.2f + 0.08f * dice.Unit());
    const float twist = dice.Unit() * kPi;
    // A tenth more than a petal's share of the circle at 0.6 r, so neighbours overlap, but at most
    // 0.7 r. For r = 100, 9 petals come out 46 wide, and 5 petals would be 83 and are cut to 70.
    const float width = std::min(2 * kPi * r * 0.6f / petals * 1.1f, r * 0.7f);
    // The petals start at 0.8 of the heart's radius, inside the disc cleared below, so their lines
    // run right up to the heart's rim with no gap.
    for (int p = 0; p < petals; ++p)
        canvas.Polyline(Petal(c, twist + 2 * kPi * p / petals, heart * 0.8f, r, width, 0.55f), true, w);
    if (dice.Coin())
        for (int p = 0; p < petals; ++p)
            canvas.Polyline(Petal(c, twist + 2 * kPi * p / petals, heart, r * 0.65f, width * 0.45f, 0.6f), true,
                            w * 0.8f);
    // Has to come after the petals, whose inner ends it wipes, and before the two circles, which
    // it would wipe as well.
    canvas.ClearDisc(c, heart);
    canvas.Circle(c, heart, w);
    canvas.Circle(c, heart * 0.45f, w * 0.8f);
}

void Star(LineArtCanvas& canvas, Point c, float r, float w, Dice& dice) {
    const int tips = dice.Between(5, 8);
    const float inner = 0.42f + 0.1f * dice.Unit();
    // The same outline at full and at 0.55 size. Starting at -pi/2 puts a tip at the top, and tips
    // and notches alternate: 5 tips make 10 points, 36 degrees apart.
    for (float scale : {1.f, 0.55f}) {
        std::vector<Point> points;
        for (int i = 0; i < 2 * tips; ++i)
            points.push_back(Polar(c, r * scale * (i % 2 == 0 ? 1.f : inner), -kPi / 2 + kPi * i / tips));
        canvas.Polyline(points, true, scale == 1.f ? w : w * 0.8f);
    }
    canvas.Circle(c, r * 0.14f, w * 0.8f);
}

void Heart(LineArtCanvas& canvas, Point c, float r, float w, Dice& dice) {
    const int hearts = dice.Between(2, 3);
    for (int h = 0; h < hearts; ++h) {
        // The curve below reaches 16 units to either side and 17 units down from its origin, hence
        // the division by 17. The nested hearts have 1, 0.7 and 0.4 of the full size.
        const float scale = r / 17.f * (1.f - 0.3f * h);
        std::vector<Point> points;
        for (int i = 0; i < 160; ++i) {
            const float t = 2 * kPi * i / 160;
            // The sine is negative for half the turn; pow accepts that because the exponent is a
            // whole number, and the result mirrors the right half to the left.
            const float x = 16 * std::pow(std::sin(t), 3.f);
            const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            // The formula has y growing upwards, so it is subtracted to keep the point of the
            // heart at the bottom.
            points.push_back({c.x + x * scale, c.y - y * scale + r * 0.1f});
        }
        canvas.Polyline(points, true, h == 0 ? w : w * 0.8f);
    }
}

void Wave(LineArtCanvas& canvas, Point c, float r, float w, Dice& dice) {
    const int crests = dice.Between(6, 12);
    for (float scale : {1.f, 0.72f, 0.46f}) {
        std::vector<Point> points;
        for (int i = 0; i < 240; ++i) {
            const float angle = 2 * kPi * i / 240;
            // The radius swings between 0.8 and 1 of r * scale. The next outline reaches at most
            // 0.72 r, below the 0.8 r where the outer one dips, and 0.46 r stays below 0.58 r, so
            // the outlines never cross. A whole number of crests makes the end meet the start.
            points.push_back(Polar(c, r * scale * (0.9f + 0.1f * std::sin(crests * angle)), angle));
        }
        canvas.Polyline(points, true, scale == 1.f ? w : w * 0.8f);
    }
    canvas.Circle(c, r * 0.2f, w * 0.8f);
}

void Sun(LineArtCanvas& canvas, Point c, float r, float w, Dice& dice) {
    const int rays = dice.Between(10, 16);
    std::vector<Point> points;
    // Tips at r alternate with valleys at 0.62 r, which leaves room for the circle at 0.5 r inside
    // the valleys.
    for (int i = 0; i < 2 * rays; ++i) points.push_back(Polar(c, i % 2 == 0 ? r : r * 0.62f, kPi * i / rays));
    canvas.Polyline(points, true, w);
    canvas.Circle(c, r * 0.5f, w);
    canvas.Circle(c, r * 0.32f, w * 0.8f);
}

using Motif = void (*)(LineArtCanvas&, Point, float, float, Dice&);

// Each theme that ThemeWords can give, other than "pattern", needs an entry here under the same
// name: Compose looks it up with at(), which throws for a missing key.
const std::map<std::string, Motif>& Motifs() {
    static const std::map<std::string, Motif> motifs{{"mandala", Mandala}, {"flower", Flower}, {"star", Star},
                                                     {"heart", Heart},     {"wave", Wave},     {"sun", Sun}};
    return motifs;
}

// Words that name each theme; "pattern" is a background, not a motif.
const std::map<std::string, std::string>& ThemeWords() {
    static const std::map<std::string, std::string> words{
        {"mandala", "mandala"},   {"mandalas", "mandala"}, {"zen", "mandala"},      {"spiral", "mandala"},
        {"circle", "mandala"},    {"circles", "mandala"},  {"flower", "flower"},    {"flowers", "flower"},
        {"floral", "flower"},     {"rose", "flower"},      {"roses", "flower"},     {"daisy", "flower"},
        {"garden", "flower"},     {"blossom", "flower"},   {"tulip", "flower"},     {"lotus", "flower"},
        {"petals", "flower"},     {"spring", "flower"},    {"pattern", "pattern"},  {"patterns", "pattern"},
        {"geometric", "pattern"}, {"geometry", "pattern"}, {"tile", "pattern"},     {"tiles", "pattern"},
        {"mosaic", "pattern"},    {"grid", "pattern"},     {"abstract", "pattern"}, {"star", "star"},
        {"stars", "star"},        {"night", "star"},       {"sky", "star"},         {"space", "star"},
        {"galaxy", "star"},       {"heart", "heart"},      {"hearts", "heart"},     {"love", "heart"},
        {"valentine", "heart"},   {"wave", "wave"},        {"waves", "wave"},       {"sea", "wave"},
        {"ocean", "wave"},        {"water", "wave"},       {"beach", "wave"},       {"sun", "sun"},
        {"sunny", "sun"},         {"summer", "sun"},       {"sunshine", "sun"}};
    return words;
}

// ---- [backgrounds]

void Tiles(LineArtCanvas& canvas, float inset, float w, Dice& dice) {
    const int cells = dice.Between(6, 10);
    const float span = canvas.size() - 2 * inset;
    const float step = span / cells;
    // Draws the inner grid lines only; the outer sides of the border cells come from the frame
    // that Compose draws last.
    for (int i = 1; i < cells; ++i) {
        const float at = inset + i * step;
        canvas.Segment({at, inset}, {at, inset + span}, w);
        canvas.Segment({inset, at}, {inset + span, at}, w);
    }
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            const Point a{inset + x * step, inset + y * step};
            // Cells alternate the direction of their diagonal, as on a chessboard, so diagonals of
            // neighbours meet at grid corners. Cell (0, 0) runs to corner (1, 1), and so does the
            // one in cell (1, 0).
            if ((x + y) % 2 == 0)
                canvas.Segment(a, {a.x + step, a.y + step}, w);
            else
                canvas.Segment({a.x + step, a.y}, {a.x, a.y + step}, w);
        }
}

void Rays(LineArtCanvas& canvas, Point c, float w, Dice& dice) {
    const int rays = dice.Between(12, 24);
    const float twist = dice.Unit() * kPi;
    // From the centre a corner is about 0.71 of the size away, so 1.5 carries each ray past the
    // edge at any angle. Compose later trims the rays to the frame and clears the disc where they
    // meet.
    for (int i = 0; i < rays; ++i) canvas.Segment(c, Polar(c, canvas.size() * 1.5f, twist + 2 * kPi * i / rays), w);
}

void Bands(LineArtCanvas& canvas, float inset, float w, Dice& dice) {
    const int bands = dice.Between(7, 11);
    const float span = canvas.size() - 2 * inset;
    // A line strays at most 0.3 of the band's height either way. Even two neighbours bending
    // towards each other use up 0.6 of the space between them, so they cannot touch.
    const float amplitude = span / bands * 0.3f;
    const float phase = dice.Unit() * 2 * kPi;
    for (int b = 1; b < bands; ++b) {
        std::vector<Point> points;
        for (int i = 0; i <= 128; ++i) {
            const float x = inset + span * i / 128;
            // The 6 pi gives three full waves across the page, and adding `b` shifts each line by
            // one radian from the one above. The lines are left open and end at the frame, which
            // closes the bands.
            points.push_back({x, inset + span * b / bands + amplitude * std::sin(phase + b + 6 * kPi * i / 128)});
        }
        canvas.Polyline(points, false, w);
    }
}

// Splits at anything that is not a letter and lowercases the rest: "Sun-flowers, 2 cats" gives
// "sun", "flowers" and "cats". The casts to unsigned char are required, since isalpha and tolower
// are undefined for negative values other than EOF.
std::vector<std::string> Words(std::string_view prompt) {
    std::vector<std::string> words;
    std::string word;
    for (char c : prompt) {
        if (std::isalpha(static_cast<unsigned char>(c)))
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!word.empty())
            words.push_back(std::exchange(word, {}));
    }
    // A prompt that ends in a letter has no separator to flush its last word.
    if (!word.empty()) words.push_back(word);
    return words;
}

// ---- [clip art]

// Words that say how the page should look, not what it shows.
const std::set<std::string>& StyleWords() {
    // Words of one or two letters need no entry, because ClipArtFor already drops them by length.
    static const std::set<std::string> words{
        "the",     "and",     "with",    "among",    "for",       "from",     "into",     "onto",    "some",
        "this",    "that",    "page",    "pages",    "colouring", "coloring", "drawing",  "picture", "line",
        "lines",   "art",     "closed",  "loops",    "loop",      "sections", "section",  "multi",   "edges",
        "perfect", "cute",    "big",     "small",    "little",    "simple",   "detailed", "adult",   "kids",
        "black",   "white",   "outline", "outlines", "style",     "around",   "under",    "over",    "near",
        "beside",  "between", "inside",  "very",     "lots",      "many",     "one",      "two",     "three"};
    return words;
}

// The art's line art shrunk into `side` pixels, each pixel as dark as the darkest it covers so
// that no line thins into a gap; none when the picture cannot be read.
std::optional<std::vector<float>> ArtInk(const ClipArt& art, int side) {
    std::ifstream in(art.picture, std::ios::binary);
    if (!in) {
        engine::Log::Warning("line-art: cannot read the clip art " + art.picture.string());
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        const auto image = engine::PngCodec::Decode(bytes);
        // The sampling below uses one scale for both axes and only shrinks, so it needs a square
        // picture at least `side` wide.
        if (image.width != image.height || image.width < side) return std::nullopt;
        std::vector<float> ink(static_cast<size_t>(side) * side);
        const double scale = static_cast<double>(image.width) / side;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // The source columns for this pixel, end excluded. A picture 500 wide shrunk to
                // 200 has a scale of 2.5, so x = 0 covers columns 0 and 1, and x = 1 covers 2 to
                // 4. The max keeps at least one column in the block.
                const int x0 = static_cast<int>(x * scale), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * scale));
                const int y0 = static_cast<int>(y * scale), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * scale));
                uint8_t darkest = 255;
                // Pixels are four bytes apart and only the first byte is compared, so the drawing
                // is taken to be grey.
                for (int yy = y0; yy < y1; ++yy)
                    for (int xx = x0; xx < x1; ++xx)
                        darkest = std::min(darkest, image.pixels[(static_cast<size_t>(yy) * image.width + xx) * 4]);
                ink[static_cast<size_t>(y) * side + x] = 1.f - darkest / 255.f;
            }
        return ink;
    } catch (const std::exception& error) {
        engine::Log::Warning("line-art: cannot use the clip art " + art.picture.filename().string() + ": " +
                             error.what());
        // A picture that fails to decode costs the page only its clip art: Compose then puts a
        // motif in the middle.
        return std::nullopt;
    }
}

}  // namespace

const ClipArt* LineArtComposer::ClipArtFor(std::string_view prompt, const ClipArtLibrary& library) {
    // For "a pizza among flowers", "a" is too short, "among" is a style word and "flowers" a
    // theme, so only "pizza" is left to look up.
    std::vector<std::string> nouns;
    for (const auto& word : Words(prompt))
        if (word.size() > 2 && !ThemeWords().contains(word) && !StyleWords().contains(word)) nouns.push_back(word);
    return library.BestMatch(nouns);
}

std::vector<std::string> LineArtComposer::Themes(std::string_view prompt) {
    std::vector<std::string> themes;
    for (const auto& word : Words(prompt)) {
        auto it = ThemeWords().find(word);
        // A theme is added the first time a word names it, so "roses and stars in a garden" gives
        // flower, star.
        if (it != ThemeWords().end() && std::find(themes.begin(), themes.end(), it->second) == themes.end())
            themes.push_back(it->second);
    }
    // Holds for an empty list and for one with only "pattern", so the result has at least one
    // motif, which Compose relies on when it takes the first. "tiles" alone gives pattern,
    // mandala.
    if (std::none_of(themes.begin(), themes.end(), [](const auto& t) { return t != "pattern"; }))
        themes.push_back("mandala");
    return themes;
}

std::string LineArtComposer::PictureName(std::string_view prompt) {
    std::string name;
    for (const auto& theme : Themes(prompt)) name += theme + "-";
    // Eight hex digits and the terminating zero.
    char hash[9];
    // Hashes the prompt as written, so "Sun" and "sun" share a theme but get different names. The
    // page size is not part of the name.
    std::snprintf(hash, sizeof hash, "%08x", Fnv1a(prompt));
    return name + hash;
}

// ---- [composition]

LineArtCanvas LineArtComposer::Compose(std::string_view prompt, int size, const ClipArtLibrary* library) {
    LineArtCanvas canvas(size);
    // Seeded by the prompt alone and passed by reference to each drawing step, so the order of the
    // steps below is part of what makes a page repeatable.
    Dice dice(Fnv1a(prompt));
    const auto themes = Themes(prompt);
    std::vector<std::string> motifs;
    for (const auto& theme : themes)
        if (theme != "pattern") motifs.push_back(theme);

    const float s = static_cast<float>(size);
    // Lengths are fractions of the page, so a page keeps its proportions at another size. At 1024
    // the stroke is 5.12 and the inset 30.72.
    const float w = s * 0.005f;
    const float inset = s * 0.03f;
    const Point centre{s / 2, s / 2};

    // A named pattern wins over waves. The coin is tossed only when neither is named, and then
    // half the outcomes leave the background blank.
    const bool pattern = std::find(themes.begin(), themes.end(), "pattern") != themes.end();
    const bool waves = std::find(themes.begin(), themes.end(), "wave") != themes.end();
    if (pattern)
        Tiles(canvas, inset, w * 0.8f, dice);
    else if (waves)
        Bands(canvas, inset, w * 0.8f, dice);
    else if (dice.Coin())
        Rays(canvas, centre, w * 0.8f, dice);

    // A disc is cleared and rimmed before its motif, so background lines end on the rim.
    auto place = [&](const std::string& theme, Point at, float radius) {
        // The 1.08 leaves a margin between the motif's radius and its rim. Clearing has to come
        // first, as it would erase part of the rim.
        canvas.ClearDisc(at, radius * 1.08f);
        canvas.Circle(at, radius * 1.08f, w);
        Motifs().at(theme)(canvas, at, radius, w, dice);
    };
    // Clip art sits in a ring that keeps its outer paper a region of its own; the themes frame it.
    const ClipArt* art = library ? ClipArtFor(prompt, *library) : nullptr;
    const float ring = s * 0.34f;
    // Half the diagonal of this square is about 0.98 of the ring's radius, so the corners of the
    // picture stay inside the ring. At 1024 the ring is 348 and the side 480.
    const int side = static_cast<int>(ring * 1.38f);
    // Empty when no library is given, nothing matches or the picture cannot be used; each case
    // falls back to the first motif in the middle.
    const auto artInk = art ? ArtInk(*art, side) : std::nullopt;
    if (artInk) {
        canvas.ClearDisc(centre, ring);
        canvas.Circle(centre, ring, w);
        const int left = static_cast<int>(centre.x) - side / 2, top = static_cast<int>(centre.y) - side / 2;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                canvas.Darken(left + x, top + y, (*artInk)[static_cast<size_t>(y) * side + x]);
    } else {
        place(motifs.front(), centre, s * 0.3f);
    }
    // With clip art in the middle all motifs go to the corners; otherwise the first is already
    // placed and is left out.
    const std::vector<std::string> small(motifs.begin() + (artInk ? 0 : 1), motifs.end());
    // The coin is tossed only when no motif is left over, and decides whether the middle one is
    // repeated in the corners. Two leftover motifs alternate over the four corners.
    if (!small.empty() || dice.Coin()) {
        // Rims here have a radius of 0.108 of the page around points 0.467 from its centre, so
        // they come no nearer than 0.359 and stay clear of the ring at 0.34. Towards the edge they
        // reach 0.062, inside the inset of 0.03.
        const Point corners[] = {
            {s * 0.17f, s * 0.17f}, {s * 0.83f, s * 0.17f}, {s * 0.17f, s * 0.83f}, {s * 0.83f, s * 0.83f}};
        for (int i = 0; i < 4; ++i)
            place(small.empty() ? motifs.front() : small[static_cast<size_t>(i) % small.size()], corners[i], s * 0.1f);
    }

    // Trims strokes that ran past the inset, such as the rays. It must come before the frame,
    // because half the frame's stroke lies outside the inset and would be cut away.
    canvas.ClearOutside(inset);
    // Besides bordering the page, this closes the background cells whose lines end at the inset.
    canvas.Polyline({{inset, inset}, {s - inset, inset}, {s - inset, s - inset}, {inset, s - inset}}, true, w * 1.4f);
    return canvas;
}

}  // namespace tessery::services
