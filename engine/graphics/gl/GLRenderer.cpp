#include "engine/graphics/gl/GLRenderer.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/gl/GLDevice.h"
#include "engine/graphics/gl/GLProgram.h"
#include "engine/graphics/gl/GLTexture.h"

namespace engine::gl {

namespace {

// Shared objects of the current context: one vertex array and buffer for every quad, and the
// opaque white texture unset samplers read.
struct Shared {
    GLuint vao = 0, vbo = 0;
    GLTexture white;
    int generation = -1;
};
Shared& state() {
    static Shared s;
    return s;
}
Shared& shared() {
    Shared& s = state();
    if (s.generation != GLDevice::Generation()) {
        s.vao = s.vbo = 0;
        s.white.Release();
        glGenVertexArrays(1, &s.vao);
        glGenBuffers(1, &s.vbo);
        glBindVertexArray(s.vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(GLRenderer::Quad), nullptr, GL_STREAM_DRAW);
        using V = GLRenderer::Vertex;
        glEnableVertexAttribArray(GLProgram::kPosition);
        glVertexAttribPointer(GLProgram::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(V), (void*)offsetof(V, x));
        glEnableVertexAttribArray(GLProgram::kUv);
        glVertexAttribPointer(GLProgram::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(V), (void*)offsetof(V, u));
        glEnableVertexAttribArray(GLProgram::kColor);
        glVertexAttribPointer(GLProgram::kColor, 4, GL_FLOAT, GL_FALSE, sizeof(V), (void*)offsetof(V, color));
        const uint8_t white[4] = {255, 255, 255, 255};
        s.white.Upload(1, 1, TextureFormat::RGBA32, white);
        s.generation = GLDevice::Generation();
    }
    return s;
}

void BindSampler(int unit, GLTexture& gpu, FilterMode mode) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, gpu.id());
    const GLint filter = mode == FilterMode::Bilinear && gpu.filterable() ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

const std::string kTexelSuffix = "_TexelSize";

// The texture a sampler (or a "_T_TexelSize" uniform) refers to, if any.
Texture* TextureFor(const GLRenderer::DrawCall& call, const std::string& samplerName, Ref<Texture>& keep) {
    if (samplerName == "_MainTex" && call.mainTexture) return call.mainTexture;
    keep = call.material->GetTexture(samplerName);
    return keep.get();
}

void SetUniforms(const GLProgram& program, const GLRenderer::DrawCall& call) {
    const Material& m = *call.material;
    // GPU copies first: making or uploading one binds it on the active unit, which would undo a
    // sampler bound earlier in the same draw.
    std::vector<std::pair<GLTexture*, FilterMode>> samplers;
    for (const auto& u : program.uniforms()) {
        if (u.type != GL_SAMPLER_2D) continue;
        Ref<Texture> keep;
        Texture* t = TextureFor(call, u.name, keep);
        samplers.push_back(IsAlive(t) ? std::pair{&t->GpuTexture(), t->filterMode}
                                      : std::pair{&shared().white, FilterMode::Point});
    }
    int unit = 0;
    for (const auto& u : program.uniforms()) {
        const std::string& n = u.name;
        switch (u.type) {
            case GL_SAMPLER_2D:
                BindSampler(unit, *samplers[static_cast<size_t>(unit)].first,
                            samplers[static_cast<size_t>(unit)].second);
                glUniform1i(u.location, unit++);
                break;
            case GL_FLOAT: glUniform1f(u.location, n == "_Time" ? Time::time() : m.GetFloat(n)); break;
            case GL_INT:
            case GL_BOOL: glUniform1i(u.location, m.GetInt(n)); break;
            case GL_FLOAT_VEC2: {
                const Vector4 v = m.GetVector(n);
                glUniform2f(u.location, v.x, v.y);
                break;
            }
            case GL_FLOAT_VEC3: {
                const Vector4 v = m.GetVector(n);
                glUniform3f(u.location, v.x, v.y, v.z);
                break;
            }
            case GL_FLOAT_VEC4: {
                Vector4 v = m.GetVector(n);
                if (n.size() > kTexelSuffix.size() && n.ends_with(kTexelSuffix) && !m.properties().contains(n)) {
                    Ref<Texture> keep;
                    if (Texture* t = TextureFor(call, n.substr(0, n.size() - kTexelSuffix.size()), keep);
                        IsAlive(t) && t->width() > 0)
                        v = {1.f / float(t->width()), 1.f / float(t->height()), float(t->width()), float(t->height())};
                }
                glUniform4f(u.location, v.x, v.y, v.z, v.w);
                break;
            }
            case GL_FLOAT_MAT4:
                if (n == "_ObjectToClip") glUniformMatrix4fv(u.location, 1, GL_FALSE, call.objectToClip.m);
                break;
            default: break;
        }
    }
}

}  // namespace

