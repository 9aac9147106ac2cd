// A read-back that does not block: the pixels go into a pixel-pack buffer behind a fence, and are
// taken once the fence has signalled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/graphics/TextureFormat.h"

namespace engine {
class Texture;
}

namespace engine::gl {

class GLAsyncReadback {
public:
    // Queues the read of the whole of `source` (layout as GLRenderer::ReadLayout).
    explicit GLAsyncReadback(Texture& source);
    GLAsyncReadback(const GLAsyncReadback&) = delete;
    GLAsyncReadback& operator=(const GLAsyncReadback&) = delete;
    ~GLAsyncReadback();

    // True once the GPU has written the pixels; never blocks.
    bool IsReady();
    // Copies the pixels into `out`; call once IsReady. Throws std::invalid_argument unless `out`
    // holds exactly the read's bytes.
    void Take(std::span<uint8_t> out);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat layout() const { return layout_; }

private:
    unsigned buffer_ = 0;
    void* fence_ = nullptr;
    size_t size_ = 0;
    int width_ = 0, height_ = 0;
    TextureFormat layout_;
    int generation_;
};

}  // namespace engine::gl
