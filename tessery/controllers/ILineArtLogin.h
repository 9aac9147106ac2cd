// What start-up needs of the line-art generator: a login ahead of its first use.
#pragma once

#include "engine/async/Task.h"

namespace tessery {

class ILineArtLogin {
public:
    virtual ~ILineArtLogin() = default;
    // True when a token is held afterwards.
    virtual engine::Task<bool> LogInAsync() = 0;
};

}  // namespace tessery
