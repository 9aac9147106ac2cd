/*
 * Draws a colour descriptor as a swatch, either an icon or a plain tinted image, and wires the
 * button so that a tap goes to Select. The selection callbacks run the base's part before they
 * switch the look.
 */
#include "tessery/controllers/PaletteColorItem.h"

#include "tessery/other/UtilitiesTexture.h"
#include "tessery/ui/SelectionLook.h"

namespace tessery {

engine::Task<void> PaletteColorItem::InitializeAsync(ISelectableItemsList* parent,
                                                     engine::Ref<ColorDescriptor> itemData) {
    co_await SelectableItem::InitializeAsync(parent, itemData);
    animated = gameObject()->GetComponent<Animated>();
    button = gameObject()->GetComponent<engine::Button>();
    colorDescriptor = std::move(itemData);
    if (image && colorDescriptor) {
        // The flag alone is not enough: a descriptor marked as having an icon that is no longer
        // alive falls back to its colour.
        if (colorDescriptor->hasAnIcon && engine::IsAlive(colorDescriptor->colorIcon)) {
            image->sprite = UtilitiesTexture::CreateSprite(colorDescriptor->colorIcon);
            // White leaves the icon in its own colours, whatever tint an earlier initialization
            // set.
            image->color = engine::Color::White();
        } else {
            // Without this, an item initialized again could keep its previous icon under the new
            // tint.
            image->sprite = nullptr;
            image->color = engine::Color(colorDescriptor->color);
        }
    }
    if (button) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { Select(true); });
    }
}

void PaletteColorItem::OnSelected() {
    SelectableItem::OnSelected();
    SelectionLook::Show(animated, selectionRing, true);
}

void PaletteColorItem::OnDeselected() {
    SelectableItem::OnDeselected();
    SelectionLook::Show(animated, selectionRing, false);
}

void PaletteColorItem::Destroy() {
    // The base's part runs first, while the game object has not yet been handed over for
    // destruction.
    SelectableItem::Destroy();
    engine::Destroy(gameObject());
}

void PaletteColorItem::RemapReferences(const engine::CloneMap& map) {
    animated = map.Map(animated);
    button = map.Map(button);
    image = map.Map(image);
    selectionRing = map.Map(selectionRing);
}

}  // namespace tessery
