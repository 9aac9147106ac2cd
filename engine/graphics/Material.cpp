/*
 * Reads a material's named values, converting between related kinds on the way out. The getters
 * share one lookup, and a property that is missing or of an unrelated kind gives a zero value or
 * none instead of an error. Reading leaves the stored value and its kind as they were set.
 */
#include "engine/graphics/Material.h"

#include <stdexcept>

namespace engine {

// The name is taken from the shader here only; SetShader leaves it alone.
Material::Material(Ref<Shader> shader) : shader_(std::move(shader)) {
    if (shader_) name = shader_->name;
}

Ref<Material> Material::Create(const std::string& shaderName) {
    auto shader = Shader::Find(shaderName);
    if (!shader) throw std::runtime_error("no shader named " + shaderName);
    return std::make_shared<Material>(std::move(shader));
}

// The pointer leads into the map itself, so it is for immediate use and not for keeping.
const Material::Value* Material::Find(const std::string& propertyName) const {
    auto it = properties_.find(propertyName);
    return it == properties_.end() ? nullptr : &it->second;
}

float Material::GetFloat(const std::string& propertyName) const {
    const Value* v = Find(propertyName);
    if (!v) return 0.f;
    if (auto f = std::get_if<float>(v)) return *f;
    if (auto i = std::get_if<int>(v)) return static_cast<float>(*i);
    return 0.f;
}

int Material::GetInt(const std::string& propertyName) const {
    const Value* v = Find(propertyName);
    if (!v) return 0;
    if (auto i = std::get_if<int>(v)) return *i;
    // The cast drops the fraction towards zero: 2.9 reads as 2, -2.9 as -2.
    if (auto f = std::get_if<float>(v)) return static_cast<int>(*f);
    return 0;
}

Color Material::GetColor(const std::string& propertyName) const {
    const Value* v = Find(propertyName);
    if (!v) return Color::Clear();
    if (auto c = std::get_if<Color>(v)) return *c;
    if (auto q = std::get_if<Vector4>(v)) return {q->x, q->y, q->z, q->w};
    return Color::Clear();
}

Vector4 Material::GetVector(const std::string& propertyName) const {
    const Value* v = Find(propertyName);
    if (!v) return {};
    if (auto q = std::get_if<Vector4>(v)) return *q;
    if (auto c = std::get_if<Color>(v)) return {c->r, c->g, c->b, c->a};
    return {};
}

Ref<Texture> Material::GetTexture(const std::string& propertyName) const {
    const Value* v = Find(propertyName);
    if (!v) return nullptr;
    auto t = std::get_if<Ref<Texture>>(v);
    // A destroyed texture stays in the map but reads as none.
    return t && IsAlive(*t) ? *t : nullptr;
}

bool Material::HasProperty(const std::string& propertyName) const {
    // True does not mean a value was set: a uniform that is merely declared still reads as zero or
    // none.
    return Find(propertyName) || (shader_ && shader_->DeclaresUniform(propertyName));
}

}  // namespace engine
