// The gallery screen: category tabs over a grid of thumbnail cells, one category at a time. Tab 0
// is the user's own drawings ("My Creations", newest first), shown only while there is one. The
// grid's cell size, columns, padding and spacing are worked out from the screen at every category
// selection so that the cells fill the grid's width exactly.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "tessery/controllers/GalleryItem.h"
#include "tessery/controllers/base/SelectableItemsListController.h"

namespace tessery {

class DatabaseController;

class GalleryController
    : public engine::ComponentBase<GalleryController,
                                   SelectableItemsListController<engine::Ref<DrawingItem>, GalleryItem>> {
public:
    // Settings wired with the layout.
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<DatabaseController> databaseController;
    // The tabs; each one's object name is its category. Tab 0 is "My Creations".
    std::vector<engine::Ref<engine::Button>> categories;
    engine::Ref<engine::Sprite> selectedCategoryBackground;
    engine::Ref<engine::Sprite> unselectedCategoryBackground;
    engine::Color selectedCategoryTextColor{1, 1, 1, 1};
    engine::Color unselectedCategoryTextColor{0, 0, 0, 1};
    // The tab's own image takes these when set (a pill's fill); the pictures above still apply.
    std::optional<engine::Color> selectedCategoryColor;
    std::optional<engine::Color> unselectedCategoryColor;
    float minCellSizeOnTablet = 460, maxCellSizeOnTablet = 480;
    float minCellSizeOnPhone = 500, maxCellSizeOnPhone = 500;
    float maxAllowedPadding = 100;
    float maxAllowedSpacing = 100;

    // Run-time state.
    std::optional<std::string> SelectedCategory;
    std::vector<std::string> categoriesNames;
    float originalCellSize = 0;
    engine::Ref<engine::GridLayoutGroup> gridLayout;

    void Initialize();
    void Show();
    void Hide();
    void SelectDrawingsCategory(const std::string& targetCategory);
    void RefreshSelectedCategoryItems();
    void ShowMyCreationsTabIfApplicable();
    void SelectLastSelectedCategoryOrTheFirstNonEmptyCategory();
    static void ShowCategoryTab(const engine::Ref<engine::Button>& categoryBtn, bool show);
    void ModifyGridLayoutPading();
    bool IsMyCreationTab(const std::string& categoryName) const;

    std::vector<engine::Ref<DrawingItem>> GetItems() override;
    void SelectItem(const engine::Ref<GalleryItem>& itemToSelect) override { itemToSelect->Select(false); }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Ref<engine::Button> TabNamed(const std::string& category) const;
    // The grid is the content of a scroll view: as tall as its rows, so that every cell scrolls
    // into sight. The grid is anchored to its top edge and stretched across its parent.
    void FitGridHeightToCells();
    void StyleTab(const engine::Ref<engine::Button>& tab, bool selected) const;
};

}  // namespace tessery
