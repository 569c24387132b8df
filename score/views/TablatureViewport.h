#pragma once

#include "commands/framework/EventListener.h"
#include "editor/EditorViewport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace cmn { class SvgDrawableButton; }

namespace pvl
{
    class EditorManager;
    class SongDoc;
    class TablatureEditor;

    /** The scrolling container of the tablature. Its bottom row holds, left to right, the
        optional viewport toolbar and then either the horizontal scroll bar or, in the vertical
        layout, the bird's-eye strip. Scrolling is reported as update events of kinds 10
        (horizontal) and 11 (vertical); a changed visible height as kind 14.

        While the toolbar shows, the scroll bars are one and a half times their normal thickness
        and the horizontal bar keeps its normal thickness at the bottom of the row.

        Message thread only.
    */
    class TablatureViewport : public EditorViewport
    {
    public:
        /** Makes the bird's-eye strip of the vertical layout for a document. */
        using BirdEyeViewFactory = std::function<std::unique_ptr<juce::Component> (SongDoc&)>;

        //==============================================================================
        /** Up to five icon buttons: score-track selector, zoom menu, standard notation,
            tablature and catch playhead. */
        class ViewportToolbar : public juce::Component,
                                public EventListener,
                                private juce::Button::Listener
        {
        public:
            enum ButtonIndex { trackSelectorButton, zoomButton, notationButton, tablatureButton, catchPlayheadButton, numButtons };

            ViewportToolbar (TablatureViewport& owner, SongDoc& document);
            ~ViewportToolbar() override;

            /** Shows the buttons that apply and brings them in line with their commands. */
            void refresh();

            int getShownButtonCount() const noexcept                    { return shownCount; }
            cmn::SvgDrawableButton& getButton (int index) const         { return *buttons[(size_t) index]; }

            void setSeparator (bool shouldDraw);
            bool hasSeparator() const noexcept                          { return separator; }

            /** What the menus chose (also the menus' own callbacks). */
            void onTrackChosen (int result);
            void onZoomChosen (int result);

            void paint (juce::Graphics&) override;
            void resized() override;
            void onEvent (EventBase&) override;

        private:
            void buttonClicked (juce::Button*) override;
            static juce::PopupMenu::Options optionsFor (juce::Component& target);

            TablatureViewport& owner;
            SongDoc& document;
            bool separator = false;
            int shownCount = 0;
            std::array<std::unique_ptr<cmn::SvgDrawableButton>, numButtons> buttons;

            JUCE_DECLARE_WEAK_REFERENCEABLE (ViewportToolbar)
            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewportToolbar)
        };

        //==============================================================================
        TablatureViewport (EditorManager* editorManager, TablatureEditor& owner);
        ~TablatureViewport() override;

        /** Shows or hides the toolbar (refreshed when shown) and lays the viewport out again. */
        void setToolbarVisible (bool shouldBeVisible);
        bool isToolbarVisible() const;
        ViewportToolbar& getToolbar() noexcept                          { return *toolbar; }

        /** Creates (or removes) the bird's-eye strip of the bottom row. */
        void setBirdEyeViewShown (bool shouldBeShown);
        juce::Component* getBirdEyeView() const noexcept                { return birdEyeView.get(); }

        /** The maker of the bird's-eye strip of the vertical layout; null restores the default,
            the song's bird's-eye view. */
        static void setBirdEyeViewFactory (BirdEyeViewFactory factory);

        TablatureEditor& getOwner() noexcept                            { return owner; }

        /** Places the bottom row and the bars again. */
        void updateBottomRow();

        int getBottomBarHeight() override;
        bool isBottomBarShown() override;

        void resized() override;
        void lookAndFeelChanged() override;
        void visibleAreaChanged (const juce::Rectangle<int>&) override;
        void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    private:
        /** Re-places the bottom row whenever the viewport moves or shows its horizontal bar. */
        struct BarWatcher : public juce::ComponentListener
        {
            explicit BarWatcher (TablatureViewport& v) : viewport (v) {}
            void componentMovedOrResized (juce::Component&, bool, bool) override   { viewport.updateBottomRow(); }
            void componentVisibilityChanged (juce::Component&) override            { viewport.updateBottomRow(); }
            TablatureViewport& viewport;
        };

        int getNormalThickness() const;

        TablatureEditor& owner;
        std::unique_ptr<ViewportToolbar> toolbar;
        std::unique_ptr<juce::Component> birdEyeView;
        juce::Rectangle<int> lastArea;
        bool placing = false;
        BarWatcher barWatcher { *this };
        static constexpr float bottomRowScale = 1.5f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TablatureViewport)
    };
}
