// A developer overlay: for each filter, a label and a 256 x 256 picture of the pixels of the shown
// image whose alpha is the filter's code, drawn every frame in the diagnostic pass. Shows either a
// GPU or a CPU image, never both.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/other/MasksFilter.h"

namespace tessery {

class TexturesAlphaVisualizer : public engine::ComponentBase<TexturesAlphaVisualizer> {
public:
    static constexpr const char* kBothImagesMessage =
        "Only one type of texture is allowed for visualization, please clear one of the provided texture.";

    float topOffsetPosition = 0;
    engine::Ref<engine::RenderTexture> renderTextureToVisualize;
    engine::Ref<engine::Texture2D> textureToVisualize;
    engine::Ref<engine::Shader> alphaVisualizerShader;
    std::vector<MasksFilter> masksFilter;
    engine::Ref<engine::Material> visualizerMaterial;
    std::vector<engine::Ref<engine::RenderTexture>> visualizedResults;

    // Throws std::logic_error with kBothImagesMessage when both images are set as it builds its results.
    void OnGUI() override;
};

}  // namespace tessery
