#include "engine/core/GlobalState.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

// Built on first use: registrations run during static initialisation, in no set order.
std::vector<std::pair<ResetStage, std::function<void()>>>& Resets() {
    static std::vector<std::pair<ResetStage, std::function<void()>>> resets;
    return resets;
}

}  // namespace

bool GlobalState::Register(ResetStage stage, std::function<void()> reset) {
    Resets().emplace_back(stage, std::move(reset));
    return true;
}

void GlobalState::ResetAll() {
    for (ResetStage stage : {ResetStage::Scene, ResetStage::State})
        for (auto& [s, reset] : Resets())
            if (s == stage) reset();
}

}  // namespace engine
