// The body of both line-art service responses: the login gives `token`, the generation gives
// `data.image`. Members the body lacks keep their defaults; `hasData` tells a missing `data`
// apart from an empty one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tessery/data/ImageData.h"

namespace tessery {

struct API_Response {
    long long status = 0;
    std::string message;
    std::string token;
    std::optional<ImageData> data;

    // Throws engine::JsonException when the text is not a JSON object or a member has the
    // wrong type.
    static API_Response FromJson(std::string_view json);
};

}  // namespace tessery
