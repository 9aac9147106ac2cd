// A self-contained bucket fill for one textured quad, apart from the paint controller and its
// bucket brush: the line art, reduced to pure black and white, and a colour layer live in two
// DrawableTextureContainers. A press of the first finger (or the mouse) on the quad fills the
// pressed region of the line art, widens what it filled by expansionAmount in the colour layer and
// shows the colour layer on the quad. Regions are runs of exactly the pressed pixel's colour; there
// is no tolerance. A fill examines at most COLORING_FAILSAFE_LIMIT queue entries, so a runaway
// region stays partly filled, with an error logged, and the next press carries on.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/graphics/Color.h"
#include "tessery/fill_tool/DrawableTextureContainer.h"

namespace engine {
class SpriteRenderer;
class Texture2D;
}  // namespace engine

namespace tessery {

class OptimizedFill : public engine::ComponentBase<OptimizedFill> {
public:
    OptimizedFill() = default;
    // A copy shares the settings, not the containers (they are made when it starts).
    OptimizedFill(const OptimizedFill& other);
    ~OptimizedFill() override;

    // Scene settings. The quad spans -0.5 .. 0.5 of its object's local space on both axes; the
    // component shows the line art on it at start and the colour layer after each fill.
    engine::Ref<engine::Texture2D> textureToFill;
    engine::Ref<engine::SpriteRenderer> quad;
    engine::Color32 fillColor{255, 0, 0, 255};
    float tolerance = 0;  // no fill reads it
    int32_t expansionAmount = 1;

    // Made at start.
    engine::Ref<engine::Texture2D> fillTexture;
    std::unique_ptr<DrawableTextureContainer> imageContainer;
    std::unique_ptr<DrawableTextureContainer> FillContainer;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ConvertTextureFormat();
    // A new RGBA 8-bit copy of `originalTexture`, uploaded; the caller owns it.
    static engine::Ref<engine::Texture2D> UpdateTextureFormat(const engine::Texture2D& originalTexture);
    // The pixel of textureToFill under a screen point on the quad, clamped to the picture.
    engine::Vector2 ScreenPointToTextureCoord(engine::Vector2 screenPoint) const;
    // The fill from pixel (x, y) of `image`; true when it painted anything.
    bool fillImageWithContainer(int x, int y, DrawableTextureContainer& image, engine::Color32 color, bool drawOnBlack);
    // Red, green and blue equal; alpha is not compared.
    static bool compare(engine::Color32 c1, engine::Color32 c2) { return c1.r == c2.r && c1.g == c2.g && c1.b == c2.b; }
    void Undo() {}
    void Redo() {}

private:
    // Shows `texture` on the quad, one local unit wide and high.
    void Show(const engine::Ref<engine::Texture2D>& texture);
    void ReleaseTextures();

    // Where the first finger went down since the last frame's Update.
    std::optional<engine::Vector2> pressedAt_;
    int pressHandler_ = 0;
    // textureToFill as set in the scene; the RGBA copy that replaces it at start is the component's.
    engine::Ref<engine::Texture2D> ownTextureToFill_;
};

}  // namespace tessery
