#pragma once

#include "ui/QuickStartWizard.h"

namespace pvl
{
    /** The editor's quick-start wizard: the five editor pages under the keys "1" to "5", and the
        completion callback it was given. The "don't show again" choice is kept by the wizard
        until the settings pages store it. */
    class SarnQuickStartWizard : public cmn::QuickStartWizard
    {
    public:
        explicit SarnQuickStartWizard (std::function<void()> onClose);
        ~SarnQuickStartWizard() override;

        void createPages (juce::Component* parent) override;
        void dontShowAgainChanged (bool dontShowAgain) override;

        bool isDontShowAgain() const noexcept           { return dontShowAgain; }

    private:
        bool dontShowAgain = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnQuickStartWizard)
    };

    /** Opens the editor's quick-start wizard, titled "How to use " and the product name, over
        the parent; the callback runs once the wizard is closed. */
    void showQuickStartWizard (juce::Component* parent, const std::function<void()>& onClose);
}
