// General members of Utilities: logging with the app's prefix, numbers, strings, random draws
// from the engine's global generator, and the running integer counter.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace tessery {

class UtilitiesGeneral {
public:
    static constexpr const char* kLogPrefix = "Tessery:";

    static void Print(std::string_view msg);
    static void PrintWarning(std::string_view msg);
    static void PrintError(std::string_view msg);

    // (i - min) / (max - min), clamped to 0..1; 0 for i = min = max.
    static float Normalize(float i, float min, float max);
    template <class T>
    static T Clamp(T i, T min, T max) {
        if (i < min) return min;
        if (i > max) return max;
        return i;
    }
    // Linear map of `In` from InMinMax (x..y) onto OutMinMax, not clamped.
    static float Remap(float In, engine::Vector2 InMinMax, engine::Vector2 OutMinMax);

    // Every part of the text that stood inside braces becomes `replacementString`, or, when that
    // is empty, the name inside the first pair of braces; the braces go.
    static std::string ReplaceCurlyBracketsWithString(std::string_view textWithCurlyBrackets,
                                                      std::string_view replacementString = {});
    // Without its trailing digits, then without the trailing characters found in `trimAtEnd`.
    static std::string WithoutDigits(std::string_view target, std::string_view trimAtEnd = {});
    // Whether some non-empty element occurs in `input`; false for an empty input.
    static bool ContainsAny(std::string_view input, const std::vector<std::string>& stringsToCheck);
    // Cut before the first `character`; unchanged when it does not occur.
    static std::string RemoveEverythingAfter(std::string_view target, char character);

    // Uniform in [min, max].
    static float GetRandom(float minInclusive, float maxInclusive);
    static float GetRandom(int seed, float minInclusive, float maxInclusive);
    // Uniform in [min, max).
    static int GetRandom(int minInclusive, int maxExclusive);
    static int GetRandom(int seed, int minInclusive, int maxExclusive);
    template <class T>
    static const T& GetRandom(const std::vector<T>& list) {
        return At(list, GetRandom(0, static_cast<int>(list.size())));
    }
    template <class T>
    static const T& GetRandom(int seed, const std::vector<T>& list) {
        return At(list, GetRandom(seed, 0, static_cast<int>(list.size())));
    }

    // 1 on the first call, then one more each call; wraps after the largest int.
    static int GetNextInteger();
    // The next GetNextInteger returns newStart + 1.
    static void ResetIntegerGenerator(int newStart);

private:
    static void Reseed(int seed);
    template <class T>
    static const T& At(const std::vector<T>& list, int index) {
        if (list.empty()) throw std::out_of_range("GetRandom of an empty list");
        return list[static_cast<size_t>(index)];
    }
    static inline int lastInt = 0;
};

}  // namespace tessery
