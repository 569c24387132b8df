#pragma once

#include "ui/WelcomeViewBase.h"

namespace pvl
{
    /** The score side's welcome page of the main window: an opaque component that shows its
        picture scaled over the whole view, or, while it has none, the window background of the
        default look-and-feel. */
    class PvlWelcomeView : public cmn::WelcomeViewBase
    {
    public:
        PvlWelcomeView();
        ~PvlWelcomeView() override;

        /** The picture shown over the whole view (an invalid image shows the background). */
        void setPicture (const juce::Image& image);
        const juce::Image& getPicture() const noexcept                  { return picture; }

        void paint (juce::Graphics&) override;
        void resized() override                                         {}

    private:
        juce::Image picture;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PvlWelcomeView)
    };
}
