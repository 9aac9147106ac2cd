/*
 * Encodes a pixel buffer in memory as a complete PNG, using one libspng context per call and
 * keeping no state between calls.
 */
#include "tools/tessery-services/PngEncoder.h"

#include <spng.h>

#include <memory>
#include <stdexcept>

namespace tessery::services {

std::string PngEncoder::Encode(const std::vector<uint8_t>& rgba, int width, int height) {
    // Four bytes per pixel: a 2 by 2 picture needs exactly 16. The cast makes the multiplication
    // run in size_t rather than int.
    if (rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("pixel count does not match");
    // The deleter frees the context on each way out, including the throws below.
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
    if (!context) throw std::runtime_error("png encoder could not be created");
    // Has to be set before encoding; spng_get_png_buffer depends on it.
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = static_cast<uint32_t>(width);
    header.height = static_cast<uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(context.get(), &header);
    if (int error = spng_encode_image(context.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE))
        throw std::runtime_error(std::string("png encoding failed: ") + spng_strerror(error));
    size_t size = 0;
    int error = 0;
    void* buffer = spng_get_png_buffer(context.get(), &size, &error);
    if (!buffer) throw std::runtime_error(std::string("png encoding failed: ") + spng_strerror(error));
    // The size is passed because PNG data contains zero bytes. The buffer now belongs to the
    // caller, so freeing the context would not release it.
    std::string png(static_cast<const char*>(buffer), size);
    free(buffer);
    return png;
}

}  // namespace tessery::services
