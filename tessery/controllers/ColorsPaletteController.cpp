/*
 * Fills a row of colour swatches from the current brush and turns a chosen swatch into that
 * brush's preferred colour. PopulatePalette must come first, because GetItems, the swatch width
 * and the stored preference all depend on currentBrush_. The select tasks wait for the end of the
 * frame and then go through SelectItem; the choice arrives in OnItemSelected, whose task rebuilds
 * the sub-colour row before it stores the preference. Main swatches are held in `children`,
 * sub-colour swatches in subColorsChildren.
 */
#include "tessery/controllers/ColorsPaletteController.h"

#include <algorithm>

#include "engine/async/Scheduler.h"
#include "tessery/brushes/BrushBase.h"
#include "tessery/data/ColorsAsset.h"

namespace tessery {

using engine::Ref;
using engine::Task;

void ColorsPaletteController::PopulatePalette(const Ref<BrushBase>& targetBrush, bool initialize) {
    currentBrush_ = targetBrush;
    // Shades are generated before the row is built, and also when the row is kept, so that a later
    // selection can read them from the chosen record's subColors.
    if (const auto& colors = targetBrush->brushAsset->colorsAsset) colors->GenerateSubColorsIfAny();
    if (initialize) InstantiateChildrenItems();
}

std::vector<engine::Ref<ColorDescriptor>> ColorsPaletteController::GetItems() {
    if (!currentBrush_ || !currentBrush_->brushAsset) return {};
    const auto colors = currentBrush_->brushAsset->GetAllColors();
    return {colors.begin(), colors.end()};
}

void ColorsPaletteController::OnSelectableItemInitialized(const Ref<PaletteColorItem>& item) {
    if (!currentBrush_ || !currentBrush_->brushAsset || !currentBrush_->brushAsset->colorsAsset) return;
    const auto& colors = currentBrush_->brushAsset->colorsAsset->colors;
    const auto mainColors = std::count_if(colors.begin(), colors.end(), [](const auto& c) { return !c->isSubColor; });
    // A catalogue without main colours would divide by zero, so the swatch keeps the size it has.
    // Otherwise a panel 600 wide with 6 main colours gives 100 to each swatch, however many
    // sub-colours there are.
    if (mainColors == 0) return;
    auto& rect = static_cast<engine::RectTransform&>(item->transform());
    rect.SetSize({mainPanel->rect().width / static_cast<float>(mainColors), rect.size().y});
}

Task<bool> ColorsPaletteController::SelectPaletteColorAsync(engine::Ref<ColorDescriptor> colorDescriptor) {
    for (const auto& swatch : children)
        if (colorDescriptor && swatch->ItemData == colorDescriptor) {
            co_await SelectPaletteItemAsync(swatch);
            co_return true;
        }
    co_await SelectFirstItemAsync();
    co_return false;
}

Task<void> ColorsPaletteController::SelectFirstItemAsync() {
    if (!children.empty()) co_await SelectPaletteItemAsync(children.front());
}

Task<void> ColorsPaletteController::SelectPaletteItemAsync(Ref<PaletteColorItem> paletteColorItem) {
    co_await engine::EndOfFrame();
    // A rebuild in the meantime took the swatch away.
    if (engine::IsAlive(paletteColorItem)) SelectItem(paletteColorItem);
}

void ColorsPaletteController::OnItemSelected(const Ref<PaletteColorItem>& selectedItem) {
    // The overridden method returns void, so the task is dropped here and callers cannot wait for
    // the sub-colour row to be complete.
    static_cast<void>(OnItemSelectedAsync(selectedItem));
}

Task<void> ColorsPaletteController::OnItemSelectedAsync(Ref<PaletteColorItem> selectedItem) {
    SelectableItemsListController::OnItemSelected(selectedItem);
    const auto record = selectedItem->colorDescriptor;
    // Choosing a sub-colour leaves the row alone, so its sibling shades stay on offer; a main
    // colour replaces the row, or empties it when it has no shades.
    if (record && !record->isSubColor) {
        ClearSubColors();
        if (record->hasSubColors)
            for (const auto& sub : record->subColors) {
                auto copy = engine::Instantiate(subColorItemTemplate->gameObject(), subColorsContentRoot.get())
                                ->GetComponent<PaletteColorItem>();
                co_await copy->InitializeAsync(this, sub);
                OnSelectableItemInitialized(copy);
                subColorsChildren.push_back(copy);
            }
    }
    if (currentBrush_ && currentBrush_->brushAsset) currentBrush_->brushAsset->SetPrefferedColor(record);
}

void ColorsPaletteController::ClearSubColors() {
    for (const auto& swatch : subColorsChildren) swatch->Destroy();
    subColorsChildren.clear();
}

void ColorsPaletteController::Show() { mainPanel->gameObject()->SetActive(true); }

void ColorsPaletteController::Hide() { mainPanel->gameObject()->SetActive(false); }

void ColorsPaletteController::RemapReferences(const engine::CloneMap& map) {
    SelectableItemsListController::RemapReferences(map);
    mainPanel = map.Map(mainPanel);
    subColorItemTemplate = map.Map(subColorItemTemplate);
    subColorsContentRoot = map.Map(subColorsContentRoot);
}

}  // namespace tessery
