// What an item reports to the list that owns it. The item is passed untyped; a list of another
// item type rejects it (std::invalid_argument).
#pragma once

namespace engine {
class Component;
}

namespace tessery {

class ISelectableItemsList {
public:
    virtual ~ISelectableItemsList() = default;
    virtual void OnItemSelected(engine::Component* selectedItem) = 0;
    virtual void OnItemDeSelected(engine::Component* deSelectedItem) = 0;
};

}  // namespace tessery
