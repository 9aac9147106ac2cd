// Base of every item of a selectable list: the record it shows, the list that owns it and whether
// it is the selected one. Items are components on copies of the list's item template; derived
// items add their visuals in OnSelected/OnDeselected. TData is the record handle (the records
// belong to their catalogues).
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tessery/controllers/base/ISelectableItemsList.h"

namespace tessery {

template <class TData>
class SelectableItem : public engine::Component {
public:
    bool IsSelected = false;
    TData ItemData{};
    // The owning list; it outlives its items (they go at its next Clear).
    ISelectableItemsList* Parent = nullptr;

    virtual engine::Task<void> InitializeAsync(ISelectableItemsList* parent, TData itemData) {
        Parent = parent;
        ItemData = std::move(itemData);
        IsSelected = false;
        co_return;
    }
    // Nothing here; derived items destroy their object.
    virtual void Destroy() {}
    virtual void Select(bool selectEvenItWasSelected) {
        if (!selectEvenItWasSelected && IsSelected) return;
        OnSelected();
        if (Parent) Parent->OnItemSelected(this);
    }
    virtual void OnSelected() { IsSelected = true; }
    virtual void OnDeselected() { IsSelected = false; }

    void DeSelect() {
        if (!IsSelected) return;
        OnDeselected();
        if (Parent) Parent->OnItemDeSelected(this);
    }

protected:
    // The owning reference of this item, held across a wait so that a rebuild of the list while
    // the item still loads cannot free it; none once its object is gone.
    template <class TSelf>
    engine::Ref<TSelf> SelfRef() const {
        if (auto owner = gameObject())
            for (const auto& c : owner->components())
                if (c.get() == this) return std::static_pointer_cast<TSelf>(c);
        return nullptr;
    }
};

}  // namespace tessery
