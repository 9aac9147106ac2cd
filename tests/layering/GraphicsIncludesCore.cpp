// Compiled as part of graphics: its own headers and those of what it uses are found.
#include "engine/core/Object.h"
#include "engine/graphics/Texture2D.h"
