/*
 * Feeds RGBA frames to libwebp's animation encoder and returns the assembled file. One encoder
 * lives from the constructor until Finish, which deletes it and clears the pointer, so a later
 * AddFrame or Finish throws. The running timestamp is both the start of the next frame and the
 * length so far.
 */
#include "engine/graphics/WebpAnimationWriter.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

WebpAnimationWriter::WebpAnimationWriter(int width, int height) : width_(width), height_(height) {
    WebPAnimEncoderOptions options;
    if (width <= 0 || height <= 0 || !WebPAnimEncoderOptionsInit(&options))
        throw std::invalid_argument("an animation needs a size");
    // Zero means loop without end.
    options.anim_params.loop_count = 0;
    encoder_ = WebPAnimEncoderNew(width, height, &options);
    if (!encoder_) throw std::runtime_error("the WebP animation encoder could not start");
}

WebpAnimationWriter::~WebpAnimationWriter() { WebPAnimEncoderDelete(encoder_); }

void WebpAnimationWriter::AddFrame(std::span<const uint8_t> pixels, bool bottomRowFirst, int milliseconds) {
    const size_t stride = size_t(width_) * 4;
    if (!encoder_ || pixels.size() != stride * size_t(height_)) throw std::invalid_argument("a frame of another size");
    const uint8_t* rgba = pixels.data();
    if (bottomRowFirst) {
        rows_.resize(pixels.size());
        // With three rows, output row 0 comes from input row 2.
        for (int y = 0; y < height_; ++y)
            std::memcpy(rows_.data() + size_t(y) * stride, pixels.data() + size_t(height_ - 1 - y) * stride, stride);
        rgba = rows_.data();
    }
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 0) || !WebPPictureInit(&picture))
        throw std::runtime_error("the WebP encoder could not be set up");
    // Keeps the colour under fully transparent pixels, which the encoder may otherwise change to
    // compress better.
    config.exact = 1;
    picture.use_argb = 1;
    picture.width = width_;
    picture.height = height_;
    if (!WebPPictureImportRGBA(&picture, rgba, int(stride))) throw std::runtime_error("out of memory for a frame");
    // Takes the start time, not the duration: frames of 100 and 50 ms go in at 0 and 100.
    const bool added = WebPAnimEncoderAdd(encoder_, &picture, timestamp_, &config);
    // Freed before the result is looked at, so the throw below does not leak it.
    WebPPictureFree(&picture);
    if (!added)
        throw std::runtime_error(std::string("a frame could not be encoded: ") + WebPAnimEncoderGetError(encoder_));
    timestamp_ += milliseconds;
    ++frames_;
}

std::vector<uint8_t> WebpAnimationWriter::Finish() {
    WebPData data;
    WebPDataInit(&data);
    // A null frame ends the stream, and its timestamp fixes how long the last frame shows.
    const bool done = encoder_ && WebPAnimEncoderAdd(encoder_, nullptr, timestamp_, nullptr) &&
                      WebPAnimEncoderAssemble(encoder_, &data);
    // Copied out because the next call frees libwebp's memory; after a failed encode the vector is
    // discarded by the throw.
    std::vector<uint8_t> file(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder_);
    encoder_ = nullptr;
    if (!done) throw std::runtime_error("the animation could not be put together");
    return file;
}

}  // namespace engine
