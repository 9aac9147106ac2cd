#include "engine/graphics/gl/GLRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/Texture2D.h"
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

// A draw with every value it sends to GL worked out: what a recorded frame keeps and hashes.
struct PreparedDraw {
    struct Value {
        GLint location;
        GLenum type;
        std::array<float, 4> f{};
        GLint i = 0;
        bool isTime = false;  // _Time: left out of the frame's hash
    };
    struct Sampler {
        GLint location;
        Ref<Texture> keep;
        Texture* texture;  // none: the shared white texture
        FilterMode filter;
    };
    GLProgram* program = nullptr;
    std::vector<Value> values;
    std::vector<Sampler> samplers;
    Matrix4x4 objectToClip;
    GLRenderer::Quad quad{};
    bool alphaBlend = false;
    std::optional<GLRenderer::PixelRect> scissor;
    bool readsTime = false;
    std::optional<Rect> timeVaryingArea;
    const Material* material = nullptr;
    uint64_t materialVersion = 0;
};

PreparedDraw Prepare(const GLRenderer::DrawCall& call) {
    const Material& m = *call.material;
    PreparedDraw d;
    d.program = &call.material->shader()->Program(call.pass, call.material->shaderKeywords());
    d.objectToClip = call.objectToClip;
    d.quad = call.quad;
    d.alphaBlend = call.alphaBlend;
    d.scissor = call.scissor;
    d.timeVaryingArea = m.timeVaryingArea();
    d.material = &m;
    d.materialVersion = m.version();
    for (const auto& u : d.program->uniforms()) {
        const std::string& n = u.name;
        PreparedDraw::Value v{u.location, u.type};
        switch (u.type) {
            case GL_SAMPLER_2D: {
                Ref<Texture> keep;
                Texture* t = TextureFor(call, n, keep);
                d.samplers.push_back(
                    {u.location, keep, IsAlive(t) ? t : nullptr, IsAlive(t) ? t->filterMode : FilterMode::Point});
                continue;
            }
            case GL_FLOAT:
                v.isTime = n == "_Time";
                d.readsTime = d.readsTime || v.isTime;
                v.f[0] = v.isTime ? Time::time() : m.GetFloat(n);
                break;
            case GL_INT:
            case GL_BOOL: v.i = m.GetInt(n); break;
            case GL_FLOAT_VEC2:
            case GL_FLOAT_VEC3:
            case GL_FLOAT_VEC4: {
                Vector4 vec = m.GetVector(n);
                if (u.type == GL_FLOAT_VEC4 && n.size() > kTexelSuffix.size() && n.ends_with(kTexelSuffix) &&
                    !m.properties().contains(n)) {
                    Ref<Texture> keep;
                    if (Texture* t = TextureFor(call, n.substr(0, n.size() - kTexelSuffix.size()), keep);
                        IsAlive(t) && t->width() > 0)
                        vec = {1.f / float(t->width()), 1.f / float(t->height()), float(t->width()),
                               float(t->height())};
                }
                v.f = {vec.x, vec.y, vec.z, vec.w};
                break;
            }
            case GL_FLOAT_MAT4:
                if (n != "_ObjectToClip") continue;
                break;
            default: continue;
        }
        d.values.push_back(v);
    }
    return d;
}

