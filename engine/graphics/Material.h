// A shader plus named properties: textures, floats, ints, colours and vectors. A property "_X"
// feeds the shader uniform "_X" of a matching type (colours and vectors both feed vec4; floats and
// ints convert). Samplers without a texture read opaque white. Built-in uniforms set at each draw:
//   _Time (float, engine time in seconds), _ObjectToClip (mat4), and for each sampler "_T" a vec4
//   "_T_TexelSize" = (1/width, 1/height, width, height). Graphics::Blit binds its source as _MainTex.
// Keywords pick a variant of the shader: each enabled keyword K is "#define K" in every source of
// it, so code a material does not need can be left out of its program altogether.
// A copy is a new material with the same shader, properties and keywords, for per-object changes.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>

#include "engine/core/Math.h"
#include "engine/graphics/ChangeRecord.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"

namespace engine {

class Material : public Object {
public:
    using Value = std::variant<float, int, Color, Vector4, Ref<Texture>>;

    explicit Material(Ref<Shader> shader);
    Material(const Material& other) = default;
    // Convenience: a material of Shader::Find(shaderName); throws std::runtime_error when missing.
    static Ref<Material> Create(const std::string& shaderName);

    const Ref<Shader>& shader() const { return shader_; }
    void SetShader(Ref<Shader> shader) {
        shader_ = std::move(shader);
        NoteChange();
    }
    int passCount() const { return shader_ ? shader_->passCount() : 0; }

    void SetFloat(const std::string& name, float value) { Set(name, value); }
    void SetInt(const std::string& name, int value) { Set(name, value); }
    void SetColor(const std::string& name, Color value) { Set(name, value); }
    void SetVector(const std::string& name, Vector4 value) { Set(name, value); }
    void SetTexture(const std::string& name, Ref<Texture> value) { Set(name, std::move(value)); }

    // Unset (or of another kind): 0, black (0,0,0,0), zero vector, none.
    float GetFloat(const std::string& name) const;
    int GetInt(const std::string& name) const;
    Color GetColor(const std::string& name) const;
    Vector4 GetVector(const std::string& name) const;
    // None when unset or destroyed.
    Ref<Texture> GetTexture(const std::string& name) const;

    // Set on this material, or declared as a uniform by its shader.
    bool HasProperty(const std::string& name) const;

    Ref<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Ref<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    const std::map<std::string, Value>& properties() const { return properties_; }

    void EnableKeyword(const std::string& keyword) {
        if (keywords_.insert(keyword).second) NoteChange();
    }
    void DisableKeyword(const std::string& keyword) {
        if (keywords_.erase(keyword) > 0) NoteChange();
    }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.contains(keyword); }
    const std::set<std::string>& shaderKeywords() const { return keywords_; }

    // Where on its quads, in their texture coordinates, the material's look changes with _Time;
    // none: anywhere. While nothing else changes the screen redraws only that part.
    void SetTimeVaryingArea(std::optional<Rect> uvArea) { timeVaryingArea_ = uvArea; }
    const std::optional<Rect>& timeVaryingArea() const { return timeVaryingArea_; }

    // The changes `change` makes to this material (properties, keywords) and to any texture alter
    // what the material draws only inside `uvArea` of its quads, in their texture coordinates: the
    // next frame redraws just that part of them. Changes made otherwise redraw the whole quads.
    template <class Change>
    void ChangeWithin(Rect uvArea, Change&& change) {
        ChangeRecord::Declare(this, uvArea, std::forward<Change>(change));
    }
    // Grows with every change of a property, keyword or the shader.
    uint64_t version() const { return version_; }
    const ChangeRecord& changeRecord() const { return changes_; }

private:
    void Set(const std::string& name, Value value) {
        auto [at, added] = properties_.try_emplace(name, value);
        if (!added && at->second == value) return;
        at->second = std::move(value);
        NoteChange();
    }
    void NoteChange() { changes_.Changed(++version_); }
    const Value* Find(const std::string& name) const;
    Ref<Shader> shader_;
    std::map<std::string, Value> properties_;
    std::set<std::string> keywords_;
    std::optional<Rect> timeVaryingArea_;
    uint64_t version_ = 0;
    ChangeRecord changes_;
};

}  // namespace engine
