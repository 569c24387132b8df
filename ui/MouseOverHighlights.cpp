#include "ui/MouseOverHighlights.h"

#include "ui/MouseExit.h"

namespace cmn
{
    class MouseOverHighlights::OwnerMouseListener : public juce::MouseListener
    {
    public:
        explicit OwnerMouseListener (MouseOverHighlights& o) : highlights (o) {}

        void mouseEnter (const juce::MouseEvent& e) override
        {
            record (e);
            highlights.startWatching();
        }

        void mouseMove (const juce::MouseEvent& e) override    { record (e); }
        void mouseDrag (const juce::MouseEvent& e) override    { record (e); }
        void mouseExit (const juce::MouseEvent& e) override    { record (e); }
        void mouseDown (const juce::MouseEvent& e) override    { record (e); }
        void mouseUp (const juce::MouseEvent& e) override      { record (e); }

        // Where the mouse was last seen by the area's own events: the watch follows the events
        // the area received rather than asking the windowing system afresh.
        void record (const juce::MouseEvent& e)
        {
            highlights.lastScreenPosition = e.getScreenPosition().toFloat();
            highlights.hasLastPosition = true;
        }

    private:
        MouseOverHighlights& highlights;
    };

    class MouseOverHighlights::MouseOverWatcher : public juce::Timer
    {
    public:
        explicit MouseOverWatcher (MouseOverHighlights& o) : highlights (o) {}

        void timerCallback() override                           { highlights.check(); }

    private:
        MouseOverHighlights& highlights;
    };

    //==============================================================================
    MouseOverHighlights::MouseOverHighlights (juce::Component* targetComponent, juce::Component* ownerComponent)
        : target (targetComponent), owner (ownerComponent)
    {
        if (ownerComponent == nullptr)
        {
            highlighted = true;
            return;
        }

        ownerListener = std::make_unique<OwnerMouseListener> (*this);
        ownerComponent->addMouseListener (ownerListener.get(), true);

        startCondition = [this]
        {
            auto* o = owner.getComponent();
            return o != nullptr && o->hasKeyboardFocus (true);
        };

        juce::Timer::callAfterDelay (startDelayMs, [self = juce::WeakReference<MouseOverHighlights> (this)]
        {
            auto* h = self.get();

            if (h == nullptr || h->ownerListener == nullptr || h->startCondition == nullptr || ! h->startCondition())
                return;

            h->startWatching();
            if (h->target != nullptr)
                h->target->repaint();
        });
    }

    MouseOverHighlights::~MouseOverHighlights()
    {
        if (auto* o = owner.getComponent(); o != nullptr && ownerListener != nullptr)
            o->removeMouseListener (ownerListener.get());

        masterReference.clear();
        watcher.reset();
        ownerListener.reset();
    }

    void MouseOverHighlights::startWatching()
    {
        watcher = std::make_unique<MouseOverWatcher> (*this);
        check();

        if (watcher != nullptr && owner != nullptr)
            watcher->startTimer (watchIntervalMs);
    }

    void MouseOverHighlights::check()
    {
        auto* o = owner.getComponent();

        if (o == nullptr)
        {
            if (watcher != nullptr)
                watcher->stopTimer();

            return;
        }

        const auto pos = hasLastPosition ? o->getLocalPoint (nullptr, lastScreenPosition).toInt() : o->getMouseXYRelative();

        if (o->getLocalBounds().contains (pos))
        {
            if (! highlighted)
            {
                highlighted = true;

                if (target != nullptr)
                    target->repaint();
            }

            return;
        }

        const auto mods = juce::ModifierKeys::getCurrentModifiersRealtime();

        if (juce::Component::getCurrentlyModalComponent() != nullptr
             || mods.isAnyMouseButtonDown())
            return;

        if (highlighted)
        {
            highlighted = false;

            if (target != nullptr)
                target->repaint();
        }

        if (watcher != nullptr)
            watcher->stopTimer();
    }

    //==============================================================================
    MouseOverHighlightsButton::MouseOverHighlightsButton (const juce::String& name, juce::Component* areaOwner)
        : MouseOverHighlights (nullptr, areaOwner), juce::Button (name)
    {
        setHighlightTarget (this);
    }

    MouseOverHighlightsButton::~MouseOverHighlightsButton() = default;

    void MouseOverHighlightsButton::paintButton (juce::Graphics& g, bool isHighlighted, bool down)
    {
        if (lookRefreshPending)
        {
            lookRefreshPending = false;
            lookAndFeelChanged();
        }

        paintHighlightedButton (g, isAreaHighlighted(), isHighlighted, down);
    }

    void MouseOverHighlightsButton::clicked()
    {
        if (! isAreaHighlighted() || clickCallback == nullptr)
            return;

        juce::MessageManager::callAsync ([button = juce::Component::SafePointer<MouseOverHighlightsButton> (this)]
        {
            auto* b = button.getComponent();

            if (b == nullptr)
                return;

            sendMouseExit (b);

            if (auto* parent = b->getParentComponent())
                parent->repaint (b->getBoundsInParent());

            if (b->clickCallback != nullptr)
                b->clickCallback();
        });
    }
}
