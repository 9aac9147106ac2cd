/*
 * Makes brushes by name from catalogue templates and reuses them. SelectBrush asks the pool first
 * and goes to the catalogue only when no living brush of that name is there, then stores the new
 * one in the pool and selects it. BrushKinds supplies the functions that put a brush component on
 * a template.
 */
#include "tessery/brushes/BrushFactory.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "tessery/brushes/FloodFillBrush.h"
#include "tessery/brushes/ShaderBasedBrush.h"

namespace tessery {

namespace {
// Puts a brush of type T on the template with its parameters.
template <class T>
void Make(engine::GameObject& brushTemplate, engine::Ref<PaintBrushAsset> asset) {
    auto brush = brushTemplate.AddComponent<T>();
    brush->name = brushTemplate.name;
    brush->brushAsset = std::move(asset);
}
}  // namespace

const BrushesAsset::BrushKinds& BrushFactory::BrushKinds() {
    // The key is the kind's name and the value the function that adds that component to a
    // template, so a new kind needs an entry here.
    static const BrushesAsset::BrushKinds kinds = {
        {"FloodFillBrush", Make<FloodFillBrush>},
        {"ShaderBasedBrush", Make<ShaderBasedBrush>},
    };
    return kinds;
}

engine::Ref<BrushBase> BrushFactory::SelectBrush(const std::string& brushName) {
    if (auto pooled = GetBrushFromPool(brushName)) {
        selectedBrush_ = pooled;
        return selectedBrush_;
    }
    if (!availableBrushes) throw std::logic_error("the brush factory has no brush catalogue");
    for (const auto& descriptor : availableBrushes->GetAllBrushes()) {
        if (!descriptor.brushTemplate || descriptor.brushTemplate->name != brushName) continue;
        auto instance = engine::Instantiate(descriptor.brushTemplate, &transform());
        auto brush = instance->GetComponent<BrushBase>();
        if (!brush) {
            // The copy is already in the scene, so it is removed before the throw; pool and
            // selection have not been touched yet.
            engine::Destroy(instance);
            throw std::logic_error("the brush template '" + brushName + "' carries no brush");
        }
        instance->name = brushName;
        // The pool key and the brush's name must agree, because the overload taking a brush
        // selects by its name.
        brush->name = brushName;
        brushesPool_[brushName] = brush;
        selectedBrush_ = brush;
        return selectedBrush_;
    }
    throw std::invalid_argument("no brush named '" + brushName + "' in the catalogue");
}

engine::Ref<BrushBase> BrushFactory::GetBrushFromPool(const std::string& brushName) const {
    auto it = brushesPool_.find(brushName);
    // A destroyed brush counts as absent, so SelectBrush makes a new one and overwrites the stale
    // entry.
    return it != brushesPool_.end() && engine::IsAlive(it->second) ? it->second : nullptr;
}

void BrushFactory::ResetSelectedBrush() {
    if (engine::IsAlive(selectedBrush_)) selectedBrush_->ResetBrush();
}

void BrushFactory::ResetPooledBrushes() {
    // The selected brush is left out here and reset once, after the loop.
    for (const auto& [name, brush] : brushesPool_)
        if (engine::IsAlive(brush) && brush != selectedBrush_) brush->ResetBrush();
    ResetSelectedBrush();
}

}  // namespace tessery
