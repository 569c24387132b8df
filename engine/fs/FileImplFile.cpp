#include "engine/fs/FileImplFile.h"

namespace kvn
{
    int FileImplFile::readInt()
    {
        unsigned char bytes[4] {};

        if (file.read (bytes, 1, 4) != 4)
            return 0;

        return (int) ((std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8)
                       | ((std::uint32_t) bytes[2] << 16) | ((std::uint32_t) bytes[3] << 24));
    }

    int FileImplFile::writeInt (int value)
    {
        const std::uint32_t v = (std::uint32_t) value;
        const unsigned char bytes[4] = { (unsigned char) v, (unsigned char) (v >> 8), (unsigned char) (v >> 16), (unsigned char) (v >> 24) };
        return file.write (bytes, 1, 4) == 4 ? 1 : 0;
    }
}
