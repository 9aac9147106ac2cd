/*
 * Mixes on the CPU: both textures' pixels are read out, the overlapping part is summed, and the
 * whole picture is written to ResultTexture and applied. That texture is shared between calls, so
 * a later mix of the same size overwrites what an earlier call returned.
 */
#include "tessery/other/ComputeBitmap.h"

#include <cmath>
#include <vector>

namespace tessery {

engine::Ref<engine::Texture2D> ComputeBitmap::MixTextures(const engine::Texture2D& target,
                                                          const engine::Texture2D& source, float RayX, float RayY) {
    const int width = target.width(), height = target.height();
    if (!engine::IsAlive(ResultTexture) || ResultTexture->width() != width || ResultTexture->height() != height) {
        engine::Destroy(ResultTexture);
        ResultTexture = engine::Texture2D::Create(width, height);
    }
    std::vector<engine::Color> mixed = target.GetPixels();
    const std::vector<engine::Color> added = source.GetPixels();
    // Floor also rounds negative positions down, where a plain cast would go towards zero. Width
    // 100, RayX 0.5 and a source 5 wide give 50 - 2 = 48, so columns 48 to 52.
    const int startX = static_cast<int>(std::floor(static_cast<float>(width) * RayX)) - source.width() / 2;
    const int startY = static_cast<int>(std::floor(static_cast<float>(height) * RayY)) - source.height() / 2;
    for (int i = 0; i < source.height(); ++i) {
        const int row = startY + i;
        if (row < 0 || row >= height) continue;
        for (int j = 0; j < source.width(); ++j) {
            const int column = startX + j;
            if (column < 0 || column >= width) continue;
            engine::Color& pixel = mixed[static_cast<size_t>(column) + static_cast<size_t>(row) * size_t(width)];
            const engine::Color& add = added[static_cast<size_t>(j) + static_cast<size_t>(i) * size_t(source.width())];
            pixel = {pixel.r + add.r, pixel.g + add.g, pixel.b + add.b, pixel.a};
        }
    }
    ResultTexture->SetPixels(mixed);
    ResultTexture->Apply();
    return ResultTexture;
}

}  // namespace tessery
