/*
 * Defines the texture base class's constructor and destructor, both defaulted.
 */
#include "engine/graphics/Texture.h"

namespace engine {

Texture::Texture() = default;
Texture::~Texture() = default;

}  // namespace engine
