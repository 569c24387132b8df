#pragma once

#include "score/views/SongDocToolbar.h"
#include "ui/EditorViewBase.h"

#include <functional>
#include <memory>

namespace pvl
{
    class SongDoc;
    class BaseSongView;

    /** The main-window component that shows one song document: the document toolbar across the
        top and below it the current song view (the editor view, the 3D view or the viewer). It
        switches between the views, setting the command manager's availability mask of each,
        keeps the main window's title in step with the document, answers the close question
        through the document and routes the menu's dynamic items (recent files, markers,
        tracks). It holds the document; the document does not own it.

        Message thread only; calls that may run after the editor is gone are posted with weak
        references and then do nothing.
    */
    class SongDocEditor : public cmn::EditorViewBase,
                          public juce::MenuBarModel
    {
    public:
        /** View modes and the availability masks they set. */
        static constexpr int editorMode = 2, player3dMode = 4, viewerMode = 5;
        static constexpr int editorMask = 0x2000, player3dMask = 0x4000, viewerMask = 0x8000;

        /** The size the editor starts with. */
        static constexpr int initialWidth = 1920, initialHeight = 1080;

        /** The song-remarks command, invoked after activation when the song asks for it. */
        static constexpr int songRemarksCommand = 0x3200f;

        /** Ranges of the menu's dynamic items. */
        static constexpr int firstRecentItem = 100, lastRecentItem = 298;
        static constexpr int firstMarkerItem = 300, lastTrackItem = 498;

        explicit SongDocEditor (std::shared_ptr<SongDoc> document);
        ~SongDocEditor() override;

        /** The song document shown. */
        const std::shared_ptr<SongDoc>& getSongDocument() const noexcept   { return songDocument; }

        /** Switches to the view of the mode (2, 4 or 5); nothing for the current mode, another
            mode or without a document. A message that is not empty shows as a splash. */
        void setViewMode (int mode, const juce::String& message);
        int getViewMode() const noexcept                                    { return viewMode; }

        /** The view on show, or null. */
        BaseSongView* getCurrentView() const noexcept                       { return currentView.get(); }
        SongDocToolbar& getToolbar() noexcept                               { return toolbar; }

        /** Gives the main window's title the document's name, file and changed flag. */
        void updateTitle();

        /** Builds the document's editors when missing, focuses the tablature, then on a later
            message-loop turn applies the layout flags to the current view and shows the song's
            remarks when the song asks for it. */
        void activate (int layoutFlags);

        /** The toolbar's button update. */
        void refreshToolbar();

        /** Applies the open flags given when the document was shown (after the quick start). */
        void applyOpenFlags (int flags);
        int getAppliedOpenFlags() const noexcept                            { return appliedOpenFlags; }
        int getNumOpenFlagsApplied() const noexcept                         { return numOpenFlagsApplied; }

        /** Brings the toolbar and the menu bar in line with the commands. */
        void refreshCommandButtons();

        /** Shows the editor's quick start, then runs the continuation. */
        void showQuickStart (std::function<void()> continuation);

        /** Whether the settings view covers this view now. */
        bool isCoveredBySettings() const noexcept                           { return coveredBySettings; }

        //==============================================================================
        bool canCloseDocument (bool mayAskUser) override;
        void setCoveredBySettings (bool covered) override                   { coveredBySettings = covered; }
        juce::MenuBarModel* getMenuBarModel() override                      { return this; }
        void activated() override;
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        juce::StringArray getMenuBarNames() override;
        juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
        void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

        void lookAndFeelChanged() override;
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        std::shared_ptr<SongDoc> songDocument;
        int viewMode = 0;
        std::shared_ptr<BaseSongView> currentView;
        SongDocToolbar toolbar;
        int appliedOpenFlags = 0, numOpenFlagsApplied = 0;
        bool coveredBySettings = false;

        JUCE_DECLARE_WEAK_REFERENCEABLE (SongDocEditor)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongDocEditor)
    };
}
