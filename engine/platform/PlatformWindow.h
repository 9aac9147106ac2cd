// The surface the app draws on: an SDL2 window with an OpenGL ES 3.0 context, or, headless, SDL's
// "offscreen" video driver (EGL pbuffer, Mesa llvmpipe) with the same context. Opening it installs
// the frame loop's Events hook (PlatformEvents::Pump) and Render hook (render the cameras, present).
#pragma once

#include <string>

namespace engine {

struct WindowSettings {
    std::string title = "Tessery";
    int width = 540;  // portrait, phone-like
    int height = 960;
    bool headless = false;
};

class PlatformWindow {
public:
    // True when asked for, or when there is no display to open a window on.
    static bool ShouldRunHeadless(bool requested);

    // Throws std::runtime_error when SDL or the GL context cannot start. Opening twice is harmless.
    static void Open(const WindowSettings& settings);
    // Releases the context (GPU objects of live textures are forgotten, not leaked) and the window.
    static void Close();
    static bool IsOpen();
    static bool IsHeadless();

    // Shows the frame drawn so far.
    static void Present();
};

}  // namespace engine
