#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace pvl
{
    class ActionManager;
    class SongDoc;

    /** Builds the score side's menus from command ids: the menus of the main menu bar and the
        context menus of the timeline, property and instrument panels (transport, markers, tracks,
        measures). Every command entry is added by id through the application's command manager,
        so its name, key, ticked and enabled state come from the command's registration; choosing
        one invokes the command through the command manager. The menu titles are the names of the
        action manager's command categories. Which menus the bar shows depends on the mode bits of
        the current action manager's mask (the kind of editor shown).

        Stateless; message thread only.
    */
    class PopupMenus
    {
    public:
        /** Mode bits of the action manager's mask, in the order they are looked at. */
        static constexpr int modeScore = 0x2000, modeTimeline = 0x4000, modePlayer = 0x8000, modeTablature = 0x10000;

        /** Category ids. */
        enum Category
        {
            fileCategory = 1, recentSongsCategory = 3, editCategory = 5, viewCategory = 7, trackCategory = 8,
            measureCategory = 10, beatCategory = 12, durationCategory = 13, dynamicCategory = 14, noteCategory = 16,
            labelCategory = 18, goToLabelCategory = 19, transportCategory = 20, optionsCategory = 21,
            toolsCategory = 22, helpCategory = 23
        };

        /** Plain item ids: recent songs, markers and score tracks, each plus its position. */
        static constexpr int firstRecentSongItem = 100, firstMarkerItem = 300, firstTrackItem = 400;

        /** The last marker and track results the context menus act on. */
        static constexpr int lastMarkerChoice = 398, lastTrackChoice = 498;

        /** The first mode bit set in the mask (0x2000, 0x4000, 0x8000 or 0x10000), else 0. */
        static int getMode (int mask) noexcept;

        /** The action manager whose mask and categories the menus follow: the document's, else the
            application's own. */
        static ActionManager* getCurrentActionManager (SongDoc* document);

        //==============================================================================
        /** The menu bar's titles, without the menus that need a document when none is open. */
        static juce::StringArray getMenuBarNames (const ActionManager& actions, bool documentOpen);

        /** The menu with the title, filled for the document (or none); empty for an unknown title
            or a menu that needs a document when there is none. */
        static juce::PopupMenu getMenuForName (SongDoc* document, juce::ApplicationCommandManager& commands,
                                               const juce::String& title);
        static juce::PopupMenu getMenuForName (SongDoc* document, juce::ApplicationCommandManager& commands,
                                               const ActionManager& actions, const juce::String& title);

        //==============================================================================
        /** The builders of the menus; mask is the current action manager's. */
        static void fillFileMenu (SongDoc*, juce::ApplicationCommandManager&, juce::PopupMenu&, int mask);
        static void fillEditMenu (SongDoc*, juce::ApplicationCommandManager&, juce::PopupMenu&, int mask);
        static void fillViewMenu (SongDoc*, juce::ApplicationCommandManager&, juce::PopupMenu&, int mask);
        static void fillTrackMenu (SongDoc*, juce::ApplicationCommandManager&, juce::PopupMenu&, int mask);
        static void fillMeasureMenu (SongDoc*, juce::ApplicationCommandManager&, juce::PopupMenu&, int mask);
        static void fillBeatMenu (SongDoc*, juce::ApplicationCommandManager&, juce::PopupMenu&, int mask);
        static void fillNoteMenu (SongDoc*, juce::ApplicationCommandManager&, juce::PopupMenu&, int mask);
        static void fillLabelMenu (SongDoc*, juce::ApplicationCommandManager&, juce::PopupMenu&, int mask);
        static void fillTransportMenu (SongDoc*, juce::ApplicationCommandManager&, juce::PopupMenu&, int mask);
        static void fillOptionsMenu (SongDoc*, juce::ApplicationCommandManager&, juce::PopupMenu&, int mask);
        static void fillToolsMenu (SongDoc*, juce::ApplicationCommandManager&, juce::PopupMenu&, int mask);
        static void fillHelpMenu (SongDoc*, juce::ApplicationCommandManager&, juce::PopupMenu&, int mask);

        /** The marker items: a rule, then one item per measure carrying a marker. Nothing for a
            song without markers. */
        static void addMarkerItems (SongDoc&, juce::PopupMenu&);

        //==============================================================================
        /** The context menus: built, shown at the mouse and acted on. */
        static void showTransportPopup (SongDoc&);
        static void showTrackPopup (SongDoc&);
        static void showMeasurePopup (SongDoc&);

        /** The context menus' content, as shown. */
        static juce::PopupMenu createTransportPopup (SongDoc&, juce::ApplicationCommandManager&);
        static juce::PopupMenu createMeasurePopup (SongDoc&, juce::ApplicationCommandManager&);

        /** Acts on a context menu's result: a marker item moves the caret to its measure, a track
            item goes to its score track. Answers whether the result was acted on. */
        static bool handleMarkerChoice (SongDoc&, int result);
        static bool handleTrackChoice (SongDoc&, int result);
    };
}
