#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** Holds the place of the score side's language service. The app-global object makes one
        at start-up, right after the look-and-feel, and keeps it for the process's lifetime.

        It carries no behaviour: the user-interface texts are not switched through it, and no
        translation file is read.
    */
    class LanguageManager
    {
    public:
        LanguageManager();
        virtual ~LanguageManager();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LanguageManager)
    };
}
