#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pvl
{
    class EditorManager;

    /** The scrolling viewport inside editors (the tablature, the tracks editor, the mixer).

        Reports scrolling to the document's views as update events of the kinds its owner
        chooses (none for a kind of 0 or less), tells its listeners about every change of the
        visible area, shades the edges where the content goes on beyond them, and can hand wheel
        events to its parent instead of scrolling.

        Message thread only; the update events are sent synchronously from visibleAreaChanged.
    */
    class EditorViewport : public juce::Viewport
    {
    public:
        class Listener
        {
        public:
            virtual ~Listener() = default;
            virtual void viewportAreaChanged (EditorViewport&, const juce::Rectangle<int>& visibleArea) {}
        };

        /** The editor manager may be null (no update events then). */
        EditorViewport (EditorManager* editorManager, int horizontalKind, int verticalKind);
        ~EditorViewport() override;

        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void paintOverChildren (juce::Graphics&) override;
        void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;

        /** The height taken at the bottom: the scroll bar's thickness. */
        virtual int getBottomBarHeight();
        /** True while the horizontal scroll bar shows. */
        virtual bool isBottomBarShown();

        void addListener (Listener* l)                                  { listeners.add (l); }
        void removeListener (Listener* l)                               { listeners.remove (l); }

        /** When off, scrolling posts no update events (the listeners are still called). */
        void setNotify (bool shouldNotify) noexcept                     { notify = shouldNotify; }
        bool isNotify() const noexcept                                  { return notify; }

        /** When off, every wheel event goes to the parent. */
        void setWheelScrolls (bool shouldScroll) noexcept               { wheelScrolls = shouldScroll; }
        bool isWheelScrolls() const noexcept                            { return wheelScrolls; }

        int getHorizontalKind() const noexcept                          { return horizontalKind; }
        int getVerticalKind() const noexcept                            { return verticalKind; }

    private:
        EditorManager* editorManager = nullptr;
        int horizontalKind = 0;
        int verticalKind = 0;
        bool notify = true;
        bool wheelScrolls = true;
        juce::Rectangle<int> lastArea;
        juce::ListenerList<Listener> listeners;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorViewport)
    };
}
