// The colour palette: one row of equally wide swatches for the colours of the current brush's
// catalogue and, under it, the generated sub-colours of the last main colour chosen (each swatch
// as wide as a main one). Choosing a swatch reports it and makes it the current brush's preferred
// colour, which new strokes take.
#pragma once

#include <memory>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "tessery/controllers/PaletteColorItem.h"
#include "tessery/controllers/base/SelectableItemsListController.h"

namespace tessery {

class BrushBase;

class ColorsPaletteController
    : public engine::ComponentBase<ColorsPaletteController,
                                   SelectableItemsListController<engine::Ref<ColorDescriptor>, PaletteColorItem>> {
public:
    // The palette; its width is shared out among the main swatches.
    engine::Ref<engine::RectTransform> mainPanel;
    engine::Ref<PaletteColorItem> subColorItemTemplate;
    engine::Ref<engine::Transform> subColorsContentRoot;
    std::vector<engine::Ref<PaletteColorItem>> subColorsChildren;

    // The brush template whose colours are shown; none until the first PopulatePalette.
    const engine::Ref<BrushBase>& CurrentBrush() const { return currentBrush_; }

    // Makes `targetBrush` current and generates its catalogue's shades; with `initialize` the
    // main row is rebuilt from its colours, otherwise the swatches stay.
    void PopulatePalette(const engine::Ref<BrushBase>& targetBrush, bool initialize);
    // Selects the main-row swatch of that very record at the end of the frame; else the first
    // swatch, and false.
    engine::Task<bool> SelectPaletteColorAsync(engine::Ref<ColorDescriptor> colorDescriptor);
    engine::Task<void> SelectFirstItemAsync();
    engine::Task<void> SelectPaletteItemAsync(engine::Ref<PaletteColorItem> paletteColorItem);
    void ClearSubColors();
    void Show();
    void Hide();

    std::vector<engine::Ref<ColorDescriptor>> GetItems() override;
    void SelectItem(const engine::Ref<PaletteColorItem>& item) override { item->Select(true); }
    void OnSelectableItemInitialized(const engine::Ref<PaletteColorItem>& item) override;
    void OnItemSelected(const engine::Ref<PaletteColorItem>& selectedItem) override;
    using SelectableItemsListController::OnItemSelected;

    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Task<void> OnItemSelectedAsync(engine::Ref<PaletteColorItem> selectedItem);
    engine::Ref<BrushBase> currentBrush_;
};

}  // namespace tessery
