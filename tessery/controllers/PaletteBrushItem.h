// One brush of the brush palette: the brush's icon (or, for a brush without one, the glyph the
// layout gives its template). A tap selects it; tapping the selected brush does nothing.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tessery/controllers/base/SelectableItem.h"
#include "tessery/data/BrushDescriptor.h"
#include "tessery/ui/Animated.h"

namespace tessery {

class PaletteBrushItem : public engine::ComponentBase<PaletteBrushItem, SelectableItem<BrushDescriptor>> {
public:
    BrushDescriptor brushDescriptor;
    engine::Ref<Animated> animated;
    engine::Ref<engine::Button> button;
    // Its own image, which shows the brush's icon.
    engine::Ref<engine::Image> image;
    // Shown instead of the image when the brush has no icon; may be none.
    engine::Ref<engine::Text> fallbackGlyph;
    // Switched on while selected; may be none.
    engine::Ref<engine::GameObject> selectionRing;

    engine::Task<void> InitializeAsync(ISelectableItemsList* parent, BrushDescriptor itemData) override;
    void OnSelected() override;
    void OnDeselected() override;

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace tessery
