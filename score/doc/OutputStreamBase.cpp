#include "score/doc/OutputStreamBase.h"

#include "score/doc/SongWriterHandle.h"

namespace pvl
{
    OutputStreamBase::OutputStreamBase() = default;
    OutputStreamBase::~OutputStreamBase() = default;

    void OutputStreamBase::attach (SongWriterHandle& handle, std::shared_ptr<juce::OutputStream>)
    {
        songManager = handle.songManager;
    }

    bool OutputStreamBase::isEnabled() const
    {
        return true;
    }
}
