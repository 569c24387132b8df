#include "app/ExceptionBase.h"

namespace pvl
{
    ExceptionBase::ExceptionBase (const juce::String& messageText)
        : std::runtime_error (std::string()), message (messageText)
    {
    }

    ExceptionBase::~ExceptionBase() = default;

    juce::String ExceptionBase::getMessage() const
    {
        return message;
    }
}
