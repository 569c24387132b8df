#pragma once

#include "ui/ClientWndBase.h"

#include <memory>

namespace cmn
{
    /** A top-level window around a client window. It restores its place and size from the stored
        window position ("wnd.pos"), pulling a window that would be almost entirely off-screen
        onto the nearest display, stores them again when it goes, and turns its close button into
        a quit request.

        The minimum size (1024 by 640, less on a smaller main display) binds only when the user
        drags a border: a stored or programmatic size is kept as it is.

        Message thread only.
    */
    class FrameWndBase : public juce::DocumentWindow
    {
    public:
        /** The smallest window the user may drag to, and the largest. */
        static constexpr int minimumWidth = 1024, minimumHeight = 640, maximumSize = 10000;

        /** The largest coordinate a stored position may hold; larger ones are refused. */
        static constexpr int maximumCoordinate = 1000000;

        /** The least on-screen area, in square pixels, of a stored window left where it was. */
        static constexpr int minimumVisibleArea = 1024;

        /** Where a stored position puts the window. */
        struct Placement
        {
            bool placed = false;                ///< false: the text does not parse, or the size is not positive
            bool maximised = false;             ///< the text began with "fs"
            juce::Rectangle<int> rectangle;     ///< the stored rectangle, pulled on-screen when needed
            juce::Rectangle<int> bounds;        ///< the window's bounds: the rectangle, or a maximised window's display area
        };

        /** Reads a stored position ("[fs] x y width height") against the user areas of the displays.
            A number beyond maximumCoordinate places nothing; a size beyond maximumSize is cut to it. */
        static Placement computePlacement (const juce::String& storedPosition,
                                           const juce::Array<juce::Rectangle<int>>& userAreas);

        /** The user areas of the displays of this desktop. */
        static juce::Array<juce::Rectangle<int>> getUserAreas();

        /** A window titled with the name around the client window, which it shares. */
        FrameWndBase (const juce::String& title, std::shared_ptr<ClientWndBase> clientWindow);

        /** Stores the window's position first. */
        ~FrameWndBase() override;

        /** The client window. */
        ClientWndBase* getClientWindow() const noexcept     { return client.get(); }

        /** The window state as stored under "wnd.pos": "fs " for a maximised window, then the
            bounds it returns to when restored, as x, y, width and height. */
        juce::String getStoredWindowState();

        void paint (juce::Graphics&) override;
        void activeWindowStatusChanged() override           { juce::DocumentWindow::activeWindowStatusChanged(); }
        void closeButtonPressed() override;

    private:
        /** Applies the size limits to a user's drag of a border only. */
        class DragConstrainer : public juce::ComponentBoundsConstrainer
        {
        public:
            void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                              const juce::Rectangle<int>& limits, bool top, bool left, bool bottom, bool right) override;
        };

        std::shared_ptr<ClientWndBase> client;
        DragConstrainer dragConstrainer;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameWndBase)
    };
}
