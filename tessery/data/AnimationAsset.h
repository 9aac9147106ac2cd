// One declarative animation of an interface element, authored as JSON (assets/animations/*.json):
// up to four tween groups (anchored position, rotation, uniform scale, size) with fixed or random
// start and end values, durations and delays. Every field's default is the one an asset has when
// its file leaves the field out.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioClip;
}

namespace tessery {

enum class MoveDirection { Vertical = 0, Horizontal = 1, Both = 2 };

class AnimationAsset : public engine::Object {
public:
    // General.
    bool animateOnEnable = true;
    bool waitForTheEndOfTheFrame = false;
    bool hideTargetOnEnable = false;
    bool disableTargetOnCompleted = false;
    bool loop = false;
    engine::LoopType loopType = engine::LoopType::Restart;
    bool playSound = false;
    engine::Ref<engine::AudioClip> soundToPlay;

    // Position group.
    bool animatePosition = false;
    bool contributeInBackwardPosition = true;
    MoveDirection direction = MoveDirection::Vertical;
    bool setPositionFromValue = false;
    float positionFromValue = 0;
    bool useRandomPositionFromValue = false;
    float minRandomPositionFromValue = 0, maxRandomPositionFromValue = 0;
    engine::Vector2 fromPosition;
    bool setPositionEndValue = false;
    float positionEndValue = 0;
    bool useRandomPositionEndValue = false;
    float minRandomPositionEndValue = 0, maxRandomPositionEndValue = 0;
    engine::Vector2 endPosition;
    bool endValuesAreRelative = false;
    float positionDuration = 1;
    bool useRandomPositionDuration = false;
    float minRandomPositionDuration = 1, maxRandomPositionDuration = 2;
    bool usePositionDelay = false;
    float positionDelay = 0;
    bool useRandomPositionDelay = false;
    float minPositionDelay = 0, maxPositionDelay = 1;
    bool useSiblingDelay = false;
    float siblingDelay = 0.1f;
    engine::Ease positionEase = engine::Ease::Linear;

    // Rotation group.
    bool animateRotation = false;
    bool contributeInBackwardRotation = true;
    bool usePivot = false;
    engine::Vector2 pivot;
    bool setRotationFromValue = false;
    float rotationFromValue = 0;
    bool useRandomRotationFromValue = false;
    float minRandomRotationFromValue = 0, maxRandomRotationFromValue = 0;
    bool setRotationEndValue = false;
    float rotationEndValue = 0;
    bool useRandomRotationEndValue = false;
    float minRandomRotationEndValue = 0, maxRandomRotationEndValue = 0;
    float rotationDuration = 1;
    bool useRandomRotationDuration = false;
    float minRandomRotationDuration = 1, maxRandomRotationDuration = 2;
    bool useRotationDelay = false;
    float rotationDelay = 0;
    bool useRandomRotationDelay = false;
    float minRotationDelay = 0, maxRotationDelay = 1;
    engine::Ease rotationEase = engine::Ease::Linear;

    // Scale group.
    bool animateScale = true;
    bool contributeInBackwardScale = true;
    float scaleFromValue = 0.1f;
    bool setScaleEndValue = false;
    float scaleEndValue = 1;
    float scaleDuration = 1;
    bool useRandomScaleDuration = false;
    float minRandomScaleDuration = 1, maxRandomScaleDuration = 2;
    bool useScaleDelay = false;
    float scaleDelay = 0;
    bool useRandomScaleDelay = false;
    float minScaleDelay = 0, maxScaleDelay = 1;
    engine::Ease scaleEase = engine::Ease::Linear;
    bool loopScale = false;
    engine::LoopType scaleLoopType = engine::LoopType::Restart;

    // Size group.
    bool animateSize = false;
    bool contributeInBackwardSize = true;
    bool setWidthFromValue = false;
    float widthFromValue = 1;
    bool setHeightFromValue = false;
    float heightFromValue = 1;
    bool setWidthEndValue = false;
    float widthEndValue = 1;
    bool setHeightEndValue = false;
    float heightEndValue = 1;
    bool useSizeDelay = false;
    float sizeDelay = 0;
    float sizeDuration = 1;
    engine::Ease sizeEase = engine::Ease::Linear;

    // Number of groups that are on.
    int GroupCount() const;

    // From JSON text: fields by name, unknown ones ignored; eases and loop types by name
    // ("OutBack", "Yoyo"), the sound as a path under assets/. Throws std::runtime_error for bad JSON
    // or an unknown ease.
    static engine::Ref<AnimationAsset> FromJson(const std::string& json, std::string name = {});
    // assets/<relativePath>; the error names the file.
    static engine::Ref<AnimationAsset> Load(const std::filesystem::path& relativePath);
};

}  // namespace tessery
