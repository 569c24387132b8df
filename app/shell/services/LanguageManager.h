#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** The language manager of the score side's views, in the least form the application shell
        needs: made at start-up, held shared by the app-global object, released with it.

        The score views' own implementation (score/views) replaces this one; it holds nothing yet.
    */
    class LanguageManager
    {
    public:
        LanguageManager() = default;
        virtual ~LanguageManager() = default;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LanguageManager)
    };
}
