// Drawing without a scene: a material pass over a whole render target, GPU copies, and read-backs
// of GPU pictures into a Texture2D's CPU pixels. All need a GL context; call on the main thread.
#pragma once

#include "engine/async/Task.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"

namespace engine {

// A rectangle of a target's pixels, x and y from its bottom-left corner.
struct PixelRegion {
    int x = 0, y = 0, width = 0, height = 0;
};

class Graphics {
public:
    // Draws `pass` of `material` over the whole of `destination` (none: the screen) without
    // blending. A `source` is bound as "_MainTex" for the draw (the material keeps its own).
    // Afterwards `destination` is the active render texture.
    static void Blit(const Ref<Texture>& source, const Ref<RenderTexture>& destination, const Material& material,
                     int pass = 0);
    // The same over the pixels of `region` only; the rest of `destination` is left as it was.
    // Throws std::out_of_range for a region outside `destination`.
    static void Blit(const Ref<Texture>& source, const Ref<RenderTexture>& destination, const Material& material,
                     int pass, const PixelRegion& region);
    // Plain copy of `source` through the built-in "Blit" shader.
    static void Blit(const Ref<Texture>& source, const Ref<RenderTexture>& destination);

    // GPU to GPU, whole picture; both the same size. CPU pixels are not touched.
    // Throws std::invalid_argument for different sizes or a destroyed texture.
    static void CopyTexture(const Ref<Texture>& source, const Ref<Texture>& destination);
    // The pixels of `region` only, to the same place; also std::out_of_range outside the pictures.
    static void CopyTexture(const Ref<Texture>& source, const Ref<Texture>& destination, const PixelRegion& region);

    // Blocks until the GPU picture of `source` (level 0) is read, then writes it into `target`'s CPU
    // pixels (no upload): raw bytes when `target`'s format is the source's GPU layout, otherwise
    // converted colour by colour. The target must have the source's size (std::invalid_argument).
    static void ReadPixels(Texture& source, Texture2D& target);
    // The same without blocking: the request completes on the main thread in a later frame, after
    // which `target` holds the pixels. The task fails (rather than throwing) for bad arguments, and
    // when the target is destroyed meanwhile.
    static Task<void> ReadPixelsAsync(const Ref<Texture>& source, const Ref<Texture2D>& target);
};

}  // namespace engine
