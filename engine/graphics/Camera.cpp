/*
 * Turns a camera's transform and half-height into matrices, converts points between target pixels
 * and the world, and draws the scene's sprites. Render binds the target, clears it if asked,
 * filters and sorts the sprites, then issues a draw call for each with a shared view-projection
 * matrix. The matrices and both point conversions take their width from aspect(), which reads the
 * target's current size on each call, so nothing is cached when the screen or targetTexture
 * changes.
 */
#include "engine/graphics/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/SceneObjects.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/gl/GLRenderer.h"

namespace engine {

namespace {
// Passed negated as the near plane and as it stands as the far plane, so sprites on both sides of
// the camera's z are in range.
constexpr float kDepthRange = 10000.f;
}

Ref<Camera> Camera::main() {
    const auto cameras = EnabledComponentsInScene<Camera>();
    for (const auto& c : cameras)
        if (c->isMain) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Ref<Camera>> Camera::allCameras() {
    auto cameras = EnabledComponentsInScene<Camera>();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->depth < b->depth; });
    return cameras;
}

// A destroyed targetTexture counts as none, the same test Render uses to choose its target, so the
// size matches what is drawn into.
int Camera::pixelWidth() const { return IsAlive(targetTexture) ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return IsAlive(targetTexture) ? targetTexture->height() : Screen::height(); }
float Camera::aspect() const { return pixelHeight() > 0 ? float(pixelWidth()) / float(pixelHeight()) : 1.f; }

Matrix4x4 Camera::projectionMatrix() const {
    // Half extents in world units: with orthographicSize 5 on a 1920x1080 target, h is 5 and w
    // about 8.89.
    const float h = orthographicSize, w = orthographicSize * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, -kDepthRange, kDepthRange);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The camera's placement inverted. The scale is fixed at one, so scaling the camera's object
    // does not zoom the view.
    return Matrix4x4::TRS(t.Position(), t.Angle(), Vector3::One()).Inverse();
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float h = orthographicSize, w = orthographicSize * aspect();
    // Pixels to -1..1, then to camera units: x = 600 on an 800x600 target gives 0.5, which at
    // orthographicSize 5 is 3.33 units right of the centre.
    const Vector3 local{(screen.x / float(pixelWidth()) * 2.f - 1.f) * w,
                        (screen.y / float(pixelHeight()) * 2.f - 1.f) * h, screen.z};
    return worldToCameraMatrix().Inverse().MultiplyPoint(local);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const float h = orthographicSize, w = orthographicSize * aspect();
    const Vector3 local = worldToCameraMatrix().MultiplyPoint(world);
    return {(local.x / w + 1.f) * 0.5f * float(pixelWidth()), (local.y / h + 1.f) * 0.5f * float(pixelHeight()),
            local.z};
}

void Camera::Render() {
    using gl::GLRenderer;
    GLRenderer::BindTarget(IsAlive(targetTexture) ? targetTexture.get() : nullptr, Screen::width(), Screen::height());
    if (clearsBackground) GLRenderer::Clear(backgroundColor);

    auto renderers = EnabledComponentsInScene<SpriteRenderer>();
    // The loop below uses sprite and texture unchecked and relies on this filter. The mask wraps
    // the layer into 0..31 to keep the shift valid: layer 33 tests bit 1.
    std::erase_if(renderers, [this](const Ref<SpriteRenderer>& r) {
        return !IsAlive(r->sprite) || !r->sprite->texture() || !(cullingMask & (1u << (r->gameObject()->layer & 31)));
    });
    // Sprites are blended in this order, later ones over earlier ones. Equal sortingOrder keeps
    // scene order; z plays no part.
    std::stable_sort(
        renderers.begin(), renderers.end(),
        [](const Ref<SpriteRenderer>& a, const Ref<SpriteRenderer>& b) { return a->sortingOrder < b->sortingOrder; });

    const Matrix4x4 viewProjection = projectionMatrix() * worldToCameraMatrix();
    for (const auto& r : renderers) {
        const Sprite& s = *r->sprite;
        const Ref<Texture> texture = s.texture();
        const Ref<Material> material = r->EffectiveMaterial();
        const Rect b = s.bounds();
        const Rect px = s.rect();
        const float tw = float(texture->width()), th = float(texture->height());
        // The sprite's pixel rectangle as texture coordinates: pixels 64 to 128 of a 256 wide
        // texture become 0.25 to 0.5.
        const float u0 = px.xMin() / tw, u1 = px.xMax() / tw, v0 = px.yMin() / th, v1 = px.yMax() / th;
        GLRenderer::DrawCall call;
        call.material = material.get();
        call.mainTexture = texture.get();
        call.objectToClip = viewProjection * r->transform().LocalToWorldMatrix();
        call.quad = {{b.xMin(), b.yMin(), u0, v0, r->color},
                     {b.xMax(), b.yMin(), u1, v0, r->color},
                     {b.xMin(), b.yMax(), u0, v1, r->color},
                     {b.xMax(), b.yMax(), u1, v1, r->color}};
        call.alphaBlend = true;
        GLRenderer::Draw(call);
    }
}

}  // namespace engine
