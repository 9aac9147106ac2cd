/*
 * Tells what a stored drawing file is from the ending of its stem, and makes wanted names fit for
 * such files; Clean runs its result through Parse so that a painting's name is not taken for
 * another kind.
 */
#include "tessery/data/DrawingFileName.h"

namespace tessery {

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    // The size test comes first because the unsigned subtraction would wrap for a shorter text.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

DrawingFileName::Parsed DrawingFileName::Parse(std::string_view stem) {
    for (const auto& [suffix, kind] :
         {std::pair{kOriginalSuffix, Kind::LineArt}, std::pair{kThumbnailSuffix, Kind::Thumbnail}}) {
        const std::string_view end = suffix;
        if (EndsWith(stem, end)) return {kind, std::string(stem.substr(0, stem.size() - end.size()))};
    }
    return {Kind::Painting, std::string(stem)};
}

std::string DrawingFileName::Clean(std::string_view wanted) {
    std::string name(wanted.substr(0, kMaxLength));
    // Works byte by byte, so a two-byte UTF-8 letter becomes two underscores.
    for (char& c : name)
        if (!IsNameCharacter(c)) c = '_';
    if (name.empty()) name = "drawing";
    if (Parse(name).kind != Kind::Painting) {
        // Adds a character while there is room and otherwise overwrites the last one, so this step
        // never exceeds kMaxLength.
        if (name.size() < kMaxLength)
            name += '_';
        else
            name.back() = '_';
    }
    return name;
}

}  // namespace tessery
