#include "engine/platform/PlatformWindow.h"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdlib>
#include <stdexcept>

#include "engine/async/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/graphics/GraphicsContext.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/platform/PlatformBackends.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/services/UrlOpener.h"

namespace engine {

namespace {

struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool headless = false;
    int eventsHook = 0, renderHook = 0;
};
State state;

#ifndef __EMSCRIPTEN__
bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
#endif

[[noreturn]] void Fail(const std::string& what) {
    const std::string message = what + ": " + SDL_GetError();
    PlatformWindow::Close();
    throw std::runtime_error(message);
}

void ReadDisplay() {
    const int display = SDL_GetWindowDisplayIndex(state.window);
    float ddpi = 0;
    if (!state.headless && display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        Screen::SetDpi(ddpi);
    SDL_DisplayMode mode{};
    if (!state.headless && display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        Screen::SetRefreshRate({static_cast<uint32_t>(mode.refresh_rate), 1});
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(state.window, &w, &h);
    Screen::OnResized(w, h);
}

}  // namespace

bool PlatformWindow::ShouldRunHeadless(bool requested) {
#ifdef __EMSCRIPTEN__
    (void)requested;
    return false;  // a page always has its canvas, also for what runs headless elsewhere (?demo)
#else
    return requested || (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY"));
#endif
}

void PlatformWindow::Open(const WindowSettings& settings) {
    if (state.window) return;
#ifdef __GLIBC__
    // Every thread allocates from one heap, set before SDL and the driver start theirs: pictures
    // made on a worker are freed on the main thread, and what a worker's own heap kept of them
    // would stay resident beside the next picture, reused by nobody.
    mallopt(M_ARENA_MAX, 1);
#endif
    state.headless = settings.headless;
    if (state.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) Fail("SDL video");
    // SDL's video layer and the GL driver stay loaded for the life of the process: unloading Mesa
    // when the window closes saves nothing, and unmapped driver code hides the driver's own
    // allocations from the leak checker's library-name suppressions.
    static const bool driverLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)driverLoaded;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (state.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    state.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, flags);
    if (!state.window) Fail("SDL window");
    state.context = SDL_GL_CreateContext(state.window);
    if (!state.context) Fail("OpenGL ES 3.0 context");
    SDL_GL_MakeCurrent(state.window, state.context);
    SDL_GL_SetSwapInterval(state.headless ? 0 : 1);
    GraphicsContext::OnCreated();
    PlatformBackends::Connect();
    ReadDisplay();
    Screen::SetResizeHandler([](int w, int h) {
        if (state.window) SDL_SetWindowSize(state.window, w, h);
    });
    if (!state.headless) UrlOpener::SetHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });

    state.eventsHook = FrameHooks::Add(FrameStage::Events, [] { PlatformEvents::Pump(); });
    state.renderHook = FrameHooks::Add(FrameStage::Render, [] {
        // A frame that changes nothing on the screen is neither drawn nor presented.
        if (SceneRenderer::RenderFrame() != SceneRenderer::Drawn::Nothing) Present();
    });
    Log::Info(std::string("Graphics: ") + (state.headless ? "headless" : "window") + ", " +
              SDL_GetCurrentVideoDriver() + ", " + GraphicsContext::RendererName());
}

void PlatformWindow::Close() {
    if (state.eventsHook) FrameHooks::Remove(state.eventsHook);
    if (state.renderHook) FrameHooks::Remove(state.renderHook);
    state.eventsHook = state.renderHook = 0;
    Screen::SetResizeHandler(nullptr);
    UrlOpener::SetHandler(nullptr);
    GraphicsContext::OnLost();
    if (state.context) SDL_GL_DeleteContext(state.context);
    if (state.window) SDL_DestroyWindow(state.window);
    state.context = nullptr;
    state.window = nullptr;
}

bool PlatformWindow::IsOpen() { return state.window != nullptr; }
bool PlatformWindow::IsHeadless() { return state.headless; }

void PlatformWindow::Present() {
    if (state.window) SDL_GL_SwapWindow(state.window);
}

}  // namespace engine
