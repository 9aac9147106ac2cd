/*
 * Draws a round petal pattern into a texture pixel by pixel, wraps it in a sprite and places a
 * main camera in front of it. The camera is made first, but its size is set last, because that
 * depends on the finished sprite's width.
 */
#include "app/TestPictureScene.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture2D.h"

namespace tessery {

namespace {

using namespace engine;

// Each channel is a triangle wave over h in 0..1, clamped to form plateaus. At h = 0 the raw
// values are 2, 0 and -2, which gives red; at h = 1/3 they are 0, 2 and 0, which gives green.
Color Hue(float h) {
    const float r = std::fabs(h * 6.f - 3.f) - 1.f, g = 2.f - std::fabs(h * 6.f - 2.f),
                b = 2.f - std::fabs(h * 6.f - 4.f);
    return {Mathf::Clamp01(r), Mathf::Clamp01(g), Mathf::Clamp01(b), 1.f};
}

// Rings cut into petals with black outlines; every other cell coloured, the rest left white.
Ref<Texture2D> Picture(int size) {
    auto t = Texture2D::Create(size, size, TextureFormat::RGBA32, "TestPicture");
    std::vector<Color32> px(size_t(size) * size_t(size));
    const float c = size / 2.f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            const float r = std::sqrt(dx * dx + dy * dy) / c;
            const float a = (std::atan2(dy, dx) / Mathf::PI + 1.f) / 2.f;  // 0..1 around
            const int ring = static_cast<int>(r * 8.f);
            // Always even (6, 10, 14 and so on), so the alternating colours still alternate where
            // the last cell of a ring meets the first.
            const int petals = 6 + ring * 4;
            const float cell = a * petals;
            // Outlines about two pixels wide: distances to the nearest ring and spoke, in pixels.
            const float toRing = std::fabs(r * 8.f - std::round(r * 8.f)) * c / 8.f;
            // The fraction of a cell to the nearest spoke, times the cell's arc length at this
            // radius, gives pixels.
            const float toSpoke =
                std::fabs(cell - std::round(cell)) * 2.f * Mathf::PI * r * c / float(petals);
            // Ring 0 gets no spokes: its cells narrow to nothing at the centre, where they would
            // merge into a black blot.
            const bool line = toRing < 1.2f || (ring > 0 && toSpoke < 1.2f);
            Color colour = Color::White();
            if (r > 1.f)
                colour = {0.96f, 0.94f, 0.9f, 1.f};
            else if (line)
                colour = Color::Black();
            else if ((ring + static_cast<int>(cell)) % 2 == 0)
                colour = Color::Lerp(Hue(std::fmod(a + ring * 0.11f, 1.f)), Color::White(), 0.25f);
            px[size_t(y) * size_t(size) + size_t(x)] = colour;
        }
    t->SetPixels32(px);
    t->Apply();
    return t;
}

}  // namespace

void TestPictureScene::Build() {
    auto cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto camera = cameraObject->AddComponent<Camera>();
    camera->isMain = true;
    camera->backgroundColor = {0.93f, 0.91f, 0.87f, 1.f};

    auto picture = GameObject::Create("Test Picture");
    auto renderer = picture->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite::Create(Picture(512));
    // Fit the picture's width with a margin.
    const float halfWidth = renderer->sprite->bounds().width / 2.f * 1.1f;
    // The orthographic size is half the view's height, hence the division by the aspect.
    camera->orthographicSize = halfWidth / camera->aspect();
}

}  // namespace tessery
