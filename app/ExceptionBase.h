#pragma once

#include <juce_core/juce_core.h>

#include <stdexcept>

namespace pvl
{
    /** Base of the score side's exceptions (file formats, undo and redo, cancelled loading).
        The text for the user is getMessage; what() is left empty.
    */
    class ExceptionBase : public std::runtime_error
    {
    public:
        /** An exception carrying the text for the user. */
        explicit ExceptionBase (const juce::String& messageText);
        ~ExceptionBase() override;

        /** The text for the user. */
        virtual juce::String getMessage() const;

    private:
        juce::String message;
    };
}
