// Base of every selectable list: builds one item per record under the content root, keeps the
// selected item and raises onItemDeSelected for the old item before onItemSelected for the new one
// (with CurrentSelectedItem already set). Rebuilding raises nothing and leaves no selection.
// Concrete lists supply GetItems and SelectItem: the gallery and both palettes derive from it.
#pragma once

#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UIEvent.h"
#include "tessery/controllers/base/SelectableItem.h"

namespace tessery {

template <class TData, class TItem>
class SelectableItemsListController : public engine::Component, public ISelectableItemsList {
public:
    // Copied for every item; a template object outside the scene.
    engine::Ref<TItem> selectableItemTemplate;
    // The container (with its layout group) that receives the copies.
    engine::Ref<engine::Transform> itemsContentRoot;
    engine::UIEvent<engine::Ref<TItem>> onItemSelected;
    engine::UIEvent<engine::Ref<TItem>> onItemDeSelected;
    // The items currently built, in record order.
    std::vector<engine::Ref<TItem>> children;
    engine::Ref<TItem> CurrentSelectedItem;

    void OnItemSelected(engine::Component* selectedItem) override { OnItemSelected(Typed(selectedItem)); }
    void OnItemDeSelected(engine::Component* deSelectedItem) override { OnItemDeSelected(Typed(deSelectedItem)); }

    virtual void Clear() {
        for (auto& child : children) child->Destroy();
        children.clear();
        CurrentSelectedItem = nullptr;
    }
    // None: the records of GetItems().
    virtual void InstantiateChildrenItems(const std::vector<TData>* items = nullptr) {
        Clear();
        const std::vector<TData> records = items ? *items : GetItems();
        for (const auto& record : records) InstantiateDataSourceItem(record);
    }
    virtual engine::Ref<TItem> InstantiateDataSourceItem(TData itemData) {
        auto copy = engine::Instantiate(selectableItemTemplate->gameObject(), itemsContentRoot.get());
        auto item = copy->template GetComponent<TItem>();
        // Started, not awaited: an item may go on loading (a thumbnail) after the list is built.
        static_cast<void>(item->InitializeAsync(this, std::move(itemData)));
        OnSelectableItemInitialized(item);
        children.push_back(item);
        return item;
    }
    virtual void OnSelectableItemInitialized(const engine::Ref<TItem>& /*selectableItemInstance*/) {}
    virtual void SelectItem(const engine::Ref<TItem>& itemToSelect) = 0;
    virtual void OnItemSelected(const engine::Ref<TItem>& selectedItem) {
        if (CurrentSelectedItem && CurrentSelectedItem != selectedItem) CurrentSelectedItem->DeSelect();
        CurrentSelectedItem = selectedItem;
        onItemSelected.Invoke(selectedItem);
    }
    virtual void OnItemDeSelected(const engine::Ref<TItem>& deselectedItem) { onItemDeSelected.Invoke(deselectedItem); }
    virtual std::vector<TData> GetItems() = 0;

    void RemapReferences(const engine::CloneMap& map) override {
        selectableItemTemplate = map.Map(selectableItemTemplate);
        itemsContentRoot = map.Map(itemsContentRoot);
    }

private:
    // The owning reference of an item reported by pointer.
    engine::Ref<TItem> Typed(engine::Component* item) const {
        auto* typed = dynamic_cast<TItem*>(item);
        if (!typed) throw std::invalid_argument("an item of another type was reported to this list");
        for (const auto& child : children)
            if (child.get() == typed) return child;
        if (auto owner = typed->gameObject())
            for (const auto& c : owner->components())
                if (c.get() == typed) return std::static_pointer_cast<TItem>(c);
        throw std::invalid_argument("an item that no object holds was reported to this list");
    }
};

}  // namespace tessery
