#pragma once

#include "ui/LobbyPageBase.h"

namespace cmn
{
    /** A settings page whose content scrolls in a viewport, which owns the content. */
    class LobbyPageScrolled : public LobbyPageBase
    {
    public:
        /** The content passes to the viewport. */
        LobbyPageScrolled (int id, LobbyViewBase* view, const juce::String& name, juce::Component* content);
        ~LobbyPageScrolled() override;

        juce::Viewport viewport;

        juce::Component* getContent() const noexcept   { return viewport.getViewedComponent(); }

        void resized() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LobbyPageScrolled)
    };
}
