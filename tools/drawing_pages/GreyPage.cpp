/*
 * Holds the pixel work on a rendered page: a disc-shaped minimum or maximum filter that mends
 * lines in place, a read-only search for paper areas, and copies out to a smaller page or a PNG.
 * Thicken and CloseGaps are both built on DiscFilter, and each call works on the result of the one
 * before. Regions, Shrunk and WritePng read whatever the buffer holds at that moment, so the
 * mending has to come first if they are to see it.
 */
#include "tools/drawing_pages/GreyPage.h"

#include <spng.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <utility>

namespace tessery::tools {

// The minimum spreads ink and the maximum spreads paper, since ink is 0 and paper 255. A radius of
// zero or less leaves the page as it is, which is what a list entry with 0 relies on.
void GreyPage::DiscFilter(int radius, bool darkest) {
    if (radius <= 0) return;
    // Each row of the disc is a run; a run's extreme comes from a sliding window over the row,
    // computed once per run length.
    std::vector<int> halfWidths;
    // Entry dy + radius is the half-width of the disc's row dy, rounded to the nearest pixel.
    // Radius 2 gives 0, 2, 2, 2, 0, so no entry exceeds the radius and each one is a valid index
    // into rowExtremes.
    for (int dy = -radius; dy <= radius; ++dy)
        halfWidths.push_back(
            static_cast<int>(std::floor(std::sqrt(static_cast<float>(radius * radius - dy * dy)) + 0.5f)));
    const auto pick = [darkest](uint8_t a, uint8_t b) { return darkest ? std::min(a, b) : std::max(a, b); };
    std::vector<std::vector<uint8_t>> rowExtremes(static_cast<size_t>(radius) + 1);
    for (int w = 0; w <= radius; ++w) {
        auto& out = rowExtremes[static_cast<size_t>(w)];
        out.resize(grey_.size());
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                uint8_t v = at(x, y);
                for (int dx = std::max(0, x - w); dx <= std::min(size_ - 1, x + w); ++dx) v = pick(v, at(dx, y));
                out[static_cast<size_t>(y) * size_ + x] = v;
            }
    }
    // Both stages read the unchanged grey_. Writing into it directly would let pixels already
    // filtered spread further than the radius.
    std::vector<uint8_t> result(grey_.size());
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            uint8_t v = at(x, y);
            for (int dy = -radius; dy <= radius; ++dy) {
                const int yy = y + dy;
                // Rows off the page are skipped, so the border acts as neither ink nor paper.
                if (yy < 0 || yy >= size_) continue;
                const auto& row = rowExtremes[static_cast<size_t>(halfWidths[static_cast<size_t>(dy + radius)])];
                v = pick(v, row[static_cast<size_t>(yy) * size_ + x]);
            }
            result[static_cast<size_t>(y) * size_ + x] = v;
        }
    grey_ = std::move(result);
}

void GreyPage::Thicken(int radius) { DiscFilter(radius, true); }

// The order matters: shrinking first would wipe out lines thinner than the disc. Between two long
// parallel lines at radius 2, a gap of 4 pixels fills completely and stays filled, while a gap of
// 5 keeps one column of paper, which the second pass widens back to 5.
void GreyPage::CloseGaps(int radius) {
    DiscFilter(radius, true);
    DiscFilter(radius, false);
}

GreyPage GreyPage::Shrunk(int size) const {
    GreyPage out(size);
    const double scale = static_cast<double>(size_) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Neighbouring boxes share their bounds, so no source pixel is missed or counted twice
            // when shrinking: from 1000 to 256 pixels the first boxes are columns 0-2 and 3-6. The
            // max keeps a box at least one pixel wide when `size` exceeds the page's, which also
            // avoids dividing by zero.
            const int x0 = static_cast<int>(x * scale), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * scale));
            const int y0 = static_cast<int>(y * scale), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * scale));
            int64_t sum = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) sum += at(xx, yy);
            out.at(x, y) = static_cast<uint8_t>(sum / ((x1 - x0) * (y1 - y0)));
        }
    return out;
}

