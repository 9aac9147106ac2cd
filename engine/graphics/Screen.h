// The display the app draws on: size in pixels, density, safe area and refresh rate. The platform
// layer keeps these current (window resizes, display changes); headless, they are settings that
// tests change through SetResolution and the setters below.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"

namespace engine {

struct RefreshRate {
    uint32_t numerator = 60;
    uint32_t denominator = 1;
    double value() const { return denominator ? double(numerator) / double(denominator) : 0.0; }
};

class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr float kDefaultDpi = 160.f;

    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    // The part of the screen not covered by notches or rounded corners; the whole screen by default.
    static Rect safeArea();
    static RefreshRate refreshRate() { return refreshRate_; }

    // Frames per second the frame loop aims for; 0 or less means as fast as presenting allows.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Resizes the window (when there is one) and the screen.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi) { dpi_ = dpi; }
    static void SetSafeArea(Rect area) {
        safeArea_ = area;
        hasSafeArea_ = true;
    }
    static void SetRefreshRate(RefreshRate rate) { refreshRate_ = rate; }

    // Platform side: what SetResolution asks of the window, and the size the window reports.
    static void SetResizeHandler(std::function<void(int, int)> handler) { resizeHandler_ = std::move(handler); }
    static void OnResized(int width, int height);

    // Back to the defaults above (tests).
    static void Reset();

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
    static inline float dpi_ = kDefaultDpi;
    static inline Rect safeArea_;
    static inline bool hasSafeArea_ = false;
    static inline RefreshRate refreshRate_;
    static inline int targetFrameRate_ = 60;
    static inline std::function<void(int, int)> resizeHandler_;
};

}  // namespace engine
