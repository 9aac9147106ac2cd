/*
 * Measures JSON nesting by counting open brackets outside strings.
 */
#include "engine/net/JsonParse.h"

namespace engine {

bool JsonParse::NestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Not taken below zero, or stray closers would hide later nesting: ]][[ still reaches
            // 2.
            --depth;
        }
    }
    return false;
}

}  // namespace engine
