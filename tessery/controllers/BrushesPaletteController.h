// The brush palette: one icon per brush of the brush factory's catalogue. Choosing one reports it
// (the screen flow refills the colour palette) and then makes the factory switch to it. Every
// showing selects a brush again and so reports it again: the factory's brush, or the default one
// the first time.
#pragma once

#include "engine/ui/RectTransform.h"
#include "tessery/controllers/PaletteBrushItem.h"
#include "tessery/controllers/base/SelectableItemsListController.h"

namespace tessery {

class BrushBase;
class BrushFactory;

class BrushesPaletteController
    : public engine::ComponentBase<BrushesPaletteController,
                                   SelectableItemsListController<BrushDescriptor, PaletteBrushItem>> {
public:
    engine::Ref<engine::RectTransform> mainPanel;
    engine::Ref<BrushFactory> brushFactory;

    // Builds the items; once, when the palette is made.
    void Populate();
    void Show();
    void Hide();
    // The item whose brush template carries the brush's name, if any.
    void SelectItem(const BrushBase& brush);
    void SelectFirstDefaultItemIfNoneIsSelected();

    std::vector<BrushDescriptor> GetItems() override;
    void SelectItem(const engine::Ref<PaletteBrushItem>& item) override { item->Select(false); }
    void OnItemSelected(const engine::Ref<PaletteBrushItem>& selectedItem) override;
    using SelectableItemsListController::OnItemSelected;

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace tessery
