#include "ui/FrameWndBase.h"
#include "app/AppBase.h"

namespace cmn
{
    namespace
    {
        AppBase* getAppBase()
        {
            return dynamic_cast<AppBase*> (AppGlobalHook::getInstanceWithoutCreating());
        }

        juce::int64 getArea (juce::Rectangle<int> r)
        {
            return (juce::int64) r.getWidth() * (juce::int64) r.getHeight();
        }

        // The display with the largest share of the rectangle, else the nearest one.
        juce::Rectangle<int> findBestArea (juce::Rectangle<int> rect, const juce::Array<juce::Rectangle<int>>& areas)
        {
            juce::Rectangle<int> best;
            juce::int64 bestShare = 0;

            for (auto& area : areas)
            {
                const auto share = getArea (area.getIntersection (rect));

                if (share > bestShare)
                {
                    bestShare = share;
                    best = area;
                }
            }

            if (bestShare > 0)
                return best;

            double bestDistance = std::numeric_limits<double>::max();
            const auto centre = rect.toDouble().getCentre();

            for (auto& area : areas)
            {
                const auto distance = area.toDouble().getConstrainedPoint (centre).getDistanceFrom (centre);

                if (distance < bestDistance)
                {
                    bestDistance = distance;
                    best = area;
                }
            }

            return best;
        }
    }

    //==============================================================================
    FrameWndBase::Placement FrameWndBase::computePlacement (const juce::String& storedPosition,
                                                             const juce::Array<juce::Rectangle<int>>& userAreas)
    {
        juce::StringArray tokens;
        tokens.addTokens (storedPosition, " \n\r\t", {});
        tokens.removeEmptyStrings();
        tokens.trim();

        Placement placement;
        placement.maximised = tokens.size() > 0 && tokens[0].startsWithIgnoreCase ("fs");
        const int first = placement.maximised ? 1 : 0;

        if (tokens.size() != first + 4)
            return placement;

        // The text comes from a settings file: numbers are bounded before any sum is taken.
        int values[4] = {};

        for (int i = 0; i < 4; ++i)
        {
            const auto& token = tokens[first + i];
            const auto value = token.length() <= 12 ? token.getLargeIntValue() : (juce::int64) maximumCoordinate + 1;

            if (value < -maximumCoordinate || value > maximumCoordinate)
                return placement;

            values[i] = (int) value;
        }

        const int x = values[0], y = values[1];
        int w = juce::jmin (values[2], (int) maximumSize), h = juce::jmin (values[3], (int) maximumSize);

        if (w <= 0 || h <= 0)
            return placement;

        juce::Rectangle<int> rect (x, y, w, h);
        juce::int64 visible = 0;

        for (auto& area : userAreas)
            visible += getArea (area.getIntersection (rect));

        if (visible < minimumVisibleArea && ! userAreas.isEmpty())
        {
            const auto area = findBestArea (rect, userAreas);
            w = juce::jmin (w, area.getWidth());
            h = juce::jmin (h, area.getHeight());
            const int newX = x < area.getX() ? area.getX() : juce::jmin (x, area.getRight() - w);
            const int newY = y < area.getY() ? area.getY() : juce::jmin (y, area.getBottom() - h);
            rect = { newX, newY, w, h };
        }

        if (rect.getWidth() <= 0 || rect.getHeight() <= 0)
            return placement;

        placement.placed = true;
        placement.rectangle = rect;
        placement.bounds = placement.maximised && ! userAreas.isEmpty() ? findBestArea (rect, userAreas) : rect;
        return placement;
    }

    juce::Array<juce::Rectangle<int>> FrameWndBase::getUserAreas()
    {
        juce::Array<juce::Rectangle<int>> areas;

        for (auto& display : juce::Desktop::getInstance().getDisplays().displays)
            areas.add (display.userArea);

        return areas;
    }

