#include "tessery/other/UtilitiesUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace tessery {

bool UtilitiesUI::IsHittingUIArea(engine::Vector2 screenPosition) {
    const auto hits = engine::EventSystem::RaycastAll(screenPosition);
    return !hits.empty() && hits.front().layer == engine::GameObject::kUILayer;
}

}  // namespace tessery
