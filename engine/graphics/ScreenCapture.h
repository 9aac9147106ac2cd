// What the screen shows, as a picture: every enabled camera that draws to the screen, rendered in
// depth order into an off-screen target of the screen's size and read back.
#pragma once

#include <filesystem>

#include "engine/graphics/Texture2D.h"

namespace engine {

class ScreenCapture {
public:
    // A new RGBA32 texture of Screen::width() x Screen::height(); needs a GL context.
    static Ref<Texture2D> CaptureScreenshotAsTexture();
    // Writes the capture as a PNG file; false (with an error logged) when it cannot be written.
    static bool CaptureScreenshot(const std::filesystem::path& file);
};

}  // namespace engine
