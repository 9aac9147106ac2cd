// Captures the screen and writes it as <temp>/tessery-screens/<name>.png for people to look at.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/graphics/ScreenCapture.h"

namespace tessery::testing {

inline engine::Ref<engine::Texture2D> CaptureScreenshotFile(const std::string& name) {
    auto picture = engine::ScreenCapture::CaptureScreenshotAsTexture();
    const auto dir = std::filesystem::temp_directory_path() / "tessery-screens";
    std::filesystem::create_directories(dir);
    const auto png = picture->EncodeToPNG();
    std::ofstream(dir / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return picture;
}

}  // namespace tessery::testing
