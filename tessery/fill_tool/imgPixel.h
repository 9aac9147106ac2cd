// A pixel position, as the container fill tool queues them.
#pragma once

#include <cstdint>

namespace tessery {

struct imgPixel {
    int32_t x = 0;
    int32_t y = 0;
};

}  // namespace tessery
