// A linked GL program and its active uniforms. Vertex inputs are bound to fixed locations:
// a_position 0, a_uv 1, a_color 2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

class GLProgram {
public:
    enum Attribute : unsigned { kPosition = 0, kUv = 1, kColor = 2 };

    struct Uniform {
        std::string name;
        unsigned type;  // GL type enum
        int location;
    };

    // Throws ShaderError with "FILE:LINE: message" lines from the compiler.
    GLProgram(const std::string& vertexName, const std::string& vertexSource, const std::string& fragmentName,
              const std::string& fragmentSource);
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;
    ~GLProgram();

    unsigned id() const { return id_; }
    // Unique for the life of the process, unlike GL's names and addresses, which come back.
    uint64_t serial() const { return serial_; }
    // False once the context it was linked in is gone.
    bool IsCurrent() const;
    const std::vector<Uniform>& uniforms() const { return uniforms_; }

private:
    unsigned id_ = 0;
    int generation_;
    uint64_t serial_;
    std::vector<Uniform> uniforms_;
};

}  // namespace engine::gl
