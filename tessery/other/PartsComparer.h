// Treats two strings as equal when they are fewer than three edits apart (DamerauLevenshtein).
// Not transitive, so every string hashes alike and hashed containers compare each pair.
#pragma once

#include <cstddef>
#include <string_view>

namespace tessery {

class PartsComparer {
public:
    bool Equals(std::string_view x, std::string_view y) const;
    int GetHashCode(std::string_view obj) const;

    // As the equality and hash of a standard unordered container.
    bool operator()(std::string_view x, std::string_view y) const { return Equals(x, y); }
    size_t operator()(std::string_view obj) const { return static_cast<size_t>(GetHashCode(obj)); }
};

}  // namespace tessery
