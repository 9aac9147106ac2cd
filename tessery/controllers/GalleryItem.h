// One cell of the gallery: a drawing's thumbnail on a card. A tap reports the cell to the gallery
// even when it is already the selected one.
#pragma once

#include "engine/graphics/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tessery/controllers/base/SelectableItem.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/ui/ProgressBar.h"

namespace tessery {

class GalleryItem : public engine::ComponentBase<GalleryItem, SelectableItem<engine::Ref<DrawingItem>>> {
public:
    engine::Ref<engine::Image> artworkThumbnailImage;
    engine::Ref<engine::Button> button;
    // How much of the page its saved painting colours; hidden for a page not begun.
    engine::Ref<ProgressBar> progressBar;
    // The thumbnail last loaded; the drawing owns it.
    engine::Ref<engine::Texture2D> artworkTumbnailTexture;

    // Cells appear, and take taps, at once; the thumbnail arrives when it has loaded, and a cell
    // destroyed before then drops it. A thumbnail that fails to load leaves the card blank but the cell usable.
    engine::Task<void> InitializeAsync(ISelectableItemsList* parent, engine::Ref<DrawingItem> drawingItem) override;
    void Destroy() override;

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace tessery