GLRenderer::Quad GLRenderer::FullTargetQuad() {
    const Color w = Color::White();
    return {{-1, -1, 0, 0, w}, {1, -1, 1, 0, w}, {-1, 1, 0, 1, w}, {1, 1, 1, 1, w}};
}

void GLRenderer::BindTarget(Texture* target, int screenWidth, int screenHeight) {
    GLDevice::Require("drawing");
    if (target) {
        GLTexture& gpu = target->GpuTexture();
        glBindFramebuffer(GL_FRAMEBUFFER, gpu.Framebuffer());
        glViewport(0, 0, gpu.width(), gpu.height());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenWidth, screenHeight);
    }
}

void GLRenderer::Clear(Color c) {
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLRenderer::Draw(const DrawCall& call) {
    GLDevice::Require("drawing");
    if (!call.material || !call.material->shader()) throw std::invalid_argument("draw without a shader");
    GLProgram& program = call.material->shader()->Program(call.pass, call.material->shaderKeywords());
    Shared& s = shared();
    glUseProgram(program.id());
    SetUniforms(program, call);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (call.scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor((*call.scissor)[0], (*call.scissor)[1], (*call.scissor)[2], (*call.scissor)[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (call.alphaBlend) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(Quad), &call.quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

void GLRenderer::Copy(Texture& source, Texture& destination) {
    GLDevice::Require("a GPU copy");
    // The GPU copies' own sizes: a resized Texture2D keeps its old GPU size until Apply.
    GLTexture& from = source.GpuTexture();
    CopyRegion(source, destination, 0, 0, from.width(), from.height());
}

void GLRenderer::CopyRegion(Texture& source, Texture& destination, int x, int y, int width, int height) {
    GLDevice::Require("a GPU copy");
    GLTexture& from = source.GpuTexture();
    GLTexture& to = destination.GpuTexture();
    // Both framebuffers first: making one binds it.
    const GLuint read = from.Framebuffer(), draw = to.Framebuffer();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw);
    glBlitFramebuffer(x, y, x + width, y + height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TextureFormat GLRenderer::ReadLayout(TextureFormat gpuLayout) {
    return gpuLayout == TextureFormat::RGBA4444 ? TextureFormat::RGBA32 : gpuLayout;
}

void GLRenderer::ReadPixels(Texture& source, std::span<uint8_t> out) {
    GLDevice::Require("a read-back");
    const TextureFormat layout = ReadLayout(source.gpuLayout());
    GLTexture& gpu = source.GpuTexture();
    RequireReadSize(gpu.width(), gpu.height(), layout, out.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, gpu.width(), gpu.height(), GL_RGBA, ReadType(layout), out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

unsigned GLRenderer::ReadType(TextureFormat layout) {
    return layout == TextureFormat::RGBAFloat ? GL_FLOAT : GL_UNSIGNED_BYTE;
}

void GLRenderer::RequireReadSize(int width, int height, TextureFormat layout, size_t bytes) {
    const size_t expected = size_t(width) * size_t(height) * PixelFormat::BytesPerPixel(layout);
    if (bytes != expected)
        throw std::invalid_argument("read-back of " + std::to_string(width) + "x" + std::to_string(height) +
                                    " pixels needs " + std::to_string(expected) + " bytes, not " +
                                    std::to_string(bytes));
}

void GLRenderer::ReleaseResources() {
    Shared& s = state();
    if (s.generation != GLDevice::Generation()) return;
    if (s.vbo) glDeleteBuffers(1, &s.vbo);
    if (s.vao) glDeleteVertexArrays(1, &s.vao);
    s.white.Release();
    s.vao = s.vbo = 0;
    s.generation = -1;
}

}  // namespace engine::gl
