// A byte string written as numbers, for known-answer vectors.
#pragma once

#include <initializer_list>
#include <string>

namespace tessery::testing {

inline std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += static_cast<char>(v);
    return bytes;
}

}  // namespace tessery::testing
