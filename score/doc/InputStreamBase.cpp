#include "score/doc/InputStreamBase.h"

#include "score/doc/SongReadHandle.h"

namespace pvl
{
    InputStreamBase::InputStreamBase() = default;
    InputStreamBase::~InputStreamBase() = default;

    void InputStreamBase::attach (SongReadHandle& handle, const juce::String&, std::shared_ptr<juce::InputStream>)
    {
        songManager = handle.songManager;
    }

    bool InputStreamBase::isEnabled() const
    {
        return true;
    }
}
