// The brush catalogue, in display order. Loaded from assets/brushes/brushes.json, which lists each
// brush's kind, parameter file and icon.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "tessery/data/BrushDescriptor.h"
#include "tessery/data/PaintBrushAsset.h"

namespace tessery {

class BrushesAsset : public engine::Object {
public:
    ~BrushesAsset() override;

    const std::vector<BrushDescriptor>& GetAllBrushes() const { return brushesDescriptors; }

    // Puts the brush of one kind on a template and hands it its parameters. The brushes know
    // their kinds; the catalogue only names them.
    using BrushMaker = std::function<void(engine::GameObject& brushTemplate, engine::Ref<PaintBrushAsset> asset)>;
    using BrushKinds = std::map<std::string, BrushMaker>;

    // Reads the catalogue and every brush's parameters, making each brush through the maker of its
    // kind; throws with the file's name when a file is missing or malformed or a kind is unknown.
    static engine::Ref<BrushesAsset> Load(const std::filesystem::path& catalogueFile, const BrushKinds& kinds);

    std::vector<BrushDescriptor> brushesDescriptors;

protected:
    void OnDestroyObject() override;
};

}  // namespace tessery
