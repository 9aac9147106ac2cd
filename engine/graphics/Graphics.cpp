/*
 * Runs material passes over render targets, copies textures on the GPU and brings GPU pictures
 * back into CPU pixels. Both read-back routes end in Store, which converts when the formats
 * differ. The blocking one calls it at once; the asynchronous one queues a request that
 * PollReadbacks completes from a frame hook in a later frame. The queue is a plain static vector
 * without a lock, so requests and polling must stay on the main thread.
 */
#include "engine/graphics/Graphics.h"

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/FrameHooks.h"
#include "engine/core/Time.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/gl/GLAsyncReadback.h"
#include "engine/graphics/gl/GLDevice.h"
#include "engine/graphics/gl/GLRenderer.h"
#include "engine/graphics/gl/GLTexture.h"

namespace engine {

namespace {

using gl::GLRenderer;

void RequireAlive(const Texture* t, const char* role) {
    if (!IsAlive(t)) throw std::invalid_argument(std::string(role) + " texture is missing or destroyed");
}

void RequireSameSize(int sw, int sh, const Texture& target) {
    if (sw != target.width() || sh != target.height())
        throw std::invalid_argument("texture sizes differ: " + std::to_string(sw) + "x" + std::to_string(sh) + " vs " +
                                    std::to_string(target.width()) + "x" + std::to_string(target.height()));
}

// Fills the target's CPU pixels with a read-back in `layout`, which `read` writes into the span it
// is given: the pixels themselves when the layouts match, otherwise a buffer converted colour by
// colour.
template <class Read>
void Store(Texture2D& target, TextureFormat layout, Read&& read) {
    // With equal layouts the read goes straight into the target's pixels, with no temporary buffer
    // and no conversion.
    if (target.format() == layout) {
        read(target.GetRawTextureData());
        return;
    }
    const size_t from = PixelFormat::BytesPerPixel(layout), to = PixelFormat::BytesPerPixel(target.format());
    auto raw = target.GetRawTextureData();
    // The pixel count comes from the target's own storage, so the temporary buffer holds as many
    // pixels in the source layout. `read` must fill exactly that size, which is why callers
    // compare the sizes first.
    const size_t count = raw.size() / to;
    std::vector<uint8_t> data(count * from);
    read(std::span<uint8_t>(data));
    // When either side is float the colours travel as Color, since Color32 would clamp them to
    // 0..1 and round them to 256 levels. Otherwise bytes are passed on as bytes.
    const bool floats = layout == TextureFormat::RGBAFloat || target.format() == TextureFormat::RGBAFloat;
    for (size_t i = 0; i < count; ++i) {
        if (floats)
            PixelFormat::WriteColor(target.format(), raw.data() + i * to,
                                    PixelFormat::ReadColor(layout, data.data() + i * from));
        else
            PixelFormat::WriteColor32(target.format(), raw.data() + i * to,
                                      PixelFormat::ReadColor32(layout, data.data() + i * from));
    }
}

// A read-back under way: the GPU side, where its pixels go, the frame it was asked for in, and the
// source of the task the caller awaits.
struct PendingReadback {
    std::unique_ptr<gl::GLAsyncReadback> gpu;
    Ref<Texture2D> target;
    int requestFrame;
    TaskCompletionSource<void> done;
};

std::vector<PendingReadback>& pending() {
    static std::vector<PendingReadback> p;
    return p;
}

// Runs at the Poll stage in two passes: the first moves ready requests out of the queue, the
// second stores their pixels and completes their tasks. A failure in one request ends in that
// request's task and leaves the others to go on.
void PollReadbacks() {
    auto& queue = pending();
    std::vector<PendingReadback> finished;
    for (auto it = queue.begin(); it != queue.end();) {
        bool ready = false;
        try {
            // A request made in frame 10 is first asked in frame 11, so its task does not complete
            // within the frame that made it, even if the GPU is done.
            ready = it->requestFrame < Time::frameCount() && it->gpu->IsReady();
        } catch (...) {
            it->done.SetException(std::current_exception());
            it = queue.erase(it);
            continue;
        }
        if (ready) {
            finished.push_back(std::move(*it));
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
    // Completing resumes awaiters, which may queue new read-backs: the queue is settled first.
    for (auto& r : finished) {
        try {
            // Checked again although ReadPixelsAsync did so: frames have passed, and the target
            // may have been destroyed or changed size since.
            RequireAlive(r.target.get(), "read-back target");
            RequireSameSize(r.gpu->width(), r.gpu->height(), *r.target);
            Store(*r.target, r.gpu->layout(), [&](std::span<uint8_t> out) { r.gpu->Take(out); });
            // The GPU side is released before the task completes, so awaiters resumed by SetResult
            // run after it is gone.
            r.gpu.reset();
            r.done.SetResult();
        } catch (...) {
            r.done.SetException(std::current_exception());
        }
    }
}

}  // namespace

namespace {
// Shared by the Blit overloads. A null region means the whole target; otherwise the quad still
// covers the whole target and the scissor limits which pixels are written, so texture coordinates
// are the same in both cases.
void BlitOver(const Ref<Texture>& source, const Ref<RenderTexture>& destination, const Material& material, int pass,
              const PixelRegion* region) {
    GLRenderer::BindTarget(IsAlive(destination) ? destination.get() : nullptr, Screen::width(), Screen::height());
    GLRenderer::DrawCall call;
    call.material = &material;
    call.pass = pass;
    call.mainTexture = IsAlive(source) ? source.get() : nullptr;
    call.quad = GLRenderer::FullTargetQuad();
    if (region) call.scissor = std::array<int, 4>{region->x, region->y, region->width, region->height};
    GLRenderer::Draw(call);
    RenderTexture::SetActive(IsAlive(destination) ? destination : nullptr);
}

// Edges may touch and empty regions pass: x 96 with width 32 fits a texture 128 wide, width 33
// does not.
void RequireInside(const PixelRegion& r, const Texture& t) {
    if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + r.width > t.width() || r.y + r.height > t.height())
        throw std::out_of_range("the region lies outside the picture");
}
}  // namespace

void Graphics::Blit(const Ref<Texture>& source, const Ref<RenderTexture>& destination, const Material& material,
                    int pass) {
    BlitOver(source, destination, material, pass, nullptr);
}

void Graphics::Blit(const Ref<Texture>& source, const Ref<RenderTexture>& destination, const Material& material,
                    int pass, const PixelRegion& region) {
    // Unlike the other overloads, this one does not fall back to the screen: the region is
    // measured against a destination, which must be alive before RequireInside reads its size.
    RequireAlive(destination.get(), "destination");
    RequireInside(region, *destination);
    BlitOver(source, destination, material, pass, &region);
}

void Graphics::Blit(const Ref<Texture>& source, const Ref<RenderTexture>& destination) {
    // Kept between calls and made again once the material or its shader has been destroyed.
    static Ref<Material> copy;
    if (!IsAlive(copy) || !IsAlive(copy->shader())) copy = Material::Create("Blit");
    Blit(source, destination, *copy, 0);
}

void Graphics::CopyTexture(const Ref<Texture>& source, const Ref<Texture>& destination) {
    RequireAlive(source.get(), "source");
    RequireAlive(destination.get(), "destination");
    RequireSameSize(source->width(), source->height(), *destination);
    GLRenderer::Copy(*source, *destination);
}

void Graphics::CopyTexture(const Ref<Texture>& source, const Ref<Texture>& destination, const PixelRegion& region) {
    RequireAlive(source.get(), "source");
    RequireAlive(destination.get(), "destination");
    RequireInside(region, *source);
    RequireInside(region, *destination);
    GLRenderer::CopyRegion(*source, *destination, region.x, region.y, region.width, region.height);
}

void Graphics::ReadPixels(Texture& source, Texture2D& target) {
    RequireAlive(&source, "source");
    RequireAlive(&target, "target");
    RequireSameSize(source.width(), source.height(), target);
    // The source's GPU layout decides the layout that is read, and Store converts from it to the
    // target's format if they differ.
    Store(target, GLRenderer::ReadLayout(source.gpuLayout()),
          [&](std::span<uint8_t> out) { GLRenderer::ReadPixels(source, out); });
}

Task<void> Graphics::ReadPixelsAsync(const Ref<Texture>& source, const Ref<Texture2D>& target) {
    // A static initialiser, so the poll hook is registered once, on the first request, however
    // many follow.
    static const int hook = FrameHooks::Add(FrameStage::Poll, PollReadbacks);
    (void)hook;
    PendingReadback r{nullptr, target, Time::frameCount(), {}};
    // Taken before the checks and before r is moved into the queue, so the failing and the queued
    // path hand back the same task.
    Task<void> task = r.done.GetTask();
    try {
        RequireAlive(source.get(), "source");
        RequireAlive(target.get(), "target");
        RequireSameSize(source->width(), source->height(), *target);
        r.gpu = std::make_unique<gl::GLAsyncReadback>(*source);
    } catch (...) {
        // Bad arguments and a failed GPU request reach the caller through the task, and the
        // request is not queued.
        r.done.SetException(std::current_exception());
        return task;
    }
    pending().push_back(std::move(r));
    return task;
}

}  // namespace engine
