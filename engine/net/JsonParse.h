// Every reader of JSON text goes through here, whatever the text's source (a download, the
// user's files, the package): text that nests deeper than kMaxDepth is refused before it is
// parsed, since copying, printing and walking a value recurse once per level; a number that does
// not fit the type it is read into is refused with the member's name instead of being narrowed.
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/net/JsonUtility.h"
#include "engine/storage/File.h"

namespace engine {

class JsonParse {
public:
    static constexpr int kMaxDepth = 64;

    // Whether objects and arrays in `text` nest deeper than `maxDepth`: one pass, no recursion.
    static bool NestsDeeperThan(std::string_view text, int maxDepth = kMaxDepth);

    // The value of `text`; a discarded value (is_discarded()) when it is not JSON or nests too deep.
    template <class Json = nlohmann::json>
    static Json Parse(std::string_view text) {
        if (NestsDeeperThan(text)) return Json(nlohmann::json::value_t::discarded);
        return Json::parse(text.begin(), text.end(), nullptr, false);
    }
    // As Parse, but throws JsonException saying what is wrong.
    template <class Json = nlohmann::json>
    static Json ParseOrThrow(std::string_view text) {
        if (NestsDeeperThan(text))
            throw JsonException("JSON text nests deeper than " + std::to_string(kMaxDepth) + " levels");
        auto json = Json::parse(text.begin(), text.end(), nullptr, false);
        if (json.is_discarded()) throw JsonException("text is not valid JSON");
        return json;
    }

    // No JSON file that is read (settings, caches, catalogues) is longer.
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;

    // The value in `file`; a discarded value when it is missing, unreadable, longer than
    // kMaxFileBytes, not JSON or nested too deep.
    template <class Json = nlohmann::json>
    static Json ParseFile(const std::filesystem::path& file) {
        try {
            const auto bytes = File::ReadAllBytes(file, kMaxFileBytes);
            return Parse<Json>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        } catch (const std::exception&) {
            return Json(nlohmann::json::value_t::discarded);
        }
    }

    // `value` as a T; throws JsonException naming `member` when it is no number of that kind or
    // lies outside what a T holds.
    template <class T, class Json>
    static T Number(const Json& value, std::string_view member) {
        if constexpr (std::is_integral_v<T>) {
            if (value.is_number_unsigned()) {
                const auto n = value.template get<unsigned long long>();
                if (n <= static_cast<unsigned long long>(std::numeric_limits<T>::max())) return static_cast<T>(n);
            } else if (value.is_number_integer()) {
                const auto n = value.template get<long long>();
                if (std::cmp_greater_equal(n, std::numeric_limits<T>::min()) &&
                    std::cmp_less_equal(n, std::numeric_limits<T>::max()))
                    return static_cast<T>(n);
            } else {
                throw JsonException("JSON member \"" + std::string(member) + "\" is not an integer");
            }
        } else {
            static_assert(std::is_floating_point_v<T>);
            if (!value.is_number()) throw JsonException("JSON member \"" + std::string(member) + "\" is not a number");
            const auto n = value.template get<double>();
            if (std::isfinite(n) && std::fabs(n) <= static_cast<double>(std::numeric_limits<T>::max()))
                return static_cast<T>(n);
        }
        throw JsonException("JSON member \"" + std::string(member) + "\" is out of range: " + value.dump());
    }
    // The member `name` of `object` as a T, or `fallback` when it is missing or null.
    template <class T, class Json>
    static T Member(const Json& object, const char* name, T fallback) {
        const auto it = object.find(name);
        if (it == object.end() || it->is_null()) return fallback;
        return Number<T>(*it, name);
    }
};

}  // namespace engine
