// A headless GL context for the benchmarks that upload or read back textures.
#pragma once

#include "engine/platform/PlatformWindow.h"

namespace bench {

inline void OpenHeadlessWindow() {
    engine::WindowSettings settings;
    settings.headless = true;
    engine::PlatformWindow::Open(settings);
}

}  // namespace bench
