/*
 * Backs the general helpers with the engine's log, float arithmetic, string scans and the engine's
 * random generator. Two pieces of state outlive a call: the global generator, which a seeded draw
 * restarts before drawing, and lastInt, which the integer counter advances. A reset action
 * registered during static initialisation sets that counter back to 0.
 */
#include "tessery/other/UtilitiesGeneral.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/core/GlobalState.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace tessery {

namespace {
std::string Prefixed(std::string_view msg) {
    std::string line = UtilitiesGeneral::kLogPrefix;
    line += ' ';
    line += msg;
    return line;
}
}  // namespace

void UtilitiesGeneral::Print(std::string_view msg) { engine::Log::Info(Prefixed(msg)); }
void UtilitiesGeneral::PrintWarning(std::string_view msg) { engine::Log::Warning(Prefixed(msg)); }
void UtilitiesGeneral::PrintError(std::string_view msg) { engine::Log::Error(Prefixed(msg)); }

float UtilitiesGeneral::Normalize(float i, float min, float max) {
    const float t = (i - min) / (max - min);
    // An empty range gives 0/0 at its one point; it reads as the start, not as NaN.
    if (std::isnan(t)) return 0.f;
    // With min = max = 3, an `i` of 4 divides to plus infinity and clamps to 1, and an `i` of 2
    // clamps to 0.
    return Clamp(t, 0.f, 1.f);
}

float UtilitiesGeneral::Remap(float In, engine::Vector2 InMinMax, engine::Vector2 OutMinMax) {
    // InMinMax needs two different ends, since their difference is the divisor. 5 in (0, 10) onto
    // (100, 200) gives 100 + 5 * 100 / 10 = 150, and 15 gives 250.
    return OutMinMax.x + (In - InMinMax.x) * (OutMinMax.y - OutMinMax.x) / (InMinMax.y - InMinMax.x);
}

std::string UtilitiesGeneral::ReplaceCurlyBracketsWithString(std::string_view text, std::string_view replacement) {
    std::string fill(replacement);
    if (fill.empty()) {
        // The first "{name}" with at least one character and no brace inside.
        for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
            // Stopping at either kind of brace rejects a nested opening: in "{a{b}" the first '{'
            // meets another '{', so the search moves on and takes "b". An empty "{}" is passed
            // over too.
            const size_t close = text.find_first_of("{}", open + 1);
            if (close == std::string_view::npos) break;
            if (text[close] == '}' && close > open + 1) {
                fill = std::string(text.substr(open + 1, close - open - 1));
                break;
            }
        }
    }
    // Splitting at every brace: the parts at odd positions stood inside braces.
    std::string out;
    std::string part;
    // The count of braces seen so far decides inside or outside, whatever their kind. "Hi {name}!"
    // with "Bob" splits into "Hi ", "name" and "!", and part 1 is replaced, giving "Hi Bob!". An
    // unclosed '{' therefore turns all the text after it into the replacement.
    int index = 0;
    auto flush = [&] {
        out += (index % 2 == 1) ? fill : part;
        part.clear();
        ++index;
    };
    for (char c : text) {
        if (c == '{' || c == '}')
            flush();
        else
            part += c;
    }
    // The text after the last brace has no brace to flush it, so it is added here.
    flush();
    return out;
}

std::string UtilitiesGeneral::WithoutDigits(std::string_view target, std::string_view trimAtEnd) {
    // Digits go first, then the trim characters: "layer_12" with "_" becomes "layer". Digits
    // uncovered by the second loop stay, so "a1_2" with "_" gives "a1".
    size_t end = target.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(target[end - 1]))) --end;
    if (!trimAtEnd.empty())
        while (end > 0 && trimAtEnd.find(target[end - 1]) != std::string_view::npos) --end;
    return std::string(target.substr(0, end));
}

bool UtilitiesGeneral::ContainsAny(std::string_view input, const std::vector<std::string>& stringsToCheck) {
    if (input.empty()) return false;
    // An empty string is found at position 0 of any text, so without the test one empty element
    // would make every input match.
    return std::any_of(stringsToCheck.begin(), stringsToCheck.end(),
                       [&](const std::string& s) { return !s.empty() && input.find(s) != std::string_view::npos; });
}

std::string UtilitiesGeneral::RemoveEverythingAfter(std::string_view target, char character) {
    return std::string(target.substr(0, target.find(character)));
}

// The generator is shared, so a seeded draw also fixes the sequence that later unseeded draws
// continue. A negative seed wraps to unsigned: -1 becomes 4294967295.
void UtilitiesGeneral::Reseed(int seed) { engine::Random::InitState(static_cast<uint32_t>(seed)); }

float UtilitiesGeneral::GetRandom(float minInclusive, float maxInclusive) {
    return engine::Random::Range(minInclusive, maxInclusive);
}
float UtilitiesGeneral::GetRandom(int seed, float minInclusive, float maxInclusive) {
    Reseed(seed);
    return GetRandom(minInclusive, maxInclusive);
}
int UtilitiesGeneral::GetRandom(int minInclusive, int maxExclusive) {
    return engine::Random::Range(minInclusive, maxExclusive);
}
int UtilitiesGeneral::GetRandom(int seed, int minInclusive, int maxExclusive) {
    Reseed(seed);
    return GetRandom(minInclusive, maxExclusive);
}

int UtilitiesGeneral::GetNextInteger() {
    // Wraps past the largest value, as the counter always has, instead of overflowing.
    lastInt = static_cast<int>(static_cast<uint32_t>(lastInt) + 1u);
    return lastInt;
}
void UtilitiesGeneral::ResetIntegerGenerator(int newStart) { lastInt = newStart; }

namespace {
// A clean start: the integer generator from its start.
[[maybe_unused]] const bool kResetRegistered =
    engine::GlobalState::Register(engine::ResetStage::State, [] { UtilitiesGeneral::ResetIntegerGenerator(0); });
}  // namespace

}  // namespace tessery
