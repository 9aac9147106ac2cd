/*
 * Lists the colours a brush offers by copying its colour set's list, empty without a set.
 */
#include "tessery/data/PaintBrushAsset.h"

#include "tessery/data/ColorsAsset.h"

namespace tessery {

PaintBrushAsset::~PaintBrushAsset() = default;

std::vector<engine::Ref<ColorDescriptor>> PaintBrushAsset::GetAllColors() const {
    if (!colorsAsset) return {};
    return colorsAsset->colors;
}

}  // namespace tessery
