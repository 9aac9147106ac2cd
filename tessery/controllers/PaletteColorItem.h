// One swatch of the colour palette, main colour or sub-colour: a disc in the colour, or the
// colour's icon. A tap reports it even when it is already selected.
#pragma once

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tessery/controllers/base/SelectableItem.h"
#include "tessery/data/ColorDescriptor.h"
#include "tessery/ui/Animated.h"

namespace tessery {

class PaletteColorItem : public engine::ComponentBase<PaletteColorItem, SelectableItem<engine::Ref<ColorDescriptor>>> {
public:
    engine::Ref<ColorDescriptor> colorDescriptor;
    engine::Ref<Animated> animated;
    engine::Ref<engine::Button> button;
    // Its own image: the colour, or the colour's icon.
    engine::Ref<engine::Image> image;
    // Switched on while selected; may be none.
    engine::Ref<engine::GameObject> selectionRing;

    engine::Task<void> InitializeAsync(ISelectableItemsList* parent, engine::Ref<ColorDescriptor> itemData) override;
    void OnSelected() override;
    void OnDeselected() override;
    void Destroy() override;

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace tessery
