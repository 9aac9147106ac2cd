/*
 * Keeps the brush icons and the brush factory in step. Show selects the factory's current brush
 * again or falls back to the default item, and a selection comes back through OnItemSelected,
 * which hands the brush's name to the factory. The factory and its catalogue must be set before
 * Populate, as GetItems reads them unchecked.
 */
#include "tessery/controllers/BrushesPaletteController.h"

#include "tessery/brushes/BrushFactory.h"

namespace tessery {

void BrushesPaletteController::Populate() { InstantiateChildrenItems(); }

void BrushesPaletteController::Show() {
    mainPanel->gameObject()->SetActive(true);
    // Deselecting first matters for the fallback too, which gives up as soon as it finds an item
    // still selected.
    if (CurrentSelectedItem) CurrentSelectedItem->DeSelect();
    if (const auto& brush = brushFactory->SelectedBrush(); engine::IsAlive(brush))
        SelectItem(*brush);
    else
        SelectFirstDefaultItemIfNoneIsSelected();
}

void BrushesPaletteController::Hide() { mainPanel->gameObject()->SetActive(false); }

void BrushesPaletteController::SelectItem(const BrushBase& brush) {
    // Names are compared, not objects, and the first match wins; a brush that is not in the
    // palette selects nothing.
    for (const auto& item : children)
        if (item->ItemData.brushTemplate && item->ItemData.brushTemplate->name == brush.name) {
            item->Select(false);
            return;
        }
}

void BrushesPaletteController::SelectFirstDefaultItemIfNoneIsSelected() {
    for (const auto& item : children)
        if (item->IsSelected) return;
    for (const auto& item : children)
        if (item->ItemData.isDefault) {
            item->Select(false);
            return;
        }
}

std::vector<BrushDescriptor> BrushesPaletteController::GetItems() {
    return brushFactory->availableBrushes->brushesDescriptors;
}

void BrushesPaletteController::OnItemSelected(const engine::Ref<PaletteBrushItem>& selectedItem) {
    SelectableItemsListController::OnItemSelected(selectedItem);
    brushFactory->SelectBrush(selectedItem->ItemData.brushTemplate->name);
}

void BrushesPaletteController::RemapReferences(const engine::CloneMap& map) {
    SelectableItemsListController::RemapReferences(map);
    mainPanel = map.Map(mainPanel);
}

}  // namespace tessery
