// A device backend that feeds TouchInput through its public entry points (PressFinger, ...).
// TouchInput owns the one it is given and resets it with itself.
#pragma once

namespace engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Forgets any device state (which pointer holds which finger, held keys).
    virtual void Reset() = 0;
};

}  // namespace engine
