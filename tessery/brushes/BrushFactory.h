// Creates brushes from the catalogue on first use, keeps them in a pool by name under the
// factory's object, and holds the selected brush.
#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "tessery/brushes/BrushBase.h"
#include "tessery/data/BrushesAsset.h"

namespace tessery {

class BrushFactory : public engine::ComponentBase<BrushFactory> {
public:
    engine::Ref<BrushesAsset> availableBrushes;

    // The brush kinds a catalogue may name, for BrushesAsset::Load.
    static const BrushesAsset::BrushKinds& BrushKinds();

    const engine::Ref<BrushBase>& SelectedBrush() const { return selectedBrush_; }

    // The pooled brush of that name, or a new one from the first catalogue template of that name.
    // Throws, leaving pool and selection unchanged, when no template carries the name.
    engine::Ref<BrushBase> SelectBrush(const std::string& brushName);
    engine::Ref<BrushBase> SelectBrush(const BrushBase& brush) { return SelectBrush(brush.name); }
    engine::Ref<BrushBase> GetBrushFromPool(const std::string& brushName) const;
    void ResetSelectedBrush();
    // Resets every brush made so far, the selected one among them: none keeps the images of a
    // drawing that closes.
    void ResetPooledBrushes();

    const std::map<std::string, engine::Ref<BrushBase>>& brushesPool() const { return brushesPool_; }

private:
    engine::Ref<BrushBase> selectedBrush_;
    std::map<std::string, engine::Ref<BrushBase>> brushesPool_;
};

}  // namespace tessery
