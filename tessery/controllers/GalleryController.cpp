/*
 * Shows the drawings of one category at a time under a row of tabs. Initialize must run before
 * Show, because it fills categoriesNames and gridLayout, which the later steps read. A selection
 * goes through SelectDrawingsCategory, which restyles the tabs, sizes the grid and then rebuilds
 * the items. The tab at position 0 is the one for the user's own drawings, and Show decides anew
 * whether it is visible.
 */
#include "tessery/controllers/GalleryController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/other/UtilitiesScreen.h"

namespace tessery {

using engine::Ref;

void GalleryController::Initialize() {
    databaseController->Initialize();
    SelectedCategory.reset();
    categoriesNames.clear();
    for (const auto& tab : categories) categoriesNames.push_back(tab->gameObject()->name);
    for (const auto& tab : categories) {
        const std::string name = tab->gameObject()->name;
        // Listeners are added on each call, so a second Initialize would make one press select
        // twice.
        tab->onClick.AddListener([this, name] { SelectDrawingsCategory(name); });
    }
    gridLayout = itemsContentRoot->gameObject()->GetComponent<engine::GridLayoutGroup>();
    // Saved before ModifyGridLayoutPading overwrites cellSize. Sizing starts from this value each
    // time, so repeated selections do not make the cells drift.
    originalCellSize = gridLayout->cellSize.x;
    ShowMyCreationsTabIfApplicable();
}

void GalleryController::ShowMyCreationsTabIfApplicable() {
    ShowCategoryTab(categories.at(0), databaseController->IsThereIsUserModifiedDrawings());
}

void GalleryController::ShowCategoryTab(const Ref<engine::Button>& categoryBtn, bool show) {
    categoryBtn->gameObject()->SetActive(show);
}

void GalleryController::Show() {
    ShowMyCreationsTabIfApplicable();
    SelectLastSelectedCategoryOrTheFirstNonEmptyCategory();
    mainPanel->SetActive(true);
}

void GalleryController::Hide() { mainPanel->SetActive(false); }

void GalleryController::SelectLastSelectedCategoryOrTheFirstNonEmptyCategory() {
    std::string target = SelectedCategory.value_or(categoriesNames.at(0));
    if (databaseController->IsEmpty(target)) {
        if (auto tab = TabNamed(target)) ShowCategoryTab(tab, false);
        const auto it = std::find(categoriesNames.begin(), categoriesNames.end(), target);
        // An empty category gives way to the next name in tab order: with position 0 empty, the
        // name at 1 is chosen. The last one has no successor and stays the target.
        if (it != categoriesNames.end() && it + 1 != categoriesNames.end()) target = *(it + 1);
    }
    SelectDrawingsCategory(target);
}

void GalleryController::SelectDrawingsCategory(const std::string& targetCategory) {
    // The old tab is reset first, so choosing the same tab again still ends with it highlighted.
    if (SelectedCategory)
        if (auto previous = TabNamed(*SelectedCategory)) StyleTab(previous, false);
    SelectedCategory = targetCategory;
    if (auto tab = TabNamed(targetCategory)) StyleTab(tab, true);
    // Comes before the refresh, since FitGridHeightToCells reads the column count and cell size
    // set here.
    ModifyGridLayoutPading();
    RefreshSelectedCategoryItems();
}

void GalleryController::StyleTab(const Ref<engine::Button>& tab, bool selected) const {
    if (auto image = tab->gameObject()->GetComponent<engine::Image>()) {
        image->sprite = selected ? selectedCategoryBackground : unselectedCategoryBackground;
        if (const auto& fill = selected ? selectedCategoryColor : unselectedCategoryColor) image->color = *fill;
    }
    if (auto text = tab->gameObject()->GetComponentInChildren<engine::Text>(true))
        text->color = selected ? selectedCategoryTextColor : unselectedCategoryTextColor;
}

void GalleryController::RefreshSelectedCategoryItems() {
    if (!SelectedCategory || SelectedCategory->empty()) return;
    auto items = GetItems();
    // Newest first; drawings with equal times keep their catalogue order because the sort is
    // stable.
    if (IsMyCreationTab(*SelectedCategory))
        std::stable_sort(items.begin(), items.end(), [](const Ref<DrawingItem>& a, const Ref<DrawingItem>& b) {
            return a->LastModifiedTime() > b->LastModifiedTime();
        });
    InstantiateChildrenItems(&items);
    FitGridHeightToCells();
}

void GalleryController::FitGridHeightToCells() {
    auto& grid = static_cast<engine::RectTransform&>(gridLayout->transform());
    const int columns = std::max(gridLayout->constraintCount, 1);
    // Rounds up: 7 items in 3 columns give (7 + 3 - 1) / 3 = 3 rows, hence 3 cells and 2 gaps in
    // the height. No items give 0 rows, and only the padding remains.
    const int rows = (static_cast<int>(children.size()) + columns - 1) / columns;
    const float height = gridLayout->padding.top + gridLayout->padding.bottom +
                         static_cast<float>(rows) * gridLayout->cellSize.y +
                         static_cast<float>(std::max(rows - 1, 0)) * gridLayout->spacing.y;
    grid.SetSizeDelta({grid.sizeDelta().x, height});
}

bool GalleryController::IsMyCreationTab(const std::string& categoryName) const {
    // The tab's position decides, not its text, so categoriesNames must keep the order of
    // categories.
    return !categoriesNames.empty() && categoryName == categoriesNames.front();
}

std::vector<Ref<DrawingItem>> GalleryController::GetItems() {
    return SelectedCategory ? databaseController->GetDrawingItems(*SelectedCategory) : std::vector<Ref<DrawingItem>>{};
}

void GalleryController::ModifyGridLayoutPading() {
    float aspect = 0, diagonal = 0;
    const bool tablet = UtilitiesScreen::IsTablet(aspect, diagonal);
    const float minCell = tablet ? minCellSizeOnTablet : minCellSizeOnPhone;
    const float maxCell = tablet ? maxCellSizeOnTablet : maxCellSizeOnPhone;
    engine::Transform* root = &gridLayout->transform();
    while (root->parent()) root = root->parent();
    // The clamp picks a target size, and the steps below share out the width left over. With width
    // 1000, cell 300, padding capped at 20 and spacing at 10, 3 columns leave 100: padding takes
    // 40, the gaps 20, and the last 40 widens each cell to 313.3. A cell may therefore end above
    // maxCell.
    float cell = std::clamp(originalCellSize * root->LocalScale().x, minCell, maxCell);
    const float width = static_cast<engine::RectTransform&>(gridLayout->transform()).rect().width;
    const int columns = static_cast<int>(std::floor(width / cell));
    const float rest = width - cell * static_cast<float>(columns);
    const float padding = std::clamp(rest / 2, 0.f, maxAllowedPadding);
    // One column divides by zero: infinity, capped to the largest spacing, which then has no effect.
    const float spread =
        columns > 1 ? (rest - 2 * padding) / static_cast<float>(columns - 1) : std::numeric_limits<float>::infinity();
    const float spacing = std::min(std::max(spread, 0.f), maxAllowedSpacing);
    cell += (rest - 2 * padding - spacing * static_cast<float>(columns - 1)) / static_cast<float>(columns);

    gridLayout->cellSize = {cell, cell};
    gridLayout->childAlignment = engine::TextAnchor::UpperLeft;
    gridLayout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    gridLayout->constraintCount = columns;
    // Truncation only shrinks the padding, so the row worked out above still fits the width.
    gridLayout->padding.left = std::trunc(padding);
    gridLayout->padding.right = std::trunc(padding);
    gridLayout->spacing = {spacing, 0};
}

Ref<engine::Button> GalleryController::TabNamed(const std::string& category) const {
    for (const auto& tab : categories)
        if (tab->gameObject()->name == category) return tab;
    return nullptr;
}

void GalleryController::RemapReferences(const engine::CloneMap& map) {
    SelectableItemsListController::RemapReferences(map);
    mainPanel = map.Map(mainPanel);
}

}  // namespace tessery
