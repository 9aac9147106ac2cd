// What start-up needs of the screen flow: wire it once, then show the gallery when start-up ends.
#pragma once

namespace tessery {

class IScreenFlow {
public:
    virtual ~IScreenFlow() = default;
    virtual void Initialize() = 0;
    virtual void ShowHUD() = 0;
};

}  // namespace tessery
