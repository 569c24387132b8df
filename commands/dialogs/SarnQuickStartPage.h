#pragma once

#include "ui/QuickStartWizardPage.h"

namespace pvl
{
    /** A page of the editor's quick-start wizard: one picture and one text, which the page
        classes set in their constructors. */
    class SarnQuickStartPage : public cmn::QuickStartWizardPage
    {
    public:
        /** A page showing the picture; the page keeps it. */
        explicit SarnQuickStartPage (const juce::Image& picture);
        ~SarnQuickStartPage() override;

        /** The text with "_APP_" replaced by the application's product name. */
        static juce::String withProductName (const juce::String& text);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnQuickStartPage)
    };
}
