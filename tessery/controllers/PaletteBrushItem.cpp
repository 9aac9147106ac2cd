/*
 * Fills a palette entry from a brush descriptor and wires its button, so that a tap goes to
 * Select, while the selection callbacks run the base's part and then switch the look.
 */
#include "tessery/controllers/PaletteBrushItem.h"

#include "tessery/ui/SelectionLook.h"

namespace tessery {

engine::Task<void> PaletteBrushItem::InitializeAsync(ISelectableItemsList* parent, BrushDescriptor itemData) {
    // The base is given itemData before the move below empties it.
    co_await SelectableItem::InitializeAsync(parent, itemData);
    animated = gameObject()->GetComponent<Animated>();
    button = gameObject()->GetComponent<engine::Button>();
    brushDescriptor = std::move(itemData);
    // With both parts present, exactly one shows: the image for a live icon, otherwise the glyph.
    const bool hasIcon = engine::IsAlive(brushDescriptor.brushIcon);
    if (image) {
        image->sprite = brushDescriptor.brushIcon;
        image->SetEnabled(hasIcon);
    }
    if (fallbackGlyph) fallbackGlyph->SetEnabled(!hasIcon);
    if (button) {
        // Initializing an item again must not stack listeners, or one tap would call Select twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { Select(false); });
    }
}

void PaletteBrushItem::OnSelected() {
    SelectableItem::OnSelected();
    SelectionLook::Show(animated, selectionRing, true);
}

void PaletteBrushItem::OnDeselected() {
    SelectableItem::OnDeselected();
    SelectionLook::Show(animated, selectionRing, false);
}

void PaletteBrushItem::RemapReferences(const engine::CloneMap& map) {
    animated = map.Map(animated);
    button = map.Map(button);
    image = map.Map(image);
    fallbackGlyph = map.Map(fallbackGlyph);
    selectionRing = map.Map(selectionRing);
}

}  // namespace tessery
