// Compiled as part of graphics, which sits below the interface: this include must not be found.
#include "engine/ui/Canvas.h"
