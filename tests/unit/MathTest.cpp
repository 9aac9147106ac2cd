// The critically damped smoothing step, against values worked out by hand from its definition.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "engine/core/Math.h"

namespace {

using engine::Mathf::SmoothDamp;

struct SmoothDampCase {
    float current, target, velocity, smoothTime, deltaTime;
    float expected, expectedVelocity;
    friend std::ostream& operator<<(std::ostream& o, const SmoothDampCase& c) {
        return o << c.current << " to " << c.target << " at velocity " << c.velocity;
    }
};

class SmoothDampTest : public ::testing::TestWithParam<SmoothDampCase> {};

TEST_P(SmoothDampTest, OneStepMatchesTheDefinition) {
    const auto c = GetParam();
    float velocity = c.velocity;
    const float result =
        SmoothDamp(c.current, c.target, velocity, c.smoothTime, std::numeric_limits<float>::infinity(), c.deltaTime);
    EXPECT_NEAR(result, c.expected, 1e-5f);
    EXPECT_NEAR(velocity, c.expectedVelocity, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SmoothDampTest,
    ::testing::Values(
        // Three frames of a finger speeding up from rest, smoothing time 0.08 s at 60 frames a second.
        SmoothDampCase{0, 1, 0, 0.08f, 1 / 60.f, 0.0661390f, 6.8666253f},
        SmoothDampCase{0.0661390f, 1, 6.8666253f, 0.08f, 1 / 60.f, 0.2033444f, 9.0529044f},
        SmoothDampCase{0.2033444f, 1, 9.0529044f, 0.08f, 1 / 60.f, 0.3554950f, 8.9514580f},
        // Toward a lower target, against the current velocity, at 30 frames a second.
        SmoothDampCase{0.8f, 0.2f, -1, 0.08f, 1 / 30.f, 0.6632320f, -5.5008796f},
        // Overshooting the target stops on it with no velocity left.
        SmoothDampCase{0.99f, 1, 5, 0.08f, 1 / 60.f, 1, 0}, SmoothDampCase{0.21f, 0.2f, -5, 0.08f, 1 / 60.f, 0.2f, 0},
        // A smoothing time of zero is raised to 0.0001 s instead of dividing by zero.
        SmoothDampCase{0, 1, 0, 0, 1 / 60.f, 0.9999618f, 0.7612634f}));

}  // namespace
