#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace cmn
{
    class TabbedPagesBar;

    /** One tab of a TabbedPagesBar. */
    class TabbedPagesButton : public juce::Button
    {
    public:
        TabbedPagesButton (const juce::String& name, TabbedPagesBar& owner);
        ~TabbedPagesButton() override;

        /** When set it replaces the default click handling. */
        std::function<void (TabbedPagesButton&, const juce::ModifierKeys&)> onClicked;

        virtual void setFrontTab (bool isFront)                    { setToggleState (isFront, juce::dontSendNotification); }
        virtual void drawTabButtonText (juce::Graphics&, juce::Rectangle<int> area, bool over, bool down);
        virtual juce::Rectangle<int> getTextArea() const;
        virtual bool isFrontTab() const                            { return getToggleState(); }
        virtual int getBestTabLength (int depth);
        virtual void createTabButtonShape (juce::Path&, bool over, bool down);
        virtual int getTabIndent (int depth)                       { juce::ignoreUnused (depth); return 0; }

        int getIndex() const;
        juce::Rectangle<int> getActiveArea() const;
        void handleDefaultClick (const juce::ModifierKeys&);

        int overlapPixels = 0;

        bool hitTest (int x, int y) override;
        void paintButton (juce::Graphics&, bool over, bool down) override;

    protected:
        void clicked (const juce::ModifierKeys&) override;

    private:
        TabbedPagesBar& owner;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabbedPagesButton)
    };
}
