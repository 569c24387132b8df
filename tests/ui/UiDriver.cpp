#include "UiDriver.h"

#include "ui/BaseLookAndFeel.h"

namespace pvl::test::ui
{
    TestWindow::TestWindow (juce::Component& content, int width, int height)
    {
        setOpaque (true);
        addAndMakeVisible (content);
        setBounds (60, 60, width, height);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    TestWindow::~TestWindow()
    {
        removeFromDesktop();
    }

    void TestWindow::paint (juce::Graphics& g)
    {
        g.fillAll (cmn::getAppLookAndFeel().windowBackgroundColour);
    }

    namespace
    {
        juce::int64 nextEventTime()
        {
            // Strictly increasing, and far enough apart that two clicks never make a double-click.
            static juce::int64 t = juce::Time::currentTimeMillis();
            t = juce::jmax (t + 1000, juce::Time::currentTimeMillis());
            return t;
        }

        void send (juce::Component& target, juce::Point<int> local, juce::ModifierKeys mods,
                   juce::MouseInputSource::InputSourceType type = juce::MouseInputSource::InputSourceType::mouse)
        {
            auto* peer = target.getPeer();
            jassert (peer != nullptr);

            if (peer == nullptr)
                return;

            const auto pos = peer->getComponent().getLocalPoint (&target, local.toFloat());
            peer->handleMouseEvent (type, pos, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    nextEventTime());
        }
    }

    namespace mouse
    {
        void moveTo (juce::Component& c, juce::Point<int> local)     { send (c, local, {}); }
        void press (juce::Component& c, juce::Point<int> local, juce::MouseInputSource::InputSourceType type)
        {
            send (c, local, juce::ModifierKeys::leftButtonModifier, type);
        }

        void release (juce::Component& c, juce::Point<int> local, juce::MouseInputSource::InputSourceType type)
        {
            send (c, local, {}, type);
        }

        void click (juce::Component& c, juce::Point<int> local)
        {
            moveTo (c, local);
            press (c, local);
            release (c, local);
        }

        void moveAway (juce::Component& c)
        {
            auto* peer = c.getPeer();

            if (peer == nullptr)
                return;

            send (peer->getComponent(), { -5000, -5000 }, {});
        }
    }

    bool pressKey (juce::Component& c, const juce::KeyPress& key)
    {
        auto* peer = c.getPeer();
        return peer != nullptr && peer->handleKeyPress (key);
    }
}
