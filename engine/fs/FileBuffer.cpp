#include "engine/fs/FileBuffer.h"

namespace kvn
{
    FileBuffer::FileBuffer (const char* n, std::shared_ptr<Buffer> b)
        : name (n), buffer (std::move (b))
    {
        if (buffer->getSize() > 0)
            buffer->seekSet (0);
    }
}
