/*
 * Fills the area of a picture that the user presses. The press handler only stores the position;
 * Update turns it into a pixel and runs the fill. Two containers of equal size work together:
 * imageContainer, pure black and white at first, decides how far a fill may spread, and
 * FillContainer is the colour layer shown afterwards. A fill paints both, but widens only the
 * layer. Start has to build both before a press can be handled, and ReleaseTextures takes
 * everything down again.
 */
#include "tessery/fill_tool/OptimizedFill.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/TouchInput.h"
#include "tessery/fill_tool/imgPixel.h"
#include "tessery/other/UtilitiesGeneral.h"
#include "tessery/other/UtilitiesTexture.h"

namespace tessery {

using engine::Color32;

// The containers and the press handler are not copied, so a copy sets up its own in OnEnable and
// Start.
OptimizedFill::OptimizedFill(const OptimizedFill& other)
    : engine::ComponentBase<OptimizedFill>(other),
      textureToFill(other.textureToFill),
      quad(other.quad),
      fillColor(other.fillColor),
      tolerance(other.tolerance),
      expansionAmount(other.expansionAmount) {}

OptimizedFill::~OptimizedFill() = default;

void OptimizedFill::OnEnable() {
    auto& start = engine::TouchInput::Main().Primary().start;
    start.Enable();
    // Only the latest press is kept: a second one before the next Update replaces the first.
    pressHandler_ = start.AddPerformedHandler(
        [this](const engine::InputAction::CallbackContext& c) { pressedAt_ = c.ReadValue(); });
}

void OptimizedFill::OnDisable() {
    engine::TouchInput::Main().Primary().start.RemovePerformedHandler(pressHandler_);
    // Drops a press not yet handled, so that it does not cause a fill once the component is
    // enabled again.
    pressedAt_.reset();
}

void OptimizedFill::Start() {
    // The order matters: ConvertTextureFormat creates the fillTexture that FillContainer copies.
    // Until the first fill the quad shows the black and white picture.
    imageContainer = std::make_unique<DrawableTextureContainer>(*textureToFill, true);
    ConvertTextureFormat();
    FillContainer = std::make_unique<DrawableTextureContainer>(*fillTexture, false);
    Show(imageContainer->getTexture());
}

void OptimizedFill::ConvertTextureFormat() {
    // Kept in a field of its own so that ReleaseTextures destroys this copy and not the texture
    // the component was given.
    ownTextureToFill_ = UpdateTextureFormat(*textureToFill);
    textureToFill = ownTextureToFill_;
    fillTexture = UtilitiesTexture::CreateTexture2D(textureToFill->width(), textureToFill->height(), "fillTexture",
                                                    engine::TextureFormat::RGBA32);
    fillTexture->SetPixels32(std::vector<Color32>(static_cast<size_t>(fillTexture->width()) * fillTexture->height(),
                                                  DrawableTextureContainer::WHITE));
    fillTexture->Apply();
}

engine::Ref<engine::Texture2D> OptimizedFill::UpdateTextureFormat(const engine::Texture2D& originalTexture) {
    auto copy = UtilitiesTexture::CreateTexture2D(originalTexture.width(), originalTexture.height(),
                                                  originalTexture.name, engine::TextureFormat::RGBA32);
    copy->SetPixels32(originalTexture.GetPixels32());
    copy->Apply();
    return copy;
}

void OptimizedFill::Update() {
    if (!pressedAt_ || !imageContainer) return;
    const engine::Vector2 pressed = *pressedAt_;
    // Cleared before the fill, so one press causes at most one fill, whatever its outcome.
    pressedAt_.reset();
    const engine::Vector2 pixel = ScreenPointToTextureCoord(pressed);
    const int x = static_cast<int>(std::floor(pixel.x)), y = static_cast<int>(std::floor(pixel.y));
    if (!imageContainer->IsInImageBounds(x, y)) return;
    if (fillImageWithContainer(x, y, *imageContainer, fillColor, false))
        Show(fillTexture = FillContainer->getTexture());
}

engine::Vector2 OptimizedFill::ScreenPointToTextureCoord(engine::Vector2 screenPoint) const {
    auto camera = engine::Camera::main();
    const float depth = camera->transform().Position().z;
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Vector3(screenPoint.x, screenPoint.y, depth));
    const engine::Vector3 local = transform().InverseTransformPoint(world);
    const float w = float(textureToFill->width()), h = float(textureToFill->height());
    // Show makes the sprite one unit wide around its centre, so local x runs from -0.5 to 0.5: in
    // a picture 512 wide, 0.25 gives column 384. A point beside the quad is clamped to the edge
    // column.
    const float column = std::clamp((local.x + 0.5f) * w, 0.f, w - 1);
    const float row = std::clamp((local.y + 0.5f) * h, 0.f, h - 1);
    // The pixel under the point, as the quad shows the texture; rounded half to even.
    return {std::nearbyint(column), std::nearbyint(row)};
}

