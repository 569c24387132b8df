#include "commands/dialogs/SarnQuickStartPage.h"

#include "app/Version.h"

namespace pvl
{
    SarnQuickStartPage::SarnQuickStartPage (const juce::Image& picture) : QuickStartWizardPage (picture)
    {
    }

    SarnQuickStartPage::~SarnQuickStartPage() = default;

    juce::String SarnQuickStartPage::withProductName (const juce::String& text)
    {
        return text.replace ("_APP_", cmn::Version().productName);
    }
}
