#include "ui/LobbyPageScrolled.h"
#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    LobbyPageScrolled::LobbyPageScrolled (int pageId, LobbyViewBase* owner, const juce::String& name, juce::Component* content)
        : LobbyPageBase (pageId, owner, name)
    {
        setOpaque (false);
        setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
        viewport.setViewedComponent (content, true);
        viewport.setScrollBarsShown (true, true, true, false);
        addAndMakeVisible (viewport);
    }

    LobbyPageScrolled::~LobbyPageScrolled() = default;

    void LobbyPageScrolled::resized()
    {
        const auto& lookAndFeel = getAppLookAndFeel();
        const auto contentWidth = getContent() != nullptr ? getContent()->getWidth() : 0;
        viewport.setBounds (juce::roundToInt (1.7f * (float) lookAndFeel.lineHeight), 12,
                            juce::jmax (0, juce::jmin (getWidth(), contentWidth + viewport.getScrollBarThickness())),
                            juce::jmax (0, getHeight() - 24));
    }
}
