/*
 * Lends render textures from a shared pool and creates their GPU storage on demand. The pool holds
 * lent and idle temporaries alike, told apart by a flag: lending takes an idle one of equal size
 * and format or adds a new one, and giving back moves it to the end, so idle ones stand in order
 * of release. They are destroyed by count at a release and by age in a frame hook.
 */
#include "engine/graphics/RenderTexture.h"

#include <algorithm>
#include <stdexcept>

#include "engine/async/FrameHooks.h"
#include "engine/core/GlobalState.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/gl/GLTexture.h"

namespace engine {

namespace {
// Lent-out temporaries do not count; beyond this many idle ones the oldest are destroyed.
constexpr size_t kMaxIdleTemporaries = 8;
// Idle this many frames, a temporary goes: one picture saved or shared should not keep a target
// of its size for the rest of the run.
constexpr int kIdleFramesKept = 60;
}  // namespace

RenderTexture::RenderTexture(int width, int height, RenderTextureFormat format) : format_(format) {
    if (width < 1 || height < 1 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide)
        throw std::invalid_argument("render texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is out of range");
    width_ = width;
    height_ = height;
}

RenderTexture::~RenderTexture() = default;

Ref<RenderTexture> RenderTexture::Create(int width, int height, RenderTextureFormat format, std::string name) {
    auto rt = std::make_shared<RenderTexture>(width, height, format);
    rt->name = std::move(name);
    return rt;
}

// Storage is made on the first call, not in the constructor. A destroyed texture throws, since its
// size has been set to zero.
gl::GLTexture& RenderTexture::GpuTexture() {
    if (IsDestroyed()) throw std::logic_error("render texture " + name + " is destroyed");
    if (!gpu_) gpu_ = std::make_unique<gl::GLTexture>();
    if (!gpu_->HasStorage()) gpu_->AllocateTarget(width_, height_, format_);
    return *gpu_;
}

void RenderTexture::OnDestroyObject() {
    gpu_.reset();
    width_ = height_ = 0;
    // The active reference is weak, but other holders can keep a destroyed object in memory, so it
    // must be cleared here.
    if (active_.lock().get() == this) active_.reset();
}

Ref<RenderTexture> RenderTexture::GetTemporary(int width, int height, RenderTextureFormat format) {
    // A temporary can be destroyed while the pool still refers to it; dropping such entries first
    // keeps a dead one from being lent.
    std::erase_if(pool_, [](const Ref<RenderTexture>& rt) { return !IsAlive(rt); });
    for (auto& rt : pool_)
        if (!rt->lent_ && rt->width_ == width && rt->height_ == height && rt->format_ == format) {
            rt->lent_ = true;
            return rt;
        }
    auto rt = std::make_shared<RenderTexture>(width, height, format);
    rt->name = "TempBuffer";
    rt->temporary_ = rt->lent_ = true;
    pool_.push_back(rt);
    return rt;
}

void RenderTexture::ReleaseTemporary(const Ref<RenderTexture>& texture) {
    if (!texture) return;
    if (!texture->temporary_ || !texture->lent_) {
        Log::Warning("ReleaseTemporary: " + ToString(texture) + " is not a lent temporary render texture");
        return;
    }
    // The static initialiser runs once, so only the first valid release registers the hook.
    static const int hook = FrameHooks::Add(FrameStage::Poll, [] { DestroyIdleTemporaries(kIdleFramesKept); });
    (void)hook;
    texture->lent_ = false;
    texture->releasedFrame_ = Time::frameCount();
    // Most recently released last: the oldest idle ones go first.
    std::erase(pool_, texture);
    pool_.push_back(texture);
    size_t idle = 0;
    for (auto& rt : pool_) idle += !rt->lent_;
    // With nine idle, the idle one nearest the front is destroyed and the loop stops at eight;
    // lent ones are stepped over.
    for (auto it = pool_.begin(); idle > kMaxIdleTemporaries && it != pool_.end();) {
        if (!(*it)->lent_) {
            Destroy(*it);
            it = pool_.erase(it);
            --idle;
        } else {
            ++it;
        }
    }
}

void RenderTexture::DestroyIdleTemporaries(int keptFrames) {
    std::erase_if(pool_, [keptFrames](const Ref<RenderTexture>& rt) {
        // With keptFrames 60, a texture released in frame 100 stays through frame 160 and goes in
        // 161. Zero needs its own test: one released this frame has age 0, and 0 <= 0 would keep
        // it.
        const bool keep =
            IsAlive(rt) && (rt->lent_ || (keptFrames > 0 && Time::frameCount() - rt->releasedFrame_ <= keptFrames));
        if (!keep) Destroy(rt);
        return !keep;
    });
}

void RenderTexture::ReleaseUnusedTemporaries() { DestroyIdleTemporaries(0); }

Ref<RenderTexture> RenderTexture::active() { return Lock(active_); }

void RenderTexture::SetActive(const Ref<RenderTexture>& texture) { active_ = texture; }

namespace {
// A clean start: no idle temporaries.
[[maybe_unused]] const bool kResetRegistered =
    GlobalState::Register(ResetStage::State, [] { RenderTexture::ReleaseUnusedTemporaries(); });
}  // namespace

}  // namespace engine
