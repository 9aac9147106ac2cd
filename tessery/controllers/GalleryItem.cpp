/*
 * Fills a gallery cell in two stages: InitializeAsync wires the tap and the saved progress first,
 * then waits for the drawing's thumbnail and puts it on the card. Destroy can run during that
 * wait, so the cell checks that it still exists before it touches its image.
 */
#include "tessery/controllers/GalleryItem.h"

#include "engine/core/Log.h"
#include "tessery/other/PaintingProgress.h"
#include "tessery/other/UtilitiesTexture.h"

namespace tessery {

engine::Task<void> GalleryItem::InitializeAsync(ISelectableItemsList* parent, engine::Ref<DrawingItem> drawingItem) {
    // Held across both waits, so the cell's memory outlives a Destroy that comes while the
    // thumbnail loads.
    const auto self = SelfRef<GalleryItem>();
    co_await SelectableItem::InitializeAsync(parent, drawingItem);
    button = gameObject()->GetComponent<engine::Button>();
    // Tappable at once, not only once its thumbnail has arrived.
    if (button) {
        // Without this, a cell initialised twice would hold two listeners and answer one tap with
        // two selections.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { Select(true); });
    }
    if (progressBar) progressBar->Show(PaintingProgress::Shown(drawingItem->savedProgress));
    engine::Ref<engine::Texture2D> thumbnail;
    try {
        thumbnail = co_await drawingItem->ArtworkThumbnail();
    } catch (const std::exception& error) {
        engine::Log::Warning("the thumbnail of '" + drawingItem->artworkName +
                             "' could not be loaded: " + error.what());
    }
    if (IsDestroyed()) co_return;
    artworkTumbnailTexture = thumbnail;
    if (artworkThumbnailImage && engine::IsAlive(thumbnail)) {
        artworkThumbnailImage->sprite = UtilitiesTexture::CreateSprite(thumbnail);
        artworkThumbnailImage->color = engine::Color::White();
    }
}

void GalleryItem::Destroy() {
    SelectableItem::Destroy();
    engine::Destroy(gameObject());
}

void GalleryItem::RemapReferences(const engine::CloneMap& map) {
    artworkThumbnailImage = map.Map(artworkThumbnailImage);
    button = map.Map(button);
    progressBar = map.Map(progressBar);
}

}  // namespace tessery
