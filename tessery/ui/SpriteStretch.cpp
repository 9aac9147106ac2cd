/*
 * Finds the renderer and the main camera afresh on each call and sets the scale outright from the
 * sprite's own bounds.
 */
#include "tessery/ui/SpriteStretch.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"

namespace tessery {

using namespace engine;

void SpriteStretch::Resize() {
    target = gameObject()->GetComponent<SpriteRenderer>();
    auto camera = Camera::main();
    if (!target || !IsAlive(target->sprite) || !camera) return;
    const Vector3 corner = camera->ScreenToWorldPoint({float(Screen::width()), float(Screen::height()), 0});
    const Rect bounds = target->sprite->bounds();
    if (bounds.width <= 0 || bounds.height <= 0) return;
    // With the camera centred, the corner is half the view: corner x 5 and a sprite 4 wide give 10
    // / 4 = 2.5.
    float sx = 2 * corner.x / bounds.width;
    float sy = 2 * corner.y / bounds.height;
    if (KeepAspectRatio) sx = sy = std::max(sx, sy);
    target->transform().SetLocalScale({sx, sy, 1});
}

}  // namespace tessery
