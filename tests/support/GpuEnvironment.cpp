// Closes the GL surface a GpuTest opened, before static destructors run.
#include <gtest/gtest.h>

#include "engine/platform/PlatformWindow.h"

namespace {

class GpuEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        if (engine::PlatformWindow::IsOpen()) engine::PlatformWindow::Close();
    }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new GpuEnvironment);

}  // namespace