std::vector<PageRegion> GreyPage::Regions(int tolerance, int64_t minArea) const {
    std::vector<uint8_t> seen(grey_.size(), 0);
    std::vector<PageRegion> regions;
    std::vector<std::pair<int, int>> stack, pixels;
    const auto isPaper = [&](int x, int y) { return 255 - at(x, y) <= tolerance; };
    // Chamfer distance of every paper pixel to the nearest ink pixel.
    std::vector<int> depth(grey_.size(), 0);
    const auto d = [&](int x, int y) -> int& { return depth[static_cast<size_t>(y) * size_ + x]; };
    // Stands for "no ink reached yet"; small enough that adding a step cannot overflow an int.
    constexpr int kFar = 1 << 28;
    // A straight step costs 3 and a diagonal one 4, close to the true ratio of 1 to 1.41. This
    // pass carries distances from the left and from above, the next one from the right and from
    // below; ink stays 0. Across a corridor 5 pixels wide the result is 3, 6, 9, 6, 3. The page
    // border does not count as ink.
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            if (!isPaper(x, y)) continue;
            int v = kFar;
            if (x > 0) v = std::min(v, d(x - 1, y) + 3);
            if (y > 0) v = std::min(v, d(x, y - 1) + 3);
            if (x > 0 && y > 0) v = std::min(v, d(x - 1, y - 1) + 4);
            if (x + 1 < size_ && y > 0) v = std::min(v, d(x + 1, y - 1) + 4);
            d(x, y) = v;
        }
    for (int y = size_ - 1; y >= 0; --y)
        for (int x = size_ - 1; x >= 0; --x) {
            if (!isPaper(x, y)) continue;
            int v = d(x, y);
            if (x + 1 < size_) v = std::min(v, d(x + 1, y) + 3);
            if (y + 1 < size_) v = std::min(v, d(x, y + 1) + 3);
            if (x + 1 < size_ && y + 1 < size_) v = std::min(v, d(x + 1, y + 1) + 4);
            if (x > 0 && y + 1 < size_) v = std::min(v, d(x - 1, y + 1) + 4);
            d(x, y) = v;
        }
    // Flood fill with an explicit stack, as a region can hold millions of pixels, too many for
    // recursion. Pixels are marked when pushed, not when popped, so none enters the stack twice.
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            if (seen[static_cast<size_t>(y) * size_ + x] || !isPaper(x, y)) continue;
            PageRegion region;
            stack.push_back({x, y});
            seen[static_cast<size_t>(y) * size_ + x] = 1;
            pixels.clear();
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                pixels.push_back({px, py});
                if (px == 0 || py == 0 || px == size_ - 1 || py == size_ - 1) region.touchesEdge = true;
                const std::pair<int, int> next[] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
                for (auto [nx, ny] : next) {
                    if (nx < 0 || ny < 0 || nx >= size_ || ny >= size_) continue;
                    auto& s = seen[static_cast<size_t>(ny) * size_ + nx];
                    if (s || !isPaper(nx, ny)) continue;
                    s = 1;
                    stack.push_back({nx, ny});
                }
            }
            region.area = static_cast<int64_t>(pixels.size());
            // Specks are dropped but stay marked as seen, so they are not flooded again.
            if (region.area < minArea) continue;
            // The pixel deepest inside, so a tap that lands a pixel or two off still hits it.
            const auto inner = std::max_element(pixels.begin(), pixels.end(), [&](const auto& a, const auto& b) {
                return depth[static_cast<size_t>(a.second) * size_ + a.first] <
                       depth[static_cast<size_t>(b.second) * size_ + b.first];
            });
            region.x = inner->first;
            region.y = inner->second;
            regions.push_back(region);
        }
    // Run takes the first region that touches the edge as the background, so it depends on this
    // order.
    std::sort(regions.begin(), regions.end(), [](const auto& a, const auto& b) { return a.area > b.area; });
    return regions;
}

// The whole PNG is encoded in memory before the file is opened, so an encoding error leaves an
// existing file untouched.
void GreyPage::WritePng(const std::filesystem::path& file) const {
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
    if (!context) throw std::runtime_error("png encoder could not be created");
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, 9);
    spng_ihdr header{};
    header.width = header.height = static_cast<uint32_t>(size_);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
    spng_set_ihdr(context.get(), &header);
    if (int error = spng_encode_image(context.get(), grey_.data(), grey_.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE))
        throw std::runtime_error(file.string() + ": " + spng_strerror(error));
    size_t length = 0;
    int error = 0;
    // The encoder hands this buffer over to the caller, who must release it with free.
    std::unique_ptr<void, decltype(&free)> buffer(spng_get_png_buffer(context.get(), &length, &error), &free);
    if (!buffer) throw std::runtime_error(file.string() + ": " + spng_strerror(error));
    std::ofstream out(file, std::ios::binary);
    out.write(static_cast<const char*>(buffer.get()), static_cast<std::streamsize>(length));
    // Catches a failed open as well as a failed write. The folder must already exist, because
    // ofstream does not create it.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace tessery::tools
