// The brush catalogue, in display order. Loaded from assets/brushes/brushes.json, which lists each
// brush's kind, parameter file and icon.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Object.h"
#include "tessery/data/BrushDescriptor.h"

namespace tessery {

class BrushesAsset : public engine::Object {
public:
    ~BrushesAsset() override;

    const std::vector<BrushDescriptor>& GetAllBrushes() const { return brushesDescriptors; }

    // Reads the catalogue and every brush's parameters; throws with the file's name when a file
    // is missing or malformed.
    static engine::Ref<BrushesAsset> Load(const std::filesystem::path& catalogueFile);

    std::vector<BrushDescriptor> brushesDescriptors;

protected:
    void OnDestroyObject() override;
};

}  // namespace tessery
