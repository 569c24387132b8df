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

        /** Places a component inside the tab (owned from now on; null removes it), before the text
            (placement 0) or after it (1). */
        void setExtraComponent (juce::Component* component, int placement);
        juce::Component* getExtraComponent() const noexcept        { return extraComponent.get(); }
        int getExtraComponentPlacement() const noexcept            { return extraComponentPlacement; }

        /** The part of the text area the extra component takes; empty without one. */
        juce::Rectangle<int> getExtraComponentArea() const;

        /** The look-and-feel's tab overlap for a depth and its space around the tab's image. */
        int getTabOverlap (int depth) const;
        int getSpaceAroundImage() const;
        void handleDefaultClick (const juce::ModifierKeys&);

        int overlapPixels = 0;

        bool hitTest (int x, int y) override;
        void paintButton (juce::Graphics&, bool over, bool down) override;
        void resized() override;
        void childBoundsChanged (juce::Component*) override;

    protected:
        void clicked (const juce::ModifierKeys&) override;

    private:
        TabbedPagesBar& owner;
        std::unique_ptr<juce::Component> extraComponent;
        int extraComponentPlacement = 1;
        bool layingOutExtra = false;

        /** The text area before the extra component is cut from it. */
        juce::Rectangle<int> getFullTextArea() const;

        /** Splits the text area into the text's part and the extra component's part. */
        void splitTextArea (juce::Rectangle<int>& text, juce::Rectangle<int>& extra) const;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabbedPagesButton)
    };
}
