/*
 * Draws interface quads through GLRenderer, one call per command, in the target's pixel
 * coordinates. RenderScene joins the scene's draw list and the diagnostic pass's commands, then
 * hands them to Render. Commands without a material share one cached material whose parameters are
 * rewritten before each draw. Reset drops that material, and the next use creates it again.
 */
#include "engine/ui/gl/UIRenderer.h"

#include <set>
#include <string>

#include "engine/core/GlobalState.h"
#include "engine/core/Log.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/gl/GLRenderer.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

namespace {

Ref<Material> material;

Ref<Material>& DefaultMaterial() {
    // The shader is checked as well, since a live material whose shader is gone has to be rebuilt.
    if (!IsAlive(material) || !IsAlive(material->shader())) material = Material::Create("UI");
    return material;
}

gl::GLRenderer::Quad QuadOf(const UIDrawCommand& c) {
    const auto v = [&](int i, float u, float w) {
        return gl::GLRenderer::Vertex{c.corners[i].x, c.corners[i].y, u, w, c.color};
    };
    // Corners are passed as bottom-left, bottom-right, top-left, top-right, not in the command's
    // own order. Texture coordinates span the full 0 to 1; for the default look, the command's uv
    // part travels in _UvRect.
    return {v(0, 0, 0), v(3, 1, 0), v(1, 0, 1), v(2, 1, 1)};
}

}  // namespace

void UIRenderer::Render(const std::vector<UIDrawCommand>& commands, Texture* target) {
    // Returns before binding, so an empty list leaves the current target as it is.
    if (commands.empty()) return;
    const int width = target ? target->width() : Screen::width();
    const int height = target ? target->height() : Screen::height();
    gl::GLRenderer::BindTarget(target, width, height);
    // Pixels count from the bottom-left: on a target 800 wide, x = 400 lands at 0 in clip space.
    const Matrix4x4 toClip = Matrix4x4::Ortho(0, float(width), 0, float(height), -1, 1);
    // Static, so a failure that recurs frame after frame is logged once.
    static std::set<std::string> reported;
    for (const auto& c : commands) {
        // This local hides the cached reference of the same name; null selects the default look.
        Material* material = c.material.get();
        if (!material) {
            material = DefaultMaterial().get();
            // All the parameters are set each time because the material is shared; one left out
            // would keep the previous command's value.
            material->SetVector("_RectSize", {c.pixelSize.x, c.pixelSize.y, 0, 0});
            material->SetVector("_UvRect", {c.uv.x, c.uv.y, c.uv.width, c.uv.height});
            material->SetFloat("_CornerRadius", c.cornerRadius);
            material->SetFloat("_Softness", c.softness);
            material->SetFloat("_FillRadial", c.radialFill ? 1.f : 0.f);
            material->SetFloat("_FillAmount", c.fillAmount);
        }
        gl::GLRenderer::DrawCall call;
        call.material = material;
        call.objectToClip = toClip;
        call.quad = QuadOf(c);
        call.alphaBlend = c.alphaBlend;
        // Without a texture the default look's unset sampler reads white: a flat colour.
        call.mainTexture = IsAlive(c.texture) ? c.texture.get() : nullptr;
        try {
            gl::GLRenderer::Draw(call);
        } catch (const std::exception& e) {
            if (reported.insert(e.what()).second) Log::Error(std::string("Interface drawing failed: ") + e.what());
        }
    }
}

void UIRenderer::RenderScene(Texture* target) {
    auto commands = UIDrawList::Build();
    // The diagnostic pass draws on top; it may draw into render textures of its own first.
    try {
        // If the pass throws, nothing of it is added and the scene's own interface is still drawn.
        auto immediate = GUI::RunPass();
        commands.insert(commands.end(), immediate.begin(), immediate.end());
    } catch (const std::exception& e) {
        static std::set<std::string> reported;
        if (reported.insert(e.what()).second) Log::Error(std::string("Diagnostic pass failed: ") + e.what());
    }
    // Render binds the target itself, which is needed after a pass that may have drawn elsewhere.
    Render(commands, target);
}

void UIRenderer::Reset() { material.reset(); }

namespace {
// A clean start: no cached material.
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register(ResetStage::State, [] { UIRenderer::Reset(); });
}  // namespace

}  // namespace engine
