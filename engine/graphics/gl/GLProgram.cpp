/*
 * Compiles and links a vertex and fragment shader pair, then lists the active uniforms with their
 * types and locations for the renderer to fill. Compiler messages are rewritten to start with the
 * source's name and line. A failure throws ShaderError after deleting the failed GL object, since
 * a constructor that throws runs no destructor.
 */
#include "engine/graphics/gl/GLProgram.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/graphics/Shader.h"
#include "engine/graphics/gl/GLDevice.h"

namespace engine::gl {

namespace {

// Mesa writes "0:12(5): error: ..."; other drivers "ERROR: 0:12: ...". Both become "FILE:12: ...".
std::string NameLine(std::string line, const std::string& file) {
    if (line.starts_with("ERROR: ")) line.erase(0, 7);
    size_t i = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    // The first number is the source string's index and is skipped; a line without that prefix is
    // kept whole behind the file name.
    if (i == 0 || i >= line.size() || line[i] != ':') return file + ": " + line;
    const size_t lineStart = ++i;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    if (i == lineStart) return file + ": " + line;
    const std::string number = line.substr(lineStart, i - lineStart);
    // Skips Mesa's column: in "0:12(5): error" i moves from 4 to 7, and the result is "FILE:12:
    // error". An unclosed bracket stays in the text.
    if (i < line.size() && line[i] == '(') i = line.find(')', i) == std::string::npos ? i : line.find(')', i) + 1;
    if (i < line.size() && line[i] == ':') ++i;
    while (i < line.size() && line[i] == ' ') ++i;
    return file + ":" + number + ": " + line.substr(i);
}

std::string NameLines(const std::string& log, const std::string& file) {
    std::istringstream in(log);
    std::string line, out;
    while (std::getline(in, line))
        if (!line.empty()) out += NameLine(line, file) + '\n';
    // A driver may give no log, and the error still has to name the file.
    return out.empty() ? file + ": compile failed\n" : out;
}

// The info log of a shader or a program.
std::string InfoLog(GLuint id, bool program) {
    GLint length = 0;
    (program ? glGetProgramiv : glGetShaderiv)(id, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminator and may be 0, so at least one byte is kept for the string
    // to end in.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    (program ? glGetProgramInfoLog : glGetShaderInfoLog)(id, length, nullptr, log.data());
    // Going through a C string cuts the text at the terminator instead of keeping it as a
    // character.
    return log.c_str();
}

GLuint Compile(GLenum stage, const std::string& name, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Read before the shader is deleted, as the log goes with it.
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw ShaderError("shader " + NameLines(log, name));
    }
    return shader;
}

}  // namespace

GLProgram::GLProgram(const std::string& vertexName, const std::string& vertexSource, const std::string& fragmentName,
                     const std::string& fragmentSource)
    : generation_(GLDevice::Generation()), serial_([] {
          // One counter shared by all programs; the first gets 1, so 0 is left unused.
          static uint64_t next = 0;
          return ++next;
      }()) {
    GLDevice::Require("a shader");
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexName, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentName, fragmentSource);
    } catch (...) {
        // The vertex shader already exists and nothing else would delete it.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    // Locations take effect at link time, so these come before glLinkProgram; the renderer's
    // vertex array relies on the same numbers.
    glBindAttribLocation(id_, kPosition, "a_position");
    glBindAttribLocation(id_, kUv, "a_uv");
    glBindAttribLocation(id_, kColor, "a_color");
    glLinkProgram(id_);
    // An attached shader is only marked here and goes when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = InfoLog(id_, true);
        glDeleteProgram(id_);
        throw ShaderError("shader " + vertexName + " + " + fragmentName + ": link failed: " + log);
    }
    GLint count = 0;
    glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id_, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        std::string uniformName(name, static_cast<size_t>(length));
        // GL reports an array as "name[0]". It is stored as "name" so a lookup by plain name finds
        // it, while the location is asked for with the full reported name.
        if (auto bracket = uniformName.find('['); bracket != std::string::npos) uniformName.resize(bracket);
        uniforms_.push_back({uniformName, type, glGetUniformLocation(id_, name)});
    }
}

bool GLProgram::IsCurrent() const { return generation_ == GLDevice::Generation(); }

GLProgram::~GLProgram() {
    // The same id in a newer context could be another program, so it is deleted only in its own.
    if (id_ && generation_ == GLDevice::Generation() && GLDevice::IsAvailable()) glDeleteProgram(id_);
}

}  // namespace engine::gl
