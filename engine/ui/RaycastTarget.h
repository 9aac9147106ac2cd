// An invisible element that only catches pointer rays: a hit area over or between other elements.
#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

class RaycastTarget : public ComponentBase<RaycastTarget, Graphic> {};

}  // namespace engine
