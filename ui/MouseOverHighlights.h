#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace cmn
{
    /** A mouse-over state for a whole area (an owner component with all its children): it turns on
        when the mouse enters the owner or any child and off once the mouse has left the owner, with
        no popup or other modal component open and no mouse button down. The target is repainted at
        each change. Without an owner the state is on for good.
    */
    class MouseOverHighlights
    {
    public:
        /** The interval of the check while a watch runs. */
        static constexpr int watchIntervalMs = 250;

        /** The delay before the first look at the keyboard focus. */
        static constexpr int startDelayMs = 100;

        /** Watches the owner and its children and repaints the target (may be null) at each change. */
        MouseOverHighlights (juce::Component* target, juce::Component* owner);
        virtual ~MouseOverHighlights();

        /** True while the area shows its mouse-over look. */
        bool isAreaHighlighted() const noexcept         { return highlighted; }

        /** Starts a new watch: checks at once and then every 250 ms. */
        void startWatching();

        /** Whether watching starts on its own shortly after construction; by default when the owner
            or a child has the keyboard focus. */
        std::function<bool()> startCondition;

    protected:
        /** The component repainted at each change. */
        void setHighlightTarget (juce::Component* c) noexcept { target = c; }

    private:
        class OwnerMouseListener;
        class MouseOverWatcher;

        void check();

        juce::Component* target;
        juce::Component::SafePointer<juce::Component> owner;
        bool highlighted = false;
        std::unique_ptr<OwnerMouseListener> ownerListener;
        std::unique_ptr<MouseOverWatcher> watcher;
        juce::Point<float> lastScreenPosition;
        bool hasLastPosition = false;

        JUCE_DECLARE_WEAK_REFERENCEABLE (MouseOverHighlights)
        JUCE_DECLARE_NON_COPYABLE (MouseOverHighlights)
    };

    //==============================================================================
    /** A button that takes its hover look from the mouse-over state of an area. */
    class MouseOverHighlightsButton : public MouseOverHighlights,
                                      public juce::Button
    {
    public:
        /** A button named as given whose area is the owner (null: always highlighted). */
        MouseOverHighlightsButton (const juce::String& name, juce::Component* owner);
        ~MouseOverHighlightsButton() override;

        /** Paints the button; areaHighlighted is the area's state, mouseOver the button's own. */
        virtual void paintHighlightedButton (juce::Graphics&, bool areaHighlighted, bool mouseOver, bool down) = 0;

        /** Called, on the message loop, after a click made while the area was highlighted. */
        std::function<void()> clickCallback;

        /** When set, the next paint first refreshes the look-and-feel. */
        bool lookRefreshPending = false;

    protected:
        void clicked() override;
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MouseOverHighlightsButton)
    };
}
