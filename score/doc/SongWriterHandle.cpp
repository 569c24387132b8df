#include "score/doc/SongWriterHandle.h"

namespace pvl
{
    SongWriterHandle::SongWriterHandle() = default;
    SongWriterHandle::~SongWriterHandle() = default;
}
