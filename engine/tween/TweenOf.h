// A tween of a value of type T through a getter and a setter. T needs T + T, T - T and T * float
// (float, Vector2, Vector3, Color and the like).
#pragma once

#include <optional>

#include "engine/tween/Tween.h"

namespace engine {

template <class T>
class TweenOf : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    TweenOf(Getter getter, Setter setter, T endValue, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), endGiven_(endValue) {}

    // Starts from `value` instead of the current value, and sets it at once.
    TweenOf& From(T value) {
        from_ = value;
        setter_(value);
        return *this;
    }

    T startValue() const { return start_; }
    T endValue() const { return end_; }

protected:
    void Begin() override {
        start_ = from_ ? *from_ : getter_();
        end_ = relative_ ? start_ + endGiven_ : endGiven_;
    }
    void Apply(float eased, int loop) override {
        const T change = end_ - start_;
        const T base = loopType_ == LoopType::Incremental ? start_ + change * static_cast<float>(loop) : start_;
        setter_(base + change * eased);
    }

private:
    Getter getter_;
    Setter setter_;
    T endGiven_;
    std::optional<T> from_;
    T start_{};
    T end_{};
};

}  // namespace engine
