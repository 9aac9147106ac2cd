// The user's own drawings as the commands reach them: found by name in the data directory, or
// made from a line-art file the first time, stored like a generated drawing.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace CLI {
class App;
}

namespace tessery {
class DatabaseController;
class DrawingItem;
class PaintController;
}  // namespace tessery

namespace tessery::app {

// The drawing called `wantedName` once cleaned, created from the PNG or JPEG file `art` when there
// is none yet.
// Throws with a message for the user when the file cannot be read or the name is a shipped drawing.
engine::Ref<DrawingItem> OpenOrCreateOwnDrawing(DatabaseController& database, const std::string& art,
                                                const std::string& wantedName);

// Leaves the open drawing as going back does, saving what changed. A save that fails throws
// "couldn't save your colours: <reason>"; the drawing then stays open.
void LeaveDrawing(PaintController& paint);

// A drawing name from a file name: its stem, cleaned as every new drawing name is.
std::string DrawingNameForFile(const std::string& file);

// Adds `--close-gaps N` to a command that opens a drawing of the user's own.
void AddCloseGapsOption(CLI::App& command, std::optional<int>& closeGaps);

}  // namespace tessery::app
