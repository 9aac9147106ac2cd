// The selectable list's selection order and events, and rebuilds, on a small list of named records.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tessery/controllers/base/SelectableItemsListController.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

using namespace engine;

// Drives a list of string records through small concrete types and notes what its events report.
// NamedList supplies the records, the base list builds a NamedItem for each from a template, and a
// selection made on an item reaches the list, which updates its current item and raises its
// events. The fixture's listeners write these down in the order they arrive, and the tests compare
// that order. OtherItem is there to carry the wrong data type.
class NamedItem : public ComponentBase<NamedItem, SelectableItem<std::string>> {
public:
    // Takes the whole object away, not just this component. The engine:: is needed because the
    // member's own name hides the free function.
    void Destroy() override { engine::Destroy(gameObject()); }
};

class NamedList : public ComponentBase<NamedList, SelectableItemsListController<std::string, NamedItem>> {
public:
    std::vector<std::string> records{"a", "b", "c"};
    void SelectItem(const Ref<NamedItem>& item) override { item->Select(false); }
    // Asked again on a rebuild, so a test changes the list by assigning records first.
    std::vector<std::string> GetItems() override { return records; }
};

class OtherItem : public ComponentBase<OtherItem, SelectableItem<int>> {};

class SelectableItemsListTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        itemTemplate = GameObject::CreateTemplate("Item");
        itemTemplate->AddComponent<NamedItem>();
        auto listObject = GameObject::Create("List");
        root = GameObject::Create("Content", &listObject->transform());
        list = listObject->AddComponent<NamedList>();
        // Template and content root have to be set before InstantiateChildrenItems builds from
        // them. The listeners go on before it too, so an event raised during the build would show
        // up in the tests.
        list->selectableItemTemplate = itemTemplate->GetComponent<NamedItem>();
        list->itemsContentRoot = root->transformRef();
        list->onItemSelected.AddListener([this](const Ref<NamedItem>& item) {
            events.push_back("selected " + item->ItemData);
            // The list already names the new item when it reports it.
            currentAtEvent.push_back(list->CurrentSelectedItem == item);
        });
        list->onItemDeSelected.AddListener(
            [this](const Ref<NamedItem>& item) { events.push_back("deselected " + item->ItemData); });
        list->InstantiateChildrenItems();
    }
    // The layout keeps the template alive; here the fixture does.
    Ref<GameObject> itemTemplate, root;
    Ref<NamedList> list;
    std::vector<std::string> events;
    // One entry for each selected event; deselections add none.
    std::vector<bool> currentAtEvent;
};

TEST_F(SelectableItemsListTest, BuildsOneUnselectedItemPerRecordInOrder) {
    ASSERT_EQ(list->children.size(), 3u);
    EXPECT_EQ(root->transform().childCount(), 3);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list->children[i]->ItemData, list->records[i]);
        EXPECT_FALSE(list->children[i]->IsSelected);
        EXPECT_EQ(list->children[i]->gameObject()->transform().parent(), &root->transform());
    }
    EXPECT_EQ(list->CurrentSelectedItem, nullptr);
}

TEST_F(SelectableItemsListTest, SelectingAnotherItemDeselectsTheOldOneFirst) {
    list->children[0]->Select(false);
    list->children[2]->Select(false);
    // There is one deselected entry for two selections, because the first had nothing to replace.
    EXPECT_EQ(events, (std::vector<std::string>{"selected a", "deselected a", "selected c"}));
    EXPECT_EQ(currentAtEvent, (std::vector<bool>{true, true}));
    EXPECT_FALSE(list->children[0]->IsSelected);
    EXPECT_TRUE(list->children[2]->IsSelected);
    EXPECT_EQ(list->CurrentSelectedItem, list->children[2]);
}

TEST_F(SelectableItemsListTest, ReselectingRaisesOnlyWhenForced) {
    list->children[1]->Select(false);
    list->children[1]->Select(false);
    EXPECT_EQ(events, (std::vector<std::string>{"selected b"}));
    list->children[1]->Select(true);
    // Forcing repeats the selected event with no deselected event in between.
    EXPECT_EQ(events, (std::vector<std::string>{"selected b", "selected b"}));
    EXPECT_TRUE(list->children[1]->IsSelected);
}

TEST_F(SelectableItemsListTest, DeselectOfAnUnselectedItemDoesNothing) {
    list->children[0]->DeSelect();
    EXPECT_TRUE(events.empty());
}

TEST_F(SelectableItemsListTest, RebuildLeavesNoSelectionAndRaisesNothing) {
    list->children[0]->Select(false);
    // Drops the entry made by the selection above, so anything found later was raised by the
    // rebuild.
    events.clear();
    // A handle from before the rebuild, which replaces the children; through it the test can ask
    // whether the old object is gone.
    auto old = list->children[0];
    list->records = {"x", "y"};
    list->InstantiateChildrenItems();
    // Runs a frame before the checks, so that removals put off until its end are counted as well.
    Step();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(list->CurrentSelectedItem, nullptr);
    EXPECT_FALSE(IsAlive(old->gameObject()));
    EXPECT_EQ(root->transform().childCount(), 2);
    for (auto& child : list->children) EXPECT_FALSE(child->IsSelected);

    const std::vector<std::string> none;
    // The records still hold x and y, so an empty result shows that a passed list is used in place
    // of GetItems.
    list->InstantiateChildrenItems(&none);
    EXPECT_TRUE(list->children.empty());
    EXPECT_EQ(list->CurrentSelectedItem, nullptr);
}

TEST_F(SelectableItemsListTest, AnItemOfAnotherTypeIsRejected) {
    auto go = GameObject::Create("Stranger");
    auto stranger = go->AddComponent<OtherItem>();
    // Goes through the untyped interface, where the compiler cannot refuse an item that holds an
    // int, so the list has to find the mismatch at run time.
    EXPECT_THROW(static_cast<ISelectableItemsList&>(*list).OnItemSelected(stranger.get()), std::invalid_argument);
}

}  // namespace
}  // namespace tessery::testing
