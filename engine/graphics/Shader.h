// A GLSL ES 3.00 program with one or more passes, from source files under assets/shaders/:
//   pass 0: NAME.vert + NAME.frag; pass n: NAME.pass<n>.frag (+ NAME.pass<n>.vert if present).
// A missing NAME.vert means the engine's quad vertex shader, Quad.vert. Sources begin with their
// own "#version 300 es" line so compiler line numbers are file line numbers.
// Vertex inputs: a_position (vec2), a_uv (vec2), a_color (vec4); uniform mat4 _ObjectToClip maps
// a_position to clip space. A material property "_X" feeds the uniform "_X" (see Material).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace gl {
class GLProgram;
}

// A shader that does not compile or link; the message names the file and the line.
class ShaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Shader : public Object {
public:
    struct PassSource {
        std::string vertexName, vertex;  // file name (for messages) and text
        std::string fragmentName, fragment;
    };

    Shader(std::string name, std::vector<PassSource> passes);
    ~Shader() override;

    // The shader NAME from the asset directory, loaded once and shared; none (with an error logged)
    // when NAME.frag is missing. Compiles at once when a GL context exists: throws ShaderError.
    static Ref<Shader> Find(const std::string& name);
    // Forgets loaded shaders (tests, after the GL context changes).
    static void ClearCache();

    int passCount() const { return static_cast<int>(passes_.size()); }
    const PassSource& pass(int index) const { return passes_.at(index); }
    // Whether any pass's source declares a uniform of that name.
    bool DeclaresUniform(const std::string& uniformName) const;

    // Renderer side: the compiled program of a pass with these keywords defined, compiled the first
    // time that combination is drawn. Throws ShaderError.
    gl::GLProgram& Program(int pass, const std::set<std::string>& keywords = {});

protected:
    void OnDestroyObject() override;

private:
    std::vector<PassSource> passes_;
    // Per pass, the programs compiled so far by their keywords.
    std::vector<std::map<std::set<std::string>, std::unique_ptr<gl::GLProgram>>> programs_;
};

}  // namespace engine
