/*
 * Turns the JSON text of an animation into an AnimationAsset. FromJson takes the text directly and
 * Load reads an asset file, and both go through Parse, which fills the members one at a time. The
 * Get overloads do the conversion, chosen by each member's type, and leave a member alone when its
 * key is absent, so the defaults come from the asset's own declaration. Names of eases and loop
 * types are matched to enum values, and an unknown one makes the whole load fail.
 */
#include "tessery/data/AnimationAsset.h"

#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/storage/AssetDirectory.h"
#include "tessery/data/JsonDataAsset.h"

namespace tessery {

using nlohmann::json;
using namespace engine;

namespace {

// The table is built once, on the first call. Names are matched exactly, including case: "OutQuad"
// is found, "outQuad" throws. A new ease must be added here before an asset can use it.
Ease EaseNamed(const std::string& name) {
    static const std::map<std::string, Ease> names = {{"Linear", Ease::Linear},
                                                      {"InSine", Ease::InSine},
                                                      {"OutSine", Ease::OutSine},
                                                      {"InOutSine", Ease::InOutSine},
                                                      {"InQuad", Ease::InQuad},
                                                      {"OutQuad", Ease::OutQuad},
                                                      {"InOutQuad", Ease::InOutQuad},
                                                      {"InCubic", Ease::InCubic},
                                                      {"OutCubic", Ease::OutCubic},
                                                      {"InOutCubic", Ease::InOutCubic},
                                                      {"InQuart", Ease::InQuart},
                                                      {"OutQuart", Ease::OutQuart},
                                                      {"InOutQuart", Ease::InOutQuart},
                                                      {"InQuint", Ease::InQuint},
                                                      {"OutQuint", Ease::OutQuint},
                                                      {"InOutQuint", Ease::InOutQuint},
                                                      {"InExpo", Ease::InExpo},
                                                      {"OutExpo", Ease::OutExpo},
                                                      {"InOutExpo", Ease::InOutExpo},
                                                      {"InCirc", Ease::InCirc},
                                                      {"OutCirc", Ease::OutCirc},
                                                      {"InOutCirc", Ease::InOutCirc},
                                                      {"InElastic", Ease::InElastic},
                                                      {"OutElastic", Ease::OutElastic},
                                                      {"InOutElastic", Ease::InOutElastic},
                                                      {"InBack", Ease::InBack},
                                                      {"OutBack", Ease::OutBack},
                                                      {"InOutBack", Ease::InOutBack},
                                                      {"InBounce", Ease::InBounce},
                                                      {"OutBounce", Ease::OutBounce},
                                                      {"InOutBounce", Ease::InOutBounce}};
    auto it = names.find(name);
    if (it == names.end()) throw std::runtime_error("unknown ease \"" + name + "\"");
    return it->second;
}

// Matches exactly like EaseNamed and throws on anything else, so a misspelt loop type is reported
// instead of falling back to a default.
LoopType LoopTypeNamed(const std::string& name) {
    if (name == "Restart") return LoopType::Restart;
    if (name == "Yoyo") return LoopType::Yoyo;
    if (name == "Incremental") return LoopType::Incremental;
    throw std::runtime_error("unknown loop type \"" + name + "\"");
}

// A missing key keeps the member's current value, and so it goes for every overload. A key that is
// present must have the right type: 1, "true" or null in place of a boolean throws.
void Get(const json& j, const char* key, bool& v) {
    if (j.contains(key)) v = j.at(key).get<bool>();
}
void Get(const json& j, const char* key, float& v) {
    if (j.contains(key)) v = engine::JsonParse::Number<float>(j.at(key), key);
}
// Expects an array such as [0.5, 1], giving x 0.5 and y 1. Fewer than two elements throw, further
// ones are ignored, and `v` is assigned only once both numbers have been read.
void Get(const json& j, const char* key, Vector2& v) {
    if (j.contains(key))
        v = {engine::JsonParse::Number<float>(j.at(key).at(0), key),
             engine::JsonParse::Number<float>(j.at(key).at(1), key)};
}
void Get(const json& j, const char* key, Ease& v) {
    if (j.contains(key)) v = EaseNamed(j.at(key).get<std::string>());
}
void Get(const json& j, const char* key, LoopType& v) {
    if (j.contains(key)) v = LoopTypeNamed(j.at(key).get<std::string>());
}
void Get(const json& j, const char* key, MoveDirection& v) {
    if (!j.contains(key)) return;
    const std::string s = j.at(key).get<std::string>();
    // Unlike eases and loop types, text that is not recognised does not throw: whatever is neither
    // "Horizontal" nor "Both" reads as Vertical.
    v = s == "Horizontal" ? MoveDirection::Horizontal : (s == "Both" ? MoveDirection::Both : MoveDirection::Vertical);
}

// The member's name is also its JSON key: TESSERY_FIELD(loop) becomes Get(j, "loop", a.loop).
// Renaming a member therefore changes the file format, and existing assets would silently fall
// back to the default. A member of a type without a Get overload, such as int, does not compile,
// because a non-const reference accepts no conversion.
#define TESSERY_FIELD(f) Get(j, #f, a.f)

// Fills `a` in place, so an exception halfway leaves it partly set; both callers parse into a
// fresh asset and let it go on failure. Keys that no line here asks for are ignored, and a new
// member needs its own line to be read.
void Parse(const json& j, AnimationAsset& a) {
    TESSERY_FIELD(animateOnEnable);
    TESSERY_FIELD(waitForTheEndOfTheFrame);
    TESSERY_FIELD(hideTargetOnEnable);
    TESSERY_FIELD(disableTargetOnCompleted);
    TESSERY_FIELD(loop);
    TESSERY_FIELD(loopType);
    TESSERY_FIELD(playSound);
    // The clip is loaded whenever the key is present, whatever playSound says, so that flag does
    // not spare the loading.
    if (j.contains("soundToPlay"))
        a.soundToPlay = AudioClip::Load(AssetDirectory::Resolve(j.at("soundToPlay").get<std::string>()));

    TESSERY_FIELD(animatePosition);
    TESSERY_FIELD(contributeInBackwardPosition);
    TESSERY_FIELD(direction);
    TESSERY_FIELD(setPositionFromValue);
    TESSERY_FIELD(positionFromValue);
    // A switch and the values it governs are read independently. The bounds of a random range are
    // stored even when their switch is false, and in the order the file gives them, without
    // comparing minimum and maximum.
    TESSERY_FIELD(useRandomPositionFromValue);
    TESSERY_FIELD(minRandomPositionFromValue);
    TESSERY_FIELD(maxRandomPositionFromValue);
    TESSERY_FIELD(fromPosition);
    TESSERY_FIELD(setPositionEndValue);
    TESSERY_FIELD(positionEndValue);
    TESSERY_FIELD(useRandomPositionEndValue);
    TESSERY_FIELD(minRandomPositionEndValue);
    TESSERY_FIELD(maxRandomPositionEndValue);
    TESSERY_FIELD(endPosition);
    TESSERY_FIELD(endValuesAreRelative);
    TESSERY_FIELD(positionDuration);
    TESSERY_FIELD(useRandomPositionDuration);
    TESSERY_FIELD(minRandomPositionDuration);
    TESSERY_FIELD(maxRandomPositionDuration);
    TESSERY_FIELD(usePositionDelay);
    TESSERY_FIELD(positionDelay);
    TESSERY_FIELD(useRandomPositionDelay);
    TESSERY_FIELD(minPositionDelay);
    TESSERY_FIELD(maxPositionDelay);
    TESSERY_FIELD(useSiblingDelay);
    TESSERY_FIELD(siblingDelay);
    TESSERY_FIELD(positionEase);

    // Rotation has its own duration, delay and ease, and none of them is taken over from the
    // position group: a key left out here falls back to the rotation member's default.
    TESSERY_FIELD(animateRotation);
    TESSERY_FIELD(contributeInBackwardRotation);
    TESSERY_FIELD(usePivot);
    TESSERY_FIELD(pivot);
    TESSERY_FIELD(setRotationFromValue);
    TESSERY_FIELD(rotationFromValue);
    TESSERY_FIELD(useRandomRotationFromValue);
    TESSERY_FIELD(minRandomRotationFromValue);
    TESSERY_FIELD(maxRandomRotationFromValue);
    TESSERY_FIELD(setRotationEndValue);
    TESSERY_FIELD(rotationEndValue);
    TESSERY_FIELD(useRandomRotationEndValue);
    TESSERY_FIELD(minRandomRotationEndValue);
    TESSERY_FIELD(maxRandomRotationEndValue);
    TESSERY_FIELD(rotationDuration);
    TESSERY_FIELD(useRandomRotationDuration);
    TESSERY_FIELD(minRandomRotationDuration);
    TESSERY_FIELD(maxRandomRotationDuration);
    TESSERY_FIELD(useRotationDelay);
    TESSERY_FIELD(rotationDelay);
    TESSERY_FIELD(useRandomRotationDelay);
    TESSERY_FIELD(minRotationDelay);
    TESSERY_FIELD(maxRotationDelay);
    TESSERY_FIELD(rotationEase);

    TESSERY_FIELD(animateScale);
    TESSERY_FIELD(contributeInBackwardScale);
    TESSERY_FIELD(scaleFromValue);
    TESSERY_FIELD(setScaleEndValue);
    TESSERY_FIELD(scaleEndValue);
    TESSERY_FIELD(scaleDuration);
    TESSERY_FIELD(useRandomScaleDuration);
    TESSERY_FIELD(minRandomScaleDuration);
    TESSERY_FIELD(maxRandomScaleDuration);
    TESSERY_FIELD(useScaleDelay);
    TESSERY_FIELD(scaleDelay);
    TESSERY_FIELD(useRandomScaleDelay);
    TESSERY_FIELD(minScaleDelay);
    TESSERY_FIELD(maxScaleDelay);
    TESSERY_FIELD(scaleEase);
    // Separate from `loop` and `loopType` above: setting one pair in the file leaves the other at
    // its defaults.
    TESSERY_FIELD(loopScale);
    TESSERY_FIELD(scaleLoopType);

    TESSERY_FIELD(animateSize);
    TESSERY_FIELD(contributeInBackwardSize);
    TESSERY_FIELD(setWidthFromValue);
    TESSERY_FIELD(widthFromValue);
    TESSERY_FIELD(setHeightFromValue);
    TESSERY_FIELD(heightFromValue);
    TESSERY_FIELD(setWidthEndValue);
    TESSERY_FIELD(widthEndValue);
    TESSERY_FIELD(setHeightEndValue);
    TESSERY_FIELD(heightEndValue);
    TESSERY_FIELD(useSizeDelay);
    TESSERY_FIELD(sizeDelay);
    TESSERY_FIELD(sizeDuration);
    TESSERY_FIELD(sizeEase);
}

#undef TESSERY_FIELD

}  // namespace

// Each switched-on group adds one, so position and scale together give 2 and the result lies
// between 0 and 4.
int AnimationAsset::GroupCount() const {
    return int(animatePosition) + int(animateRotation) + int(animateScale) + int(animateSize);
}

Ref<AnimationAsset> AnimationAsset::FromJson(const std::string& text, std::string name) {
    auto asset = std::make_shared<AnimationAsset>();
    asset->name = std::move(name);
    try {
        // Syntax errors and wrong values both end up in the handler below, so callers see one kind
        // of exception, a std::runtime_error with the cause appended to its text.
        Parse(engine::JsonParse::ParseOrThrow(text), *asset);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("animation asset is not valid: ") + e.what());
    }
    return asset;
}

Ref<AnimationAsset> AnimationAsset::Load(const std::filesystem::path& relativePath) {
    auto asset = std::make_shared<AnimationAsset>();
    // The asset's name is whatever Read returns, not a key in the JSON. The lambda captures the
    // local `asset` by reference, so Read has to run it before returning and must not keep it.
    asset->name = JsonDataAsset::Read(relativePath, "Animation asset", [&](const json& j) { Parse(j, *asset); });
    return asset;
}

}  // namespace tessery
