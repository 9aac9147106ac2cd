// Line art from rows of text, for small fill fixtures: '#' a black line, 'g' an anti-aliased grey
// (200), '.' paper.
#pragma once

#include <string>
#include <vector>

#include "engine/graphics/Color.h"

namespace tessery::testing {

struct TextLineArt {
    int width = 0, height = 0;
    std::vector<engine::Color32> pixels;

    static TextLineArt From(const std::vector<std::string>& rows) {
        TextLineArt art;
        art.height = static_cast<int>(rows.size());
        art.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
        for (const auto& row : rows)
            for (char c : row)
                art.pixels.push_back(c == '#'   ? engine::Color32(0, 0, 0, 255)
                                     : c == 'g' ? engine::Color32(200, 200, 200, 255)
                                                : engine::Color32(255, 255, 255, 255));
        return art;
    }
};

}  // namespace tessery::testing