    //==============================================================================
    void FrameWndBase::DragConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                                                     const juce::Rectangle<int>& limits, bool top, bool left, bool bottom, bool right)
    {
        if (top || left || bottom || right)
            juce::ComponentBoundsConstrainer::checkBounds (bounds, previous, limits, top, left, bottom, right);
    }

    //==============================================================================
    FrameWndBase::FrameWndBase (const juce::String& title, std::shared_ptr<ClientWndBase> clientWindow)
        : juce::DocumentWindow (title,
                                juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                juce::DocumentWindow::allButtons, false),
          client (std::move (clientWindow))
    {
        setContentNonOwned (client.get(), true);
        setResizable (true, false);

        auto* app = getAppBase();
        const auto stored = app != nullptr ? app->restoreWindowPosition() : juce::String();
        const auto placement = computePlacement (stored, getUserAreas());

        if (placement.placed)
            setBounds (placement.bounds);

        setVisible (true);
        addToDesktop (getDesktopWindowStyleFlags());
        setUsingNativeTitleBar (true);

        if (client != nullptr && app != nullptr)
        {
            app->setRenderer (AppBase::direct2DRenderer);

            if (client->isMainWindow() && client->getWindowIcon().isValid())
            {
                setIcon (client->getWindowIcon());

                if (auto* peer = getPeer())
                    peer->setIcon (client->getWindowIcon());
            }
        }

        setDropShadowEnabled (true);

        const auto mainArea = AppBase::getMainDisplayArea();
        setConstrainer (&dragConstrainer);
        dragConstrainer.setSizeLimits (juce::jmin (minimumWidth, mainArea.getWidth()),
                                       juce::jmin (minimumHeight, mainArea.getHeight()), maximumSize, maximumSize);

        // JUCE's own reader once more (it also knows the window's native frame by now), given
        // the numbers as read and bounded above rather than the stored text itself.
        if (placement.placed)
        {
            const auto& r = placement.rectangle;
            restoreWindowStateFromString ((placement.maximised ? "fs " : "") + juce::String (r.getX()) + " "
                                          + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " "
                                          + juce::String (r.getHeight()));
        }

        if (placement.maximised && placement.placed && ! placement.rectangle.isEmpty())
        {
            juce::Component::SafePointer<FrameWndBase> safe (this);
            const auto rectangle = placement.rectangle;

            juce::MessageManager::callAsync ([safe, rectangle]
            {
                if (safe == nullptr || ! safe->isOnDesktop())
                    return;

                auto restored = rectangle;
                auto* peer = safe->getPeer();

                if (peer != nullptr)
                    if (const auto frame = peer->getFrameSizeIfPresent())
                        restored = frame->subtractedFrom (rectangle);

                // The place a maximised window returns to is only taken while it is not maximised.
                safe->setFullScreen (false);
                safe->setBounds (restored);

                if (peer != nullptr)
                    peer->setNonFullScreenBounds (restored);

                safe->setFullScreen (true);
            });
        }

        if (auto* content = getContentComponent())
            if (content->isShowing())
                content->grabKeyboardFocus();
    }

    FrameWndBase::~FrameWndBase()
    {
        if (auto* app = getAppBase())
        {
            app->saveWindowPosition (getStoredWindowState());

            if (auto* settings = app->getSettings())
                settings->saveIfNeeded();
        }

        clearContentComponent();
        client.reset();
    }

    juce::String FrameWndBase::getStoredWindowState()
    {
        // JUCE adds the native frame on this platform; the stored position holds the bounds only.
        return getWindowStateAsString().upToFirstOccurrenceOf (" frame", false, false).trim();
    }

    void FrameWndBase::paint (juce::Graphics& g)
    {
        g.fillAll (juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    }

    void FrameWndBase::closeButtonPressed()
    {
        if (auto* application = juce::JUCEApplicationBase::getInstance())
            application->systemRequestedQuit();
        else if (auto* app = getAppBase())
            app->systemRequestedQuit();
    }
}
