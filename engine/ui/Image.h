// A picture or a flat colour over the element's rectangle, tinted by its colour. The default look
// can round its corners and soften its edge (a card, a pill, a shadow); a material replaces it.
// A filled image shows fillAmount of a clockwise turn from the top.
#pragma once

#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public ComponentBase<Image, Graphic> {
public:
    enum class Type { Simple, Filled };

    // None: a flat colour.
    Ref<Sprite> sprite;
    Type type = Type::Simple;
    // Filled type: 0 shows nothing, 1 the whole picture.
    float fillAmount = 1;
    // None: the default interface look.
    Ref<Material> material;
    // In interface units; clamped to half the shorter side.
    float cornerRadius = 0;
    // Width of the faded edge in interface units.
    float softness = 0;
    // Fit the sprite inside the rectangle at its own aspect ratio.
    bool preserveAspect = false;

    void AddDrawCommands(std::vector<UIDrawCommand>& out) const override;
};

}  // namespace engine
