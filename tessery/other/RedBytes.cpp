/*
 * Builds the view straight over a texture's raw data, choosing the stride by format. In RGBA32 red
 * is the first byte of a pixel, so both formats start at the data pointer without an offset.
 */
#include "tessery/other/RedBytes.h"

#include <stdexcept>
#include <string>

#include "engine/graphics/Texture2D.h"

namespace tessery {

RedBytes RedBytes::Of(const engine::Texture2D& texture) {
    const size_t count = size_t(texture.width()) * size_t(texture.height());
    switch (texture.format()) {
        case engine::TextureFormat::RGBA32: return {texture.GetRawTextureData().data(), count, 4};
        case engine::TextureFormat::Grey8: return {texture.GetRawTextureData().data(), count, 1};
        default:
            throw std::logic_error(std::string("the red bytes of a ") + engine::PixelFormat::Name(texture.format()) +
                                   " texture");
    }
}

}  // namespace tessery
