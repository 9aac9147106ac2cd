// A brush's parameters, authored with the brush (assets/brushes/*.json). Defaults are the ones
// a brush has when its file does not set a value.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "tessery/data/BrushSoundSettings.h"

namespace engine {
class Shader;
class Texture2D;
}  // namespace engine

namespace tessery {

class ColorDescriptor;
class ColorsAsset;

// The sound fields (hasSound, brushSound, pitches, ...) come from BrushSoundSettings.
class PaintBrushAsset : public engine::Object, public BrushSoundSettings {
public:
    ~PaintBrushAsset() override;

    engine::Ref<engine::Shader> drawShader;
    bool shouldRevealTexture = false;
    engine::Ref<ColorsAsset> colorsAsset;
    bool drawTouchContactPoint = false;
    float minDrawDistance = 0.1f;
    bool connectPoints = false;
    engine::Ref<engine::Texture2D> brushTexture;
    bool shouldRotateBrushAtDraw = false;
    float rotationAmount = 0;
    bool fillEmptySpaces = false;
    bool useDynamicFillRate = false;
    float minDrawDistanceAtHighSpeed = 1;
    float strength = 1;
    float crispness = 0;
    float size = 0.1f;
    float smoothTime = 0.08f;

    // The colour new strokes take; none until a colour is chosen.
    const engine::Ref<ColorDescriptor>& PrefferedStrokeColor() const { return prefferedStrokeColor_; }
    void SetPrefferedStrokeColor(engine::Ref<ColorDescriptor> value) { prefferedStrokeColor_ = std::move(value); }
    void SetPrefferedColor(engine::Ref<ColorDescriptor> value) { SetPrefferedStrokeColor(std::move(value)); }
    // The colours offered while this brush is selected.
    std::vector<engine::Ref<ColorDescriptor>> GetAllColors() const;

private:
    engine::Ref<ColorDescriptor> prefferedStrokeColor_;
};

}  // namespace tessery
