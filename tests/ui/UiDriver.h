#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pvl::test::ui
{
    /** A plain top-level window on the desktop holding one component, so that mouse and key events
        can be driven through its peer. */
    class TestWindow : public juce::Component
    {
    public:
        TestWindow (juce::Component& content, int width, int height);
        ~TestWindow() override;

        void paint (juce::Graphics&) override;
    };

    /** Simulated mouse input through the peer of the component's window, as the windowing system
        would deliver it: enter, exit, move, drag, down and up all come from JUCE's own handling. */
    namespace mouse
    {
        void moveTo (juce::Component&, juce::Point<int> local);
        void press (juce::Component&, juce::Point<int> local,
                    juce::MouseInputSource::InputSourceType = juce::MouseInputSource::InputSourceType::mouse);
        void release (juce::Component&, juce::Point<int> local,
                      juce::MouseInputSource::InputSourceType = juce::MouseInputSource::InputSourceType::mouse);
        void click (juce::Component&, juce::Point<int> local);

        /** Moves the mouse far outside every window of the test. */
        void moveAway (juce::Component&);
    }

    /** A key press delivered to the focused component of the window, as the windowing system would. */
    bool pressKey (juce::Component& anyComponentInWindow, const juce::KeyPress&);

    /** The first component of the type anywhere on the desktop (popup menus included), or null. */
    template <typename Type>
    Type* findOnDesktop()
    {
        std::function<Type* (juce::Component&)> search = [&] (juce::Component& c) -> Type*
        {
            if (auto* found = dynamic_cast<Type*> (&c))
                return found;

            for (auto* child : c.getChildren())
                if (auto* found = search (*child))
                    return found;

            return nullptr;
        };

        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* found = search (*desktop.getComponent (i)))
                return found;

        return nullptr;
    }
}
