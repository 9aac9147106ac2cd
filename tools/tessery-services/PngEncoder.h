// RGBA8 pixels to PNG bytes with libspng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessery::services {

class PngEncoder {
public:
    // Throws std::runtime_error when libspng fails.
    static std::string Encode(const std::vector<uint8_t>& rgba, int width, int height);
};

}  // namespace tessery::services
