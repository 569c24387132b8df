#pragma once

#include "ui/WelcomeViewBase.h"

namespace pvl
{
    /** The score side's welcome view, in the least form the main client window needs until the
        score views build it: the application's name and version on the theme's window background.
    */
    class PvlWelcomeView : public cmn::WelcomeViewBase
    {
    public:
        PvlWelcomeView() = default;
        ~PvlWelcomeView() override = default;

        void paint (juce::Graphics&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PvlWelcomeView)
    };
}