void Submit(const PreparedDraw& d, const std::optional<GLRenderer::PixelRect>& scissor) {
    Shared& s = shared();
    glUseProgram(d.program->id());
    // GPU copies first: making or uploading one binds it on the active unit, which would undo a
    // sampler bound earlier in the same draw.
    std::vector<GLTexture*> gpu;
    gpu.reserve(d.samplers.size());
    for (const auto& sampler : d.samplers)
        gpu.push_back(IsAlive(sampler.texture) ? &sampler.texture->GpuTexture() : &s.white);
    int unit = 0;
    for (const auto& sampler : d.samplers) {
        BindSampler(unit, *gpu[static_cast<size_t>(unit)], sampler.filter);
        glUniform1i(sampler.location, unit++);
    }
    for (const auto& v : d.values) {
        switch (v.type) {
            case GL_FLOAT: glUniform1f(v.location, v.f[0]); break;
            case GL_INT:
            case GL_BOOL: glUniform1i(v.location, v.i); break;
            case GL_FLOAT_VEC2: glUniform2f(v.location, v.f[0], v.f[1]); break;
            case GL_FLOAT_VEC3: glUniform3f(v.location, v.f[0], v.f[1], v.f[2]); break;
            case GL_FLOAT_VEC4: glUniform4f(v.location, v.f[0], v.f[1], v.f[2], v.f[3]); break;
            case GL_FLOAT_MAT4: glUniformMatrix4fv(v.location, 1, GL_FALSE, d.objectToClip.m); break;
            default: break;
        }
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor((*scissor)[0], (*scissor)[1], (*scissor)[2], (*scissor)[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (d.alphaBlend) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(GLRenderer::Quad), &d.quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

std::optional<GLRenderer::PixelRect> Intersect(const std::optional<GLRenderer::PixelRect>& a,
                                               const std::optional<GLRenderer::PixelRect>& b) {
    if (!a) return b;
    if (!b) return a;
    const int x0 = std::max((*a)[0], (*b)[0]), y0 = std::max((*a)[1], (*b)[1]);
    const int x1 = std::min((*a)[0] + (*a)[2], (*b)[0] + (*b)[2]);
    const int y1 = std::min((*a)[1] + (*a)[3], (*b)[1] + (*b)[3]);
    return GLRenderer::PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The target pixels the part of the quad at texture coordinates `area` covers, a pixel wider all
// round for filtering and rounding, clipped to the target.
GLRenderer::PixelRect PixelsCovered(const PreparedDraw& d, int width, int height, const std::optional<Rect>& area) {
    const auto& q = d.quad;
    const float du = q.bottomRight.u - q.bottomLeft.u, dv = q.topLeft.v - q.bottomLeft.v;
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // of the quad, from its bottom-left corner
    if (area && du != 0 && dv != 0) {
        u0 = std::clamp((area->xMin() - q.bottomLeft.u) / du, 0.f, 1.f);
        u1 = std::clamp((area->xMax() - q.bottomLeft.u) / du, 0.f, 1.f);
        v0 = std::clamp((area->yMin() - q.bottomLeft.v) / dv, 0.f, 1.f);
        v1 = std::clamp((area->yMax() - q.bottomLeft.v) / dv, 0.f, 1.f);
    }
    float xMin = 1e30f, yMin = 1e30f, xMax = -1e30f, yMax = -1e30f;
    for (float s : {u0, u1})
        for (float t : {v0, v1}) {
            const float x =
                q.bottomLeft.x + s * (q.bottomRight.x - q.bottomLeft.x) + t * (q.topLeft.x - q.bottomLeft.x);
            const float y =
                q.bottomLeft.y + s * (q.bottomRight.y - q.bottomLeft.y) + t * (q.topLeft.y - q.bottomLeft.y);
            const Vector3 clip = d.objectToClip.MultiplyPoint({x, y, 0});
            const float px = (clip.x + 1.f) * 0.5f * float(width), py = (clip.y + 1.f) * 0.5f * float(height);
            xMin = std::min(xMin, px);
            xMax = std::max(xMax, px);
            yMin = std::min(yMin, py);
            yMax = std::max(yMax, py);
        }
    const int x0 = std::clamp(int(std::floor(xMin)) - 1, 0, width), x1 = std::clamp(int(std::ceil(xMax)) + 1, 0, width);
    const int y0 = std::clamp(int(std::floor(yMin)) - 1, 0, height),
              y1 = std::clamp(int(std::ceil(yMax)) + 1, 0, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// FNV-1a over the bytes of what a recorded frame sends.
struct Hasher {
    uint64_t value = 1469598103934665603ull;
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&v, sizeof v);
    }
};

// What a recorded op was, to tell which screen pixels the same op of a later frame changes.
struct OpSignature {
    enum class Kind { Bind, Clear, Draw } kind = Kind::Bind;
    bool onScreen = true;
    uint64_t geometry = 0;  // a bind or clear: all of it; a draw: where it lands (GeometryOf)
    uint64_t content = 0;   // a draw: ContentOf
    int materialId = 0;
    uint64_t materialVersion = 0;
    struct Sampled {
        int id = 0;  // 0: none
        uint64_t version = 0;
        int width = 0, height = 0;
    };
    std::vector<Sampled> textures;  // a draw's, sampler by sampler
    int targetWidth = 0, targetHeight = 0;
    GLRenderer::PixelRect covered{};  // a draw on the screen: every pixel its quad may touch
};

// The ops of the frame the screen shows.
std::vector<OpSignature>& shownOps() {
    static std::vector<OpSignature> ops;
    return ops;
}

// The frame being recorded: binds, clears and draws in order, and what is known of them.
struct Recording {
    struct Op {
        enum class Kind { Bind, Clear, Draw } kind = Kind::Bind;
        Texture* target = nullptr;  // Bind: none for the screen
        int width = 0, height = 0;  // Bind
        Color color;                // Clear
        PreparedDraw draw;          // Draw
    };
    bool active = false;
    std::vector<Op> ops;
    std::vector<OpSignature> signatures;  // one an op
    bool onScreen = true;
    int width = 0, height = 0;
    Hasher hash;
    GLRenderer::FrameSummary summary;
};
Recording& recording() {
    static Recording r;
    return r;
}

Texture*& screenStandIn() {
    static Texture* t = nullptr;
    return t;
}

void HashTexture(Hasher& h, const Texture* t) {
    if (!IsAlive(t)) {
        h.Add(-1);
        return;
    }
    h.Add(t->GetInstanceID());
    h.Add(t->contentVersion());
    h.Add(t->width());
    h.Add(t->height());
}

// Where a draw lands: all it sends but its program, values and textures.
uint64_t GeometryOf(const PreparedDraw& d) {
    Hasher h;
    h.Add(d.objectToClip);
    h.Add(d.quad);
    h.Add(d.alphaBlend);
    h.Add(d.scissor.has_value());
    if (d.scissor) h.Add(*d.scissor);
    return h.value;
}

// What a draw puts there: its program, values (but the time) and textures.
uint64_t ContentOf(const PreparedDraw& d) {
    Hasher h;
    h.Add(d.program->serial());
    h.Add(d.readsTime);
    for (const auto& v : d.values) {
        h.Add(v.location);
        if (v.isTime) continue;
        h.Add(v.f);
        h.Add(v.i);
    }
    for (const auto& s : d.samplers) {
        h.Add(s.location);
        HashTexture(h, s.texture);
        h.Add(s.filter);
    }
    return h.value;
}

// The screen pixels of the draw's quad that the changes since `shown` may alter, when they are all
// known: each texture's changed texels, a texel wider for filtering, and the areas its material
// declared for its own changes (its program's textures with them) and those of its textures. None
// when any change is not known so.
std::optional<GLRenderer::PixelRect> ChangedByKnownChanges(const OpSignature& shown, const OpSignature& now,
                                                           const PreparedDraw& d) {
    if (shown.materialId != now.materialId) return std::nullopt;
    std::optional<Rect> uv;
    const auto add = [&uv](Rect area) { uv = uv ? Rect::Union(*uv, area) : area; };
    const bool materialChanged = shown.materialVersion != now.materialVersion;
    if (materialChanged) {
        const auto area =
            d.material->changeRecord().DeclaredSince(shown.materialVersion, now.materialVersion, d.material);
        if (!area) return std::nullopt;
        add(*area);
    }
    // Without a change of the material its program samples the same textures, one by one.
    if (!materialChanged && shown.textures.size() != now.textures.size()) return std::nullopt;
    bool texturesChanged = false;
    for (size_t j = 0; j < now.textures.size(); ++j) {
        const auto& after = now.textures[j];
        const auto before = std::find_if(shown.textures.begin(), shown.textures.end(),
                                         [&](const OpSignature::Sampled& s) { return s.id == after.id; });
        if (before != shown.textures.end() && before->version == after.version && before->width == after.width &&
            before->height == after.height)
            continue;
        texturesChanged = true;
        // A texture the material's new program samples shows only as the material declared.
        if (before == shown.textures.end() && materialChanged) continue;
        const Texture* t = d.samplers[j].texture;
        if (!t || before == shown.textures.end()) return std::nullopt;
        // Region uploads tell which texels changed, while the size stays.
        const bool resized = before->width != after.width || before->height != after.height;
        const auto* picture = dynamic_cast<const Texture2D*>(t);
        if (const auto texels = picture && !resized ? picture->ChangedSince(before->version) : std::nullopt) {
            if (texels->Empty()) continue;
            const float w = float(t->width()), h = float(t->height());
            add(Rect(float(texels->x - 1) / w, float(texels->y - 1) / h, float(texels->width + 2) / w,
                     float(texels->height + 2) / h));
            continue;
        }
        const auto area = t->changeRecord().DeclaredSince(before->version, after.version, d.material);
        if (!area) return std::nullopt;
        add(*area);
    }
    // Values that moved without a change of the material or a texture (a texture's size): unknown.
    if (!materialChanged && !texturesChanged) return std::nullopt;
    if (!uv) return GLRenderer::PixelRect{0, 0, 0, 0};
    return PixelsCovered(d, now.targetWidth, now.targetHeight, uv);
}

// The screen pixels where the recorded frame differs from the one shown, op by op; none when it
// differs elsewhere or in an unknown way (other ops, a clear, a draw into a texture).
std::optional<GLRenderer::PixelRect> ChangedOnScreen(const Recording& r) {
    const auto& shown = shownOps();
    if (shown.size() != r.signatures.size()) return std::nullopt;
    std::optional<GLRenderer::PixelRect> changed;
    for (size_t i = 0; i < shown.size(); ++i) {
        const OpSignature &before = shown[i], &now = r.signatures[i];
        if (before.kind != now.kind || before.onScreen != now.onScreen || before.geometry != now.geometry) {
            if (now.kind != OpSignature::Kind::Draw || !now.onScreen) return std::nullopt;
        } else if (now.kind != OpSignature::Kind::Draw || now.content == before.content) {
            continue;
        }
        if (!now.onScreen || before.targetWidth != now.targetWidth || before.targetHeight != now.targetHeight)
            return std::nullopt;
        // A draw that moved changes where it was and where it is; one that stayed, what is known.
        auto rect = before.geometry == now.geometry ? ChangedByKnownChanges(before, now, r.ops[i].draw) : std::nullopt;
        if (!rect) rect = GLRenderer::Union(before.covered, now.covered);
        if ((*rect)[2] > 0 && (*rect)[3] > 0) changed = changed ? GLRenderer::Union(*changed, *rect) : *rect;
    }
    return changed ? changed : GLRenderer::PixelRect{0, 0, 0, 0};
}

// Binds `target` (none: the screen, or what stands in for it) and sets the viewport.
void BindNow(Texture* target, int screenWidth, int screenHeight) {
    if (!target) target = screenStandIn();
    if (target) {
        GLTexture& gpu = target->GpuTexture();
        glBindFramebuffer(GL_FRAMEBUFFER, gpu.Framebuffer());
        glViewport(0, 0, gpu.width(), gpu.height());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenWidth, screenHeight);
    }
}

// The texture that the next draws write into, when it is not the screen: its contents change.
Texture* boundTexture = nullptr;

}  // namespace

GLRenderer::PixelRect GLRenderer::Union(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a[0], b[0]), y0 = std::min(a[1], b[1]);
    const int x1 = std::max(a[0] + a[2], b[0] + b[2]), y1 = std::max(a[1] + a[3], b[1] + b[3]);
    return {x0, y0, x1 - x0, y1 - y0};
}

GLRenderer::Quad GLRenderer::FullTargetQuad() {
    const Color w = Color::White();
    return {{-1, -1, 0, 0, w}, {1, -1, 1, 0, w}, {-1, 1, 0, 1, w}, {1, 1, 1, 1, w}};
}

void GLRenderer::BindTarget(Texture* target, int screenWidth, int screenHeight) {
    GLDevice::Require("drawing");
    if (Recording& r = recording(); r.active) {
        Recording::Op op;
        op.kind = Recording::Op::Kind::Bind;
        op.target = target;
        op.width = screenWidth;
        op.height = screenHeight;
        r.ops.push_back(std::move(op));
        r.onScreen = target == nullptr;
        r.width = target ? target->width() : screenWidth;
        r.height = target ? target->height() : screenHeight;
        Hasher bind;
        bind.Add(r.onScreen);
        HashTexture(bind, target);
        bind.Add(r.width);
        bind.Add(r.height);
        r.hash.Add(bind.value);
        OpSignature signature;
        signature.onScreen = r.onScreen;
        signature.geometry = bind.value;
        r.signatures.push_back(std::move(signature));
        return;
    }
    BindNow(target, screenWidth, screenHeight);
    boundTexture = target;
}

void GLRenderer::Clear(Color c) {
    if (Recording& r = recording(); r.active) {
        Recording::Op op;
        op.kind = Recording::Op::Kind::Clear;
        op.color = c;
        r.ops.push_back(op);
        Hasher clear;
        clear.Add(c);
        r.hash.Add(clear.value);
        OpSignature signature;
        signature.kind = OpSignature::Kind::Clear;
        signature.onScreen = r.onScreen;
        signature.geometry = clear.value;
        r.signatures.push_back(std::move(signature));
        return;
    }
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (boundTexture) boundTexture->NoteGpuWrite();
}

void GLRenderer::Draw(const DrawCall& call) {
    GLDevice::Require("drawing");
    if (!call.material || !call.material->shader()) throw std::invalid_argument("draw without a shader");
    PreparedDraw d = Prepare(call);
    if (Recording& r = recording(); r.active) {
        OpSignature signature;
        signature.kind = OpSignature::Kind::Draw;
        signature.onScreen = r.onScreen;
        signature.geometry = GeometryOf(d);
        signature.content = ContentOf(d);
        signature.materialId = d.material->GetInstanceID();
        signature.materialVersion = d.materialVersion;
        for (const auto& s : d.samplers)
            signature.textures.push_back(
                IsAlive(s.texture) ? OpSignature::Sampled{s.texture->GetInstanceID(), s.texture->contentVersion(),
                                                          s.texture->width(), s.texture->height()}
                                   : OpSignature::Sampled{});
        signature.targetWidth = r.width;
        signature.targetHeight = r.height;
        signature.covered = PixelsCovered(d, r.width, r.height, std::nullopt);
        r.hash.Add(signature.geometry);
        r.hash.Add(signature.content);
        r.signatures.push_back(std::move(signature));
        if (d.readsTime) {
            if (r.onScreen) {
                const PixelRect covered = PixelsCovered(d, r.width, r.height, d.timeVaryingArea);
                auto& animated = r.summary.animatedOnScreen;
                animated = animated ? GLRenderer::Union(*animated, covered) : covered;
            } else {
                r.summary.animatedOffScreen = true;
            }
        }
        Recording::Op op;
        op.kind = Recording::Op::Kind::Draw;
        op.draw = std::move(d);
        r.ops.push_back(std::move(op));
        return;
    }
    Submit(d, d.scissor);
    if (boundTexture) boundTexture->NoteGpuWrite();
}

void GLRenderer::BeginRecording() {
    Recording& r = recording();
    r = Recording{};
    r.active = true;
}

GLRenderer::FrameSummary GLRenderer::EndRecording() {
    Recording& r = recording();
    r.active = false;
    r.summary.hash = r.hash.value;
    r.summary.changedOnScreen = ChangedOnScreen(r);
    return r.summary;
}

void GLRenderer::Replay(std::optional<PixelRect> screenScissor) {
    Recording& r = recording();
    r.active = false;
    bool onScreen = true;
    for (const auto& op : r.ops) {
        switch (op.kind) {
            case Recording::Op::Kind::Bind:
                BindNow(op.target, op.width, op.height);
                onScreen = op.target == nullptr;
                break;
            case Recording::Op::Kind::Clear: {
                const auto scissor = onScreen ? screenScissor : std::nullopt;
                if (scissor) {
                    glEnable(GL_SCISSOR_TEST);
                    glScissor((*scissor)[0], (*scissor)[1], (*scissor)[2], (*scissor)[3]);
                }
                glClearColor(op.color.r, op.color.g, op.color.b, op.color.a);
                glClear(GL_COLOR_BUFFER_BIT);
                glDisable(GL_SCISSOR_TEST);
                break;
            }
            case Recording::Op::Kind::Draw:
                Submit(op.draw, Intersect(op.draw.scissor, onScreen ? screenScissor : std::nullopt));
                break;
        }
    }
    // A texture drawn into by the frame changes only as the frame's hash says: it is no news.
    shownOps() = std::move(r.signatures);
    DiscardRecording();
    boundTexture = nullptr;
}

void GLRenderer::DiscardRecording() { recording() = Recording{}; }

void GLRenderer::SetScreenTarget(Texture* standIn) { screenStandIn() = standIn; }

void GLRenderer::CopyToScreen(Texture& frame, int width, int height) {
    GLDevice::Require("presenting");
    GLTexture& from = frame.GpuTexture();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, from.width(), from.height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
    destination.NoteGpuWrite();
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
