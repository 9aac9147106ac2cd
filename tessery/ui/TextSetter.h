// Writes a text or a number into the text component next to it, between a prefix and a suffix,
// or puts a number into the placeholders of a caption. Numbers follow the numeric format strings
// "P0" (a whole percentage), "0" (a whole number) and "#.##" (optional digits: 0.5 gives ".5",
// 0 gives nothing).
#pragma once

#include <string>

#include "engine/ui/Text.h"

namespace tessery {

class TextSetter : public engine::ComponentBase<TextSetter> {
public:
    std::string textToReplaceInCurlyBrackets = "You should put a text with {blablabla} here.";
    std::string prefix;
    std::string suffix;
    std::string floatFormat = "#.##";

    // prefix, a blank, text, a blank, suffix.
    void SetText(const std::string& text);
    void SetText(float number);
    // Called by the progress panel.
    void ReplaceTextInCurlyBrackets(float number);

    // `number` in a format made of an optional "P" (percent, then the count of decimals), or
    // of "0" (a required digit) and "#" (an optional digit) around an optional ".".
    static std::string FormatNumber(float number, const std::string& format);
};

}  // namespace tessery
