// What the screen flow needs of the cross-promotion button: to show and hide it.
#pragma once

namespace tessery {

class ICrossPromoController {
public:
    virtual ~ICrossPromoController() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace tessery
