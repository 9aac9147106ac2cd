#include "tessery/other/IdGenerator.h"

#include "engine/core/GlobalState.h"

namespace tessery {

int IdGenerator::GetNextInteger() { return ++lastInt; }

namespace {
// A clean start: ids from 1 again.
[[maybe_unused]] const bool kResetRegistered =
    engine::GlobalState::Register(engine::ResetStage::State, [] { IdGenerator::Reset(); });
}  // namespace

}  // namespace tessery
