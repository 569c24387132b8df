#pragma once

#include "ui/EditorViewBase.h"

#include <functional>
#include <memory>

namespace pvl
{
    class SongDoc;

    /** The score side's editor view of a song document, in the least form the main client window
        needs until the song editor is built: it holds the document, answers whether it may close
        (asking to save a changed song), keeps the open flags it is handed, offers the main menu
        bar built from the popup menus for the kind of editor in force, and shows the quick start
        (which has no pages yet, so its continuation follows at once).
    */
    class SongDocEditor : public cmn::EditorViewBase,
                          public juce::MenuBarModel
    {
    public:
        explicit SongDocEditor (std::shared_ptr<SongDoc> document);
        ~SongDocEditor() override;

        /** The song document shown. */
        const std::shared_ptr<SongDoc>& getSongDocument() const noexcept   { return songDocument; }

        /** Applies the open flags given when the document was shown (once, after the quick start). */
        void applyOpenFlags (int flags);
        int getAppliedOpenFlags() const noexcept                            { return appliedOpenFlags; }
        int getNumOpenFlagsApplied() const noexcept                         { return numOpenFlagsApplied; }

        /** Brings the toolbar's new, open, save, undo and redo buttons in line with the commands. */
        void refreshCommandButtons();

        /** Shows the editor's quick start, then runs the continuation. */
        void showQuickStart (std::function<void()> continuation);

        /** Whether the settings view covers this view now. */
        bool isCoveredBySettings() const noexcept                           { return coveredBySettings; }

        bool canCloseDocument (bool mayAskUser) override;
        void setCoveredBySettings (bool covered) override                   { coveredBySettings = covered; }
        juce::MenuBarModel* getMenuBarModel() override                      { return this; }

        juce::StringArray getMenuBarNames() override;
        juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
        void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

        void paint (juce::Graphics&) override;

    private:
        std::shared_ptr<SongDoc> songDocument;
        int appliedOpenFlags = 0, numOpenFlagsApplied = 0;
        bool coveredBySettings = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongDocEditor)
    };
}
