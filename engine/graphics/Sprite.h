// A rectangle of a texture shown as a quad: `rect` in texture pixels (origin bottom-left), a pivot
// normalised to the rectangle (0.5, 0.5 is its centre; the pivot sits at the object's origin) and a
// scale in pixels per world unit. Destroying a sprite leaves its texture alone.
#pragma once

#include "engine/core/Math.h"
#include "engine/graphics/Texture.h"

namespace engine {

class Sprite : public Object {
public:
    Sprite(Ref<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit = 100.f);
    static Ref<Sprite> Create(Ref<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit = 100.f);
    // The whole texture, pivot at the centre, 100 pixels per unit; none for none.
    static Ref<Sprite> Create(const Ref<Texture>& texture);

    // None when destroyed (or the texture is).
    Ref<Texture> texture() const;
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    // The pivot in pixels from the rectangle's origin.
    Vector2 pivotInPixels() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Local bounds in world units, relative to the pivot.
    Rect bounds() const;

protected:
    void OnDestroyObject() override { texture_.reset(); }

private:
    Ref<Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
};

}  // namespace engine
