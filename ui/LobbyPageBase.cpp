#include "ui/LobbyPageBase.h"
#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    LobbyPageBase::LobbyPageBase (int pageId, LobbyViewBase* owner, const juce::String& name)
        : juce::Component (name), view (owner), id (pageId)
    {
        setOpaque (true);
    }

    LobbyPageBase::~LobbyPageBase() = default;

    juce::Colour LobbyPageBase::getPageColour()
    {
        return getAppLookAndFeel().findColour (juce::ListBox::backgroundColourId);
    }

    void LobbyPageBase::paint (juce::Graphics& g)
    {
        g.fillAll (getPageColour());
    }
}
