// A square page of line art as grey levels (255 paper, 0 ink), with what the page tool does to
// it after rendering: widening thin lines, closing small gaps between lines, shrinking to a
// thumbnail, counting the regions a tap could fill, and writing it as a grey PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessery::tools {

struct PageRegion {
    int64_t area = 0;
    int x = 0, y = 0;  // a pixel inside, row 0 at the top
    bool touchesEdge = false;
};

class GreyPage {
public:
    explicit GreyPage(int size) : size_(size), grey_(static_cast<size_t>(size) * size, 255) {}

    int size() const { return size_; }
    uint8_t& at(int x, int y) { return grey_[static_cast<size_t>(y) * size_ + x]; }
    uint8_t at(int x, int y) const { return grey_[static_cast<size_t>(y) * size_ + x]; }

    // Every line grows by `radius` pixels on each side (the darkest value within a disc).
    void Thicken(int radius);
    // Gaps narrower than about twice `radius` close: lines grow, then shrink back.
    void CloseGaps(int radius);
    // Area-averaged copy at `size` pixels a side.
    GreyPage Shrunk(int size) const;
    // The 4-connected areas of paper (255 - grey <= tolerance) at least `minArea` pixels large,
    // largest first.
    std::vector<PageRegion> Regions(int tolerance, int64_t minArea) const;
    // Throws std::runtime_error when the file cannot be written.
    void WritePng(const std::filesystem::path& file) const;

private:
    // The extreme value within a disc of `radius` around every pixel.
    void DiscFilter(int radius, bool darkest);

    int size_;
    std::vector<uint8_t> grey_;
};

}  // namespace tessery::tools
