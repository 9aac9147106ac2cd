// One running animation of a value. Tweens are made by Tweens::To (or the TweenShortcuts) and
// stepped once per frame by the frame loop; the settings below chain:
//   Tweens::To<float>(get, set, 5.f, 0.5f).From(1.f).SetEase(Ease::OutBack).SetDelay(0.2f);
// A tween ends when it completes, when it is killed, or when the object it is linked to is
// destroyed; only completion runs OnComplete.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,      // every loop runs from the start value to the end value
    Yoyo,         // odd loops run back from the end to the start
    Incremental,  // every loop continues from where the previous one ended
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    static constexpr int kForever = -1;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease);
    // Seconds before the tween starts moving; the time before the first loop only.
    Tween& SetDelay(float seconds);
    // `loops` runs in all (1 = once), or kForever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value given is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // The key Tweens::Kill finds it by, typically the animated object.
    Tween& SetTarget(const void* key);
    // The tween stops, without completing, once `owner` is destroyed or gone.
    Tween& SetLink(const WeakRef<Object>& owner);
    // Once, when the delay has passed and the tween takes its start value.
    Tween& OnStart(Callback fn);
    // After every step that changed the value, including the last.
    Tween& OnUpdate(Callback fn);
    // After the last step of a tween that ran to its end; never for a killed one.
    Tween& OnComplete(Callback fn);

    // Running or waiting for its delay: neither completed, killed, nor unlinked.
    bool IsActive() const { return active_; }
    bool IsComplete() const { return complete_; }
    float duration() const { return duration_; }
    const void* target() const { return target_; }
    // Stops the tween where it is, without completing it.
    void Kill() { active_ = false; }

protected:
    explicit Tween(float duration) : duration_(duration) {}
    // Takes the start and end values: once, when the delay has passed.
    virtual void Begin() = 0;
    // Sets the value at eased fraction `eased` of loop number `loop` (from 0).
    virtual void Apply(float eased, int loop) = 0;

    bool relative_ = false;
    LoopType loopType_ = LoopType::Restart;

private:
    friend class Tweens;
    // Advances by `dt` seconds; the tween is no longer active once it has ended.
    void Step(float dt);
    bool IsLinkGone() const;
    void ApplyAt(float fraction, int loop);

    float duration_;
    float delay_ = 0;
    Ease ease_ = kDefaultEase;
    int loops_ = 1;
    const void* target_ = nullptr;
    WeakRef<Object> link_;
    bool linked_ = false;
    Callback onStart_, onUpdate_, onComplete_;

    double elapsed_ = 0;  // double: sixty frames of 1/60 s add up to one second
    bool started_ = false;
    bool active_ = true;
    bool complete_ = false;
};

}  // namespace engine
