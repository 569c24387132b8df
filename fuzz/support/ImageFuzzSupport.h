#pragma once

#include "support/EngineFuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace kvn::fuzz
{
    /** Loads the bytes as an image file of the given name from memory, then converts and
        builds mipmaps for what was accepted. */
    void loadImage (const char* name, const std::uint8_t* data, std::size_t size);

    /** Loads the bytes as a sound file from memory, then seeks and reads through it. */
    void loadSound (const char* name, const std::uint8_t* data, std::size_t size);
}
