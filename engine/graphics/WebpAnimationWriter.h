// An animated WebP built frame by frame: each frame lossless, so the last one is exactly the
// picture given; only what changed from the frame before is stored.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct WebPAnimEncoder;

namespace engine {

class WebpAnimationWriter {
public:
    WebpAnimationWriter(int width, int height);
    ~WebpAnimationWriter();
    WebpAnimationWriter(const WebpAnimationWriter&) = delete;
    WebpAnimationWriter& operator=(const WebpAnimationWriter&) = delete;

    // Adds a frame of width x height RGBA pixels shown for `milliseconds`; `bottomRowFirst` when the
    // rows lie bottom-up, as a texture's do. Throws when the encoder refuses it.
    void AddFrame(std::span<const uint8_t> pixels, bool bottomRowFirst, int milliseconds);
    // The file: every frame so far, looping. The writer takes no frames after this.
    std::vector<uint8_t> Finish();

    int frameCount() const { return frames_; }
    int durationMilliseconds() const { return timestamp_; }

private:
    int width_, height_;
    WebPAnimEncoder* encoder_ = nullptr;
    std::vector<uint8_t> rows_;  // a frame turned top row first
    int frames_ = 0;
    int timestamp_ = 0;
};

}  // namespace engine