bool OptimizedFill::fillImageWithContainer(int x, int y, DrawableTextureContainer& image, Color32 color,
                                           bool drawOnBlack) {
    if (!image.IsInImageBounds(x, y)) return false;
    const Color32 target = image.getPixelColor(x, y);
    // The search relies on a painted pixel no longer matching the target; with equal colours it
    // would keep finding the same pixels again.
    if (compare(target, color)) return false;
    if (!drawOnBlack && compare(target, DrawableTextureContainer::BLACK)) return false;

    const int W = image.getWidth(), H = image.getHeight();
    auto isTarget = [&](int px, int py) { return compare(image.getPixelColor(px, py), target); };
    std::deque<imgPixel> work{{x, y}};
    std::vector<imgPixel> filled;
    auto paint = [&](int px, int py) {
        // Painting the image marks the pixel as done, painting the layer makes it visible. The
        // same coordinates are used for both, so `image` must have the layer's size.
        image.setPixelColor(px, py, color);
        FillContainer->setPixelColor(px, py, color);
        filled.push_back({px, py});
    };
    // A neighbour row's pixel next to a run: its first pixel of the target colour after one that
    // is not (or after the run's start) is queued; the flag says whether the next one would be.
    auto visitNeighbour = [&](int px, int ny, bool& flag) {
        // If the flag starts true and the neighbour row reads match, match, other, match, the
        // first and the last pixel are queued: one entry for each unbroken stretch.
        if (ny < 0 || ny >= H) return;
        if (!isTarget(px, ny)) {
            flag = true;
        } else if (flag) {
            work.push_back({px, ny});
            flag = false;
        }
    };

    for (int32_t examined = 0; examined <= DrawableTextureContainer::COLORING_FAILSAFE_LIMIT && !work.empty();
         ++examined) {
        const imgPixel p = work.front();
        work.pop_front();
        // A pixel can be queued from several runs; whichever reaches it first paints it, and later
        // entries end here.
        if (!isTarget(p.x, p.y)) continue;
        paint(p.x, p.y);
        bool below = true, above = true;
        // Queues the pixels directly next to p and clears their flags, so the walks below treat
        // them as the start of a stretch that is already queued.
        if (p.y + 1 < H && isTarget(p.x, p.y + 1)) {
            work.push_back({p.x, p.y + 1});
            below = false;
        }
        if (p.y - 1 >= 0 && isTarget(p.x, p.y - 1)) {
            work.push_back({p.x, p.y - 1});
            above = false;
        }
        for (int step : {-1, 1}) {
            // Both directions start from p's own flags, since what the walk to the left met says
            // nothing about the right.
            bool walkBelow = below, walkAbove = above;
            for (int px = p.x + step; px >= 0 && px < W && isTarget(px, p.y); px += step) {
                paint(px, p.y);
                visitNeighbour(px, p.y + 1, walkBelow);
                visitNeighbour(px, p.y - 1, walkAbove);
            }
        }
    }
    if (!work.empty())
        UtilitiesGeneral::PrintError("the fill stopped after " +
                                     std::to_string(DrawableTextureContainer::COLORING_FAILSAFE_LIMIT) +
                                     " queue entries; press again to carry on");

    // Widening: the colour layer reaches expansionAmount pixels past what was filled.
    const int e = expansionAmount;
    // Runs after the search and touches the layer only, so the lines in `image` still stop later
    // fills. An amount of 1 colours the 3 by 3 square around each filled pixel, cut off at the
    // picture's edges; 0 adds nothing.
    for (const imgPixel& p : filled)
        for (int py = std::max(p.y - e, 0); py <= std::min(p.y + e, H - 1); ++py)
            for (int px = std::max(p.x - e, 0); px <= std::min(p.x + e, W - 1); ++px)
                if (!compare(FillContainer->getPixelColor(px, py), color)) FillContainer->setPixelColor(px, py, color);
    image.MarkFullAsDirty();
    FillContainer->MarkFullAsDirty();
    return true;
}

void OptimizedFill::Show(const engine::Ref<engine::Texture2D>& texture) {
    if (!engine::IsAlive(quad) || !engine::IsAlive(texture)) return;
    engine::Destroy(quad->sprite);
    // Using the width as pixels per unit makes the sprite exactly one unit wide, which
    // ScreenPointToTextureCoord counts on.
    quad->sprite =
        engine::Sprite::Create(texture, engine::Rect(0, 0, float(texture->width()), float(texture->height())),
                               {0.5f, 0.5f}, float(texture->width()));
}

void OptimizedFill::OnDestroy() { ReleaseTextures(); }

void OptimizedFill::ReleaseTextures() {
    // The sprite goes first, since it draws one of the textures released after it.
    if (engine::IsAlive(quad)) engine::Destroy(quad->sprite);
    imageContainer.reset();
    FillContainer.reset();
    engine::Destroy(fillTexture);
    engine::Destroy(ownTextureToFill_);
}

}  // namespace tessery
