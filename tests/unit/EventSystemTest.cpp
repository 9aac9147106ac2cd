/*
 * Checks where the layout places rectangles and which elements a screen point hits, topmost first.
 * The fixture makes one canvas at scale 1, so expected values can be worked out by hand: the
 * origin is the bottom left, the centre is (540, 960), and an element's position counts from its
 * parent's centre. Tests build a small tree with Element(), cast points with RaycastAll and
 * compare the names in order. The interface test then depends on that order, since it judges a
 * point by its topmost hit.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RaycastTarget.h"
#include "engine/ui/RectTransform.h"
#include "tessery/other/UtilitiesUI.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// A 1080 x 1920 screen under a canvas with the same reference resolution: one unit is one pixel.
class EventSystemTest : public tessery::testing::EngineTest {
protected:
    // The resolution is set before the canvas is made, so the canvas begins at scale 1.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(1080, 1920);
        canvasObject = MakeCanvas("Canvas", 0);
    }
    Ref<GameObject> MakeCanvas(const std::string& name, int sortingOrder) {
        auto go = GameObject::Create<RectTransform>(name);
        go->layer = GameObject::kUILayer;
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    // An element hit by rays, `size` big, its centre at `center` from its parent's centre.
    Ref<GameObject> Element(const std::string& name, const Ref<GameObject>& parent, Vector2 center, Vector2 size,
                            int layer = GameObject::kUILayer) {
        auto go = GameObject::Create<RectTransform>(name, &parent->transform());
        go->layer = layer;
        auto& rt = static_cast<RectTransform&>(go->transform());
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(center);
        // This component is what lets a ray hit the element; the canvas object has none and so
        // does not appear in the results.
        go->AddComponent<RaycastTarget>();
        return go;
    }
    static std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
        std::vector<std::string> names;
        for (auto& h : hits) names.push_back(h.gameObject->name);
        return names;
    }
    static RectTransform& Rect(const Ref<GameObject>& go) { return static_cast<RectTransform&>(go->transform()); }

    Ref<GameObject> canvasObject;
};

using Names_ = std::vector<std::string>;

TEST_F(EventSystemTest, AnchorsPivotAndSizePlaceTheRectangle) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector3 bottomLeft, topRight;
    };
    // The size is added to the span between the anchors. In the last case 1080 - 20 = 1060 wide,
    // centred, gives 10 to 1070. In the third the anchor is (1080, 1920), the offset moves the
    // pivot to (1060, 1900), and the size of 100 x 50 reaches left and down to (960, 1850).
    const Case cases[] = {
        // centred 200 x 100
        {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
        // a bottom bar stretched across the width, 150 high, pivot at its bottom
        {{0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 150}, {0, 0}, {1080, 150}},
        // top-right corner, pivot top-right, 20 px in from both edges
        {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 50}, {960, 1850}, {1060, 1900}},
        // full screen less a 10 px margin
        {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {10, 10}, {1070, 1910}},
    };
    auto go = GameObject::Create<RectTransform>("Element", &canvasObject->transform());
    auto& rt = Rect(go);
    // One element passes through all cases, so each round sets every property and nothing carries
    // over from the round before.
    for (const auto& c : cases) {
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchoredPosition);
        const auto corners = rt.GetWorldCorners();
        // Corner 0 is the bottom left and corner 2 the top right.
        EXPECT_EQ(corners[0], c.bottomLeft);
        EXPECT_EQ(corners[2], c.topRight);
    }
}

TEST_F(EventSystemTest, CanvasScalesFromItsReferenceResolution) {
    Screen::SetResolution(540, 960);  // half the reference: everything at half size
    auto bar = GameObject::Create<RectTransform>("Bar", &canvasObject->transform());
    Rect(bar).SetAnchors({0, 1}, {1, 1});
    Rect(bar).SetPivot({.5f, 1});
    Rect(bar).SetSizeDelta({0, 200});
    // The resolution changed after the canvas was made, so the layout is brought up to date before
    // reading corners. The bar hangs from the top edge: 200 units at half scale are 100 pixels, so
    // it spans 860 to 960.
    canvasObject->GetComponent<Canvas>()->UpdateLayout();
    const auto corners = Rect(bar).GetWorldCorners();
    EXPECT_EQ(corners[0], (Vector3{0, 860, 0}));
    EXPECT_EQ(corners[2], (Vector3{540, 960, 0}));
}

TEST_F(EventSystemTest, NestedElementsHitTopmostFirst) {
    auto panel = Element("Panel", canvasObject, {0, 0}, {600, 600});
    auto button = Element("Button", panel, {100, 0}, {200, 100});
    auto icon = Element("Icon", button, {0, 0}, {50, 50});
    auto overlay = Element("Overlay", canvasObject, {250, 0}, {200, 200});  // a later sibling of the panel

    // The overlay spans x from 690 to 890, so it misses 640. At 720 the overlay and the button
    // (540 to 740) both cover the point, but the icon ends at 665.
    EXPECT_EQ(Names(EventSystem::RaycastAll({640, 960})), (Names_{"Icon", "Button", "Panel"}));
    EXPECT_EQ(Names(EventSystem::RaycastAll({720, 960})), (Names_{"Overlay", "Button", "Panel"}));
    EXPECT_EQ(Names(EventSystem::RaycastAll({300, 960})), (Names_{"Panel"}));
    EXPECT_TRUE(EventSystem::RaycastAll({100, 100}).empty());

    // Sibling order decides across whole branches: once the overlay comes first, the panel and its
    // button both lie above it.
    Rect(overlay).SetAsFirstSibling();  // now drawn under the panel
    EXPECT_EQ(Names(EventSystem::RaycastAll({720, 960})), (Names_{"Button", "Panel", "Overlay"}));

    // Two ways to drop out of the results: the button stays visible but ignores rays, while the
    // icon is switched off as an object.
    button->GetComponent<RaycastTarget>()->raycastTarget = false;
    icon->SetActive(false);
    EXPECT_EQ(Names(EventSystem::RaycastAll({640, 960})), (Names_{"Panel"}));
}

TEST_F(EventSystemTest, MovedAndRotatedElementsAreHitWhereTheyAre) {
    auto bar = Element("Bar", canvasObject, {0, 0}, {400, 40});
    bar->transform().SetLocalAngle(90);  // now 40 wide and 400 high
    // Turned, the bar covers x 520 to 560 and y 760 to 1160. This point lies inside only after the
    // turn, and (700, 960) lay inside only before it.
    EXPECT_EQ(EventSystem::RaycastAll({540, 1100}).size(), 1u);
    EXPECT_TRUE(EventSystem::RaycastAll({700, 960}).empty());

    bar->transform().SetPosition({100, 100, 0});  // a move from outside the layout sticks
    EXPECT_EQ(EventSystem::RaycastAll({100, 250}).size(), 1u);
    // The anchored position follows the move, measured from the parent's centre: 100 - 540 = -440
    // and 100 - 960 = -860.
    EXPECT_EQ(Rect(bar).anchoredPosition(), (Vector2{-440, -860}));
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsOnTop) {
    auto dialog = MakeCanvas("DialogCanvas", 10);
    Element("Dialog", dialog, {0, 0}, {300, 300});
    Element("Palette", canvasObject, {0, 0}, {1080, 400});
    auto later = MakeCanvas("LaterCanvas", 0);
    Element("Toast", later, {0, 0}, {100, 100});
    // All three cover the centre. Order 10 puts the dialog first although it was made before the
    // toast; between the two canvases of order 0, the one made later is on top.
    EXPECT_EQ(Names(EventSystem::RaycastAll({540, 960})), (Names_{"Dialog", "Toast", "Palette"}));
}

TEST_F(EventSystemTest, InterfaceHitNeedsTheTopmostHitOnTheInterfaceLayer) {
    // Centred at y = 960 - 760 = 200, so it covers the bottom 400 pixels.
    Element("Palette", canvasObject, {0, -760}, {1080, 400});
    auto world = Element("WorldMarker", canvasObject, {0, 0}, {100, 100}, GameObject::kDefaultLayer);
    Element("Badge", world, {0, 0}, {20, 20});  // a child, so drawn over the marker

    EXPECT_TRUE(tessery::UtilitiesUI::IsHittingUIArea({540, 200}));
    EXPECT_FALSE(tessery::UtilitiesUI::IsHittingUIArea({540, 1500}));  // nothing there
    EXPECT_FALSE(tessery::UtilitiesUI::IsHittingUIArea({580, 960}));   // the marker is topmost
    EXPECT_TRUE(tessery::UtilitiesUI::IsHittingUIArea({540, 960}));    // the badge over it is
    // The marker spans x 490 to 590 and the badge only 530 to 550, so the marker alone is hit
    // here. RaycastAll reports elements on other layers too; the layer is judged only in
    // IsHittingUIArea.
    auto results = EventSystem::RaycastAll({580, 960});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].layer, GameObject::kDefaultLayer);
}

}  // namespace
