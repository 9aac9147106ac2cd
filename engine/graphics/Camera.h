// An orthographic 2-D camera: it shows the x-y plane around its transform's position (its rotation
// about z applies), orthographicSize world units above and below its centre, everything within
// 10000 units of its z. Screen points are pixels with the origin at the bottom-left of the camera's
// target (the screen or targetTexture); SDL's mouse and touch positions start at the top-left.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/RenderTexture.h"

namespace engine {

class Camera : public ComponentBase<Camera> {
public:
    float orthographicSize = 5.f;
    Color backgroundColor = {0.19f, 0.30f, 0.47f, 1.f};
    bool clearsBackground = true;
    // Marks the camera that main() prefers.
    bool isMain = false;
    // Cameras render in increasing depth.
    int depth = 0;
    // Bit n set: objects on layer n are drawn.
    uint32_t cullingMask = ~0u;
    // None: the screen.
    Ref<RenderTexture> targetTexture;

    // The first enabled camera marked isMain, else the first enabled camera, in scene order; none
    // when there is no camera.
    static Ref<Camera> main();
    // Every enabled camera, in depth order (scene order among equals).
    static std::vector<Ref<Camera>> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Screen (x, y in pixels, z = distance in front of the camera) to world, and back.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;

    // Draws the scene's sprites (layers in cullingMask) into targetTexture or the screen now.
    void Render();
};

}  // namespace engine
