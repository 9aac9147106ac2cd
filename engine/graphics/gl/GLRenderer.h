// The draw calls the engine makes: bind a target, clear it, draw a textured quad through a material
// pass, copy and read back whole textures. Everything GL the scene and Graphics need goes through here.
// The screen's frame can be recorded instead of drawn: its binds, clears and draws are noted with
// every value they would send to GL and summed up in a hash, so a frame that would draw what the
// screen already shows can be dropped, or drawn again over only the part that changed since the
// frame drawn last (told op by op) or changes with time.
#pragma once

#include <array>
#include <optional>

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Math.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/TextureFormat.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace engine::gl {

class GLRenderer {
public:
    struct Vertex {
        float x, y;  // in the space _ObjectToClip maps from
        float u, v;
        Color color;
    };
    struct Quad {
        Vertex bottomLeft, bottomRight, topLeft, topRight;
    };
    struct DrawCall {
        const Material* material = nullptr;
        int pass = 0;
        Texture* mainTexture = nullptr;  // bound as _MainTex instead of the material's when set
        Matrix4x4 objectToClip;
        Quad quad;
        bool alphaBlend = false;
        // Draws only these target pixels (x, y, width, height from the bottom-left) when set.
        std::optional<std::array<int, 4>> scissor;
    };

    using PixelRect = std::array<int, 4>;  // x, y, width, height from the bottom-left

    // What a recorded frame would draw.
    struct FrameSummary {
        // Of every value the frame's calls send to GL (texture contents by their versions), except
        // the time of calls whose programs read _Time.
        uint64_t hash = 0;
        // The screen pixels that calls reading _Time may change (their quads, narrowed to their
        // material's time-varying area); none when no such call draws on the screen.
        std::optional<PixelRect> animatedOnScreen;
        // A call reading _Time draws into a texture: the whole frame changes with time.
        bool animatedOffScreen = false;
        // Where the screen changes from the frame drawn last, when only there; none when the whole
        // of it may (the ops differ, or a change of unknown reach). Time aside.
        std::optional<PixelRect> changedOnScreen;
    };

    // Binds, clears and draws are noted from now on instead of made, until EndRecording.
    static void BeginRecording();
    static FrameSummary EndRecording();
    // Makes the calls recorded last; with `screenScissor` those into the screen touch only that
    // rectangle of it. Then forgets them.
    static void Replay(std::optional<PixelRect> screenScissor);
    static void DiscardRecording();

    // What BindTarget(nullptr) draws into: the screen itself, or a texture that stands in for it.
    static void SetScreenTarget(Texture* standIn);
    // Copies `frame` over the whole screen (width x height pixels).
    static void CopyToScreen(Texture& frame, int width, int height);

    // The smallest rectangle holding both.
    static PixelRect Union(const PixelRect& a, const PixelRect& b);

    // The whole-target quad in clip space, uv 0..1, white.
    static Quad FullTargetQuad();

    // Draw into `target` (none: the screen of the given size); the viewport covers it.
    static void BindTarget(Texture* target, int screenWidth, int screenHeight);
    static void Clear(Color color);
    // Throws ShaderError (compile) or std::out_of_range (no such pass).
    static void Draw(const DrawCall& call);

    static void Copy(Texture& source, Texture& destination);
    // One rectangle of `source` to the same place in `destination`; both must hold it.
    static void CopyRegion(Texture& source, Texture& destination, int x, int y, int width, int height);
    // Which raw layout ReadPixels delivers for a texture whose GPU copy has `gpuLayout`.
    static TextureFormat ReadLayout(TextureFormat gpuLayout);
    // The GL pixel type of a read in `layout`.
    static unsigned ReadType(TextureFormat layout);
    // Throws std::invalid_argument unless `bytes` is what a read of width x height in `layout` fills.
    static void RequireReadSize(int width, int height, TextureFormat layout, size_t bytes);
    // Blocking read of the whole GPU copy of `source` in ReadLayout, rows bottom-up as the CPU
    // pixels keep them, straight into `out`. Throws std::invalid_argument unless `out` holds
    // exactly that many bytes.
    static void ReadPixels(Texture& source, std::span<uint8_t> out);

    // Drops the renderer's own GL objects (the context is about to go).
    static void ReleaseResources();
};

}  // namespace engine::gl
