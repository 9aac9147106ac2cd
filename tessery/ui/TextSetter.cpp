/*
 * Formats numbers and writes the result, wrapped in prefix and suffix, to the neighbouring Text.
 * Both number setters go through FormatNumber and then the string form of SetText, so they share
 * floatFormat and the wrapping. FormatNumber turns the format into digit counts, and Digits does
 * the rounding and trimming.
 */
#include "tessery/ui/TextSetter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "tessery/other/UtilitiesGeneral.h"

namespace tessery {

namespace {

// Digits of `value` rounded half away from zero to `decimals` places, with `minInteger` integer
// digits at least and trailing zeros beyond `minDecimals` dropped.
std::string Digits(double value, int minInteger, int minDecimals, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // The sign is left off here and put back at the end. 0.125 with two decimals becomes 12.5,
    // rounds to 13 and gives 0.13.
    const double rounded = std::round(std::abs(value) * scale) / scale;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string s = buffer;
    std::string integer = s.substr(0, s.find('.'));
    std::string fraction = decimals > 0 ? s.substr(s.find('.') + 1) : "";
    while (int(fraction.size()) > minDecimals && fraction.back() == '0') fraction.pop_back();
    if (integer == "0" && minInteger == 0) integer.clear();
    // Padded by count, not in a loop of inserts: GCC 12 misreads those as overlapping copies (-Wrestrict).
    if (int(integer.size()) < minInteger) integer.insert(0, size_t(minInteger) - integer.size(), '0');
    std::string out = fraction.empty() ? integer : integer + "." + fraction;
    // A value that rounds to zero gets no sign: -0.001 with two decimals would otherwise read as
    // minus zero.
    const bool negative = value < 0 && out.find_first_not_of("0.") != std::string::npos;
    if (negative) out.insert(0, 1, '-');
    return out;
}

}  // namespace

std::string TextSetter::FormatNumber(float number, const std::string& format) {
    if (!format.empty() && (format[0] == 'P' || format[0] == 'p')) {
        // 0.256 gives "26%" in "P0" and "25.60%" in plain "P", which defaults to two decimals;
        // trailing zeros are kept.
        const int decimals = format.size() > 1 ? std::stoi(format.substr(1)) : 2;
        return Digits(double(number) * 100.0, 1, decimals, decimals) + "%";
    }
    const auto point = format.find('.');
    const std::string integerPart = format.substr(0, point);
    const std::string fractionPart = point == std::string::npos ? "" : format.substr(point + 1);
    if (integerPart.find_first_not_of("#0,") != std::string::npos ||
        fractionPart.find_first_not_of("#0") != std::string::npos)
        throw std::invalid_argument("unsupported number format \"" + format + "\"");
    // "0.0#" counts one required integer digit, one required decimal and two decimals at most, so
    // 2 gives "2.0" and 2.25 gives "2.25".
    const int minInteger = int(std::count(integerPart.begin(), integerPart.end(), '0'));
    const int minDecimals = int(std::count(fractionPart.begin(), fractionPart.end(), '0'));
    return Digits(double(number), minInteger, minDecimals, int(fractionPart.size()));
}

void TextSetter::SetText(const std::string& text) {
    // Without an object or a Text next to it the call does nothing. Both blanks are written even
    // when prefix and suffix are empty.
    if (auto label = gameObject() ? gameObject()->GetComponent<engine::Text>() : nullptr)
        label->text = prefix + " " + text + " " + suffix;
}

void TextSetter::SetText(float number) { SetText(FormatNumber(number, floatFormat)); }

void TextSetter::ReplaceTextInCurlyBrackets(float number) {
    SetText(UtilitiesGeneral::ReplaceCurlyBracketsWithString(textToReplaceInCurlyBrackets,
                                                             FormatNumber(number, floatFormat)));
}

}  // namespace tessery
