// Fixture for tests that draw: the engine fixture plus the headless GL surface, opened once per
// test process and closed by GpuEnvironment at the end.
#pragma once

#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Screen.h"
#include "engine/platform/PlatformWindow.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {

class GpuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!engine::PlatformWindow::IsOpen()) engine::PlatformWindow::Open({.headless = true});
    }
    void TearDown() override {
        engine::RenderTexture::SetActive(nullptr);
        engine::RenderTexture::ReleaseUnusedTemporaries();
        EngineTest::TearDown();
    }
};

}  // namespace tessery::testing
