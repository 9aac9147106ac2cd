// The gallery screen: a header (title, the cross-promotion button's place, the hidden generator
// button, the category tabs) over a vertically scrolling grid of thumbnail cells. The header comes
// after the grid so that cells scrolled up pass under it.
#include "app/Icons.h"
#include "app/LayoutKit.h"
#include "app/ScreenLayout.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RaycastTarget.h"
#include "engine/ui/ScrollRect.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/GalleryController.h"
#include "tessery/data/DrawingsDB.h"

namespace tessery::app {

using engine::GameObject;
using engine::Ref;
using engine::TextAnchor;

namespace {

// Heights and positions are in the canvas's reference units, measured down from the top of the
// header. The tab pills take 184 to 280 of its 320 units, which leaves 40 clear below them.
constexpr float kMargin = 48;
constexpr float kHeaderHeight = 320;
constexpr float kTabsTop = 184, kTabHeight = 96, kTabPadding = 40, kTabGap = 16;
// The cell size the grid is laid out with; the gallery works out the real one from the screen.
constexpr float kLaidOutCellSize = 500;
// Cards sit inside their cells so that neighbours never touch, even with no spacing.
constexpr float kCardInset = 12, kThumbnailMargin = 16;

// The 100 wide size is only a placeholder: the caption has to exist before its width can be
// measured. The surface face and quiet ink are the unselected look that BuildGalleryScreen also
// gives the controller, so change both together.
Ref<engine::Button> MakeTab(const std::string& category, engine::Transform& row) {
    auto tab = LayoutKit::Element(category, row, {100, kTabHeight});
    LayoutKit::Fill(tab, Look::kSurface, Look::kPillRadius);
    auto caption = LayoutKit::Stretched("Caption", tab->transform());
    auto text = LayoutKit::Label(caption, category, Look::kTabSize, Look::kInkQuiet, TextAnchor::MiddleCenter,
                                 engine::FontStyle::Bold);
    text->wrap = false;
    // The pill is as wide as its caption plus 40 on each side: a caption 120 wide gives a pill of
    // 200. The caption is stretched over the tab, so it follows the new size.
    LayoutKit::RectOf(tab).SetSizeDelta({text->LineWidth(category) + 2 * kTabPadding, kTabHeight});
    auto button = tab->AddComponent<engine::Button>();
    button->targetGraphic = tab->GetComponent<engine::Image>();
    return button;
}

// Builds the cell that the gallery copies. Everything inside is stretched with fixed insets, so it
// adapts when a cell gets another size: a 500 cell holds a 476 card and a 444 thumbnail.
Ref<GalleryItem> MakeCellTemplate(std::vector<Ref<GameObject>>& templates) {
    auto cell = GameObject::CreateTemplate<engine::RectTransform>("Gallery Cell");
    // The template is outside the scene, so the caller's list is what keeps it.
    templates.push_back(cell);
    cell->layer = GameObject::kUILayer;
    LayoutKit::RectOf(cell).SetSizeDelta({kLaidOutCellSize, kLaidOutCellSize});
    auto card = LayoutKit::Stretched("Card", cell->transform(), kCardInset, kCardInset, kCardInset, kCardInset);
    // The shadow has to be added while the card is still empty, and the face before the thumbnail,
    // because children are drawn in order.
    LayoutKit::Shadow(card, Look::kCardRadius);
    auto face = LayoutKit::Fill(LayoutKit::Stretched("Face", card->transform()), Look::kSurface, Look::kCardRadius);
    auto thumbnail = LayoutKit::Stretched("Thumbnail", card->transform(), kThumbnailMargin, kThumbnailMargin,
                                          kThumbnailMargin, kThumbnailMargin);
    // Paper until the thumbnail arrives.
    auto picture = LayoutKit::Fill(thumbnail, Look::kPaper, Look::kCardRadius - kThumbnailMargin / 2);
    picture->preserveAspect = true;
    auto button = cell->AddComponent<engine::Button>();
    button->targetGraphic = face;
    auto item = cell->AddComponent<GalleryItem>();
    item->artworkThumbnailImage = picture;
    // The bar runs in the 16 unit margin under the thumbnail, 4 units above the card's bottom edge
    // and 32 in from its sides.
    item->progressBar = LayoutKit::Bar(card->transform(), 2 * kThumbnailMargin, (kThumbnailMargin - 8) / 2);
    return item;
}

}  // namespace

// Needs databaseController with its databaseFile already set, since the tabs are made from its
// category names. It also fills galleryScreen_, galleryHeader_ and generateImageButton for the
// wiring of the screen flow.
void ScreenLayout::BuildGalleryScreen(engine::Transform& canvas) {
    galleryScreen_ = LayoutKit::Stretched("Gallery Screen", canvas);
    LayoutKit::Fill(LayoutKit::Stretched("Background", galleryScreen_->transform()), Look::kPaper);
    auto gallery = LayoutKit::Stretched("Gallery", galleryScreen_->transform());

    // The top inset equals the header's height, so the first row starts just below the header.
    auto grid = LayoutKit::Stretched("Grid View", gallery->transform(), 0, 0, kHeaderHeight, 0);
    auto scroll = grid->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    // Drags between and around the cards scroll too.
    grid->AddComponent<engine::RaycastTarget>();
    auto cells = LayoutKit::Strip("Cells", grid->transform(), 0, true);
    auto layout = cells->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {kLaidOutCellSize, kLaidOutCellSize};
    layout->padding.top = 8;
    layout->padding.bottom = 2 * kMargin;
    scroll->content = engine::Ref<engine::RectTransform>(cells, &LayoutKit::RectOf(cells));

    auto header = LayoutKit::Strip("Header", gallery->transform(), kHeaderHeight, true);
    LayoutKit::Fill(header, Look::kPaper);
    galleryHeader_ = header;
    // Anchored at the top left with y pointing up, so -40 is 40 down. The title ends at 152, above
    // the tab strip, which starts at 168.
    auto title = LayoutKit::Element("Title", header->transform(), {640, 112}, {0, 1}, {kMargin, -40});
    LayoutKit::Label(title, "Tessery", Look::kTitleSize, Look::kInk, TextAnchor::MiddleLeft, engine::FontStyle::Bold);
    auto generate =
        LayoutKit::IconButton("Generate", header->transform(), Icons::kAutoAwesome, {1, 1}, {-kMargin, -40});
    generateImageButton = generate->gameObject();

    // The strip is 16 taller than the pills above and below, so a drag that starts slightly off a
    // pill still scrolls the tabs. The row centres the pills in it, which puts their top back at
    // kTabsTop.
    auto tabs = LayoutKit::Strip("Tabs", header->transform(), kTabHeight + 32, true, kTabsTop - 16);
    auto tabsScroll = tabs->AddComponent<engine::ScrollRect>();
    tabsScroll->horizontal = true;
    tabsScroll->vertical = false;
    tabs->AddComponent<engine::RaycastTarget>();
    auto row = LayoutKit::Element("Tab Row", tabs->transform(), {0, kTabHeight + 32}, {0, 0.5f});
    auto rowLayout = row->AddComponent<engine::HorizontalLayoutGroup>();
    rowLayout->spacing = kTabGap;
    rowLayout->padding.left = rowLayout->padding.right = kMargin;
    rowLayout->childAlignment = TextAnchor::MiddleLeft;
    tabsScroll->content = engine::Ref<engine::RectTransform>(row, &LayoutKit::RectOf(row));

    auto host = GameObject::Create("Gallery");
    galleryController = host->AddComponent<GalleryController>();
    auto& g = *galleryController;
    g.mainPanel = gallery;
    g.databaseController = databaseController;
    // Each tab adds its width and one gap, so the sum starts one gap short to leave none after the
    // last. Tabs of 200 and 150 give 80 + 216 + 166 = 462, which is 48 + 200 + 16 + 150 + 48.
    float rowWidth = 2 * kMargin - kTabGap;
    auto addTab = [&](const std::string& category) {
        g.categories.push_back(MakeTab(category, row->transform()));
        rowWidth += LayoutKit::RectOf(g.categories.back()->gameObject()).size().x + kTabGap;
    };
    // The user's own drawings come first, then the database's categories in their stored order;
    // g.categories and the row share that order.
    addTab(DatabaseController::userDrawingCategory);
    for (const auto& category : databaseController->databaseFile->categoryNames) addTab(category);
    // The width is known only once every tab is in; until here the row is 0 wide.
    LayoutKit::RectOf(row).SetSizeDelta({rowWidth, kTabHeight + 32});
    g.selectedCategoryTextColor = Look::kSurface;
    g.unselectedCategoryTextColor = Look::kInkQuiet;
    g.selectedCategoryColor = Look::kAccent;
    g.unselectedCategoryColor = Look::kSurface;
    g.selectableItemTemplate = MakeCellTemplate(templates_);
    g.itemsContentRoot = cells->transformRef();
}

}  // namespace tessery::app
