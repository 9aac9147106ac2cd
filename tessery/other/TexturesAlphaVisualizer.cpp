/*
 * Draws one labelled picture for each entry of masksFilter, by running the chosen texture through
 * a shared material set to that entry's alpha value and colour. The material and the render
 * targets are made on first need and reused by later calls.
 */
#include "tessery/other/TexturesAlphaVisualizer.h"

#include <stdexcept>

#include "engine/graphics/Graphics.h"
#include "engine/ui/GUI.h"

namespace tessery {

using namespace engine;

void TexturesAlphaVisualizer::OnGUI() {
    if (!renderTextureToVisualize && !textureToVisualize) return;
    const GUIStyle style{.fontSize = 45, .bold = true};
    if (!visualizerMaterial) visualizerMaterial = std::make_shared<Material>(alphaVisualizerShader);
    // Targets are made only while the list is empty, at the size the texture has then; that is
    // also the only time that having both images set is refused.
    if (visualizedResults.empty() && !masksFilter.empty()) {
        if (renderTextureToVisualize && textureToVisualize) throw std::logic_error(kBothImagesMessage);
        const Texture& shown =
            renderTextureToVisualize ? static_cast<Texture&>(*renderTextureToVisualize) : *textureToVisualize;
        visualizedResults.clear();
        for (size_t i = 0; i < masksFilter.size(); ++i)
            visualizedResults.push_back(RenderTexture::Create(shown.width(), shown.height()));
    }
    const Ref<Texture> shown =
        renderTextureToVisualize ? Ref<Texture>(renderTextureToVisualize) : Ref<Texture>(textureToVisualize);
    // Both lists bound the loop, because entries added after the targets were made have none to
    // draw into.
    for (size_t i = 0; i < masksFilter.size() && i < visualizedResults.size(); ++i) {
        // Rows are 320 apart: a picture starts at 128 and is 256 high, ending at 384, just where
        // the next label begins (320 + 64).
        const float top = topOffsetPosition, row = 320.f * float(i);
        GUI::Label({16, top + 64 + row, 512, 64}, masksFilter[i].name, style);
        // The entries share one material, so its values must be set before each blit.
        visualizerMaterial->SetFloat("_AlphaMask", masksFilter[i].maskValue);
        visualizerMaterial->SetColor("_VisualizationColor", masksFilter[i].visualizedColor);
        Graphics::Blit(shown, visualizedResults[i], *visualizerMaterial);
        RenderTexture::SetActive(nullptr);
        GUI::DrawTexture({0, top + 128 + row, 256, 256}, visualizedResults[i], false);
    }
}

}  // namespace tessery
