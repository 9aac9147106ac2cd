// A drawing's history kept beside its files: every stroke, undo and redo as it happens, and a mark
// each time the colour layer is saved. One line of JSON an entry, appended with a single write, so
// a killed process loses at most the line it was writing and never an earlier one.
//
// The history is what reopening a drawing rebuilds its undo and redo from, what puts back strokes
// made after the last save when the app did not get to save them, and what a time-lapse replays.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/Color.h"

namespace tessery {

class StrokeHistory {
public:
    enum class Kind { Stroke, Undo, Redo, Saved };

    struct Point {
        engine::Vector2 at;  // world position, as the stroke's points hold them
        float speed = 0;
        bool operator==(const Point&) const = default;
    };
    struct Entry {
        Kind kind = Kind::Stroke;
        // A stroke's own; empty for the other kinds.
        std::string brush{};
        engine::Color32 color{}, previousColor{};
        engine::Vector2 start{};  // world position
        std::vector<Point> points{};
        int tolerance = 0, expandSize = 0, closeGaps = 0;
        // A save's: how much of the page was coloured (PaintingProgress).
        float progress = 0;
        bool operator==(const Entry&) const = default;
    };

    explicit StrokeHistory(std::filesystem::path file) : file_(std::move(file)) {}

    static Entry Of(Kind kind) { return Entry{.kind = kind}; }
    static Entry Saved(float progress) { return Entry{.kind = Kind::Saved, .progress = progress}; }

    // Appends one entry. A failed append is logged and painting goes on: the painting itself is
    // saved apart from the history.
    void Append(const Entry& entry) const;
    // The entries, oldest first; none when there is no history. A damaged line ends what is read:
    // the whole lines before it are kept, the file is cut back to them, and the log says so.
    std::vector<Entry> Read() const;
    // How much of the page was coloured when it was last saved; 0 when it never was.
    float SavedProgress() const;
    // Forgets everything, as starting the drawing over does.
    void Clear() const;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace tessery
