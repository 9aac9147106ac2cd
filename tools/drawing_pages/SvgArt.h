// One clip-art SVG: the credits its metadata carries, and its drawing rendered as grey line art
// fitted to a square (the drawing's own bounds, not its page's, so a small drawing on a large
// page fills the square too).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/drawing_pages/GreyPage.h"

typedef struct _RsvgHandle RsvgHandle;

namespace tessery::tools {

struct SvgCredits {
    std::string title;
    std::string author;
    std::string licence;
    std::vector<std::string> keywords;
};

class SvgArt {
public:
    // Throws std::runtime_error naming the file when it cannot be read or parsed.
    explicit SvgArt(const std::filesystem::path& file);
    ~SvgArt();
    SvgArt(const SvgArt&) = delete;
    SvgArt& operator=(const SvgArt&) = delete;

    const SvgCredits& credits() const { return credits_; }
    // The drawing scaled to fit `size` less `margin` on every side, centred, black on white.
    GreyPage Render(int size, int margin) const;

private:
    struct Box {
        double x0, y0, x1, y1;
    };
    // Renders the document with its width `width` pixels; grey levels.
    GreyPage RenderAt(double scale, double offsetX, double offsetY, int size) const;
    // The drawing's inked bounds in document units.
    Box InkBounds() const;

    std::filesystem::path file_;
    RsvgHandle* handle_ = nullptr;
    double width_ = 0, height_ = 0;
    SvgCredits credits_;
};

}  // namespace tessery::tools
