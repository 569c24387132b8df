#include "app/shell/PopupMenus.h"
#include "app/AppSettings.h"
#include "app/shell/SarnGlobal.h"
#include "commands/app/ScoreTrackGoToAction.h"
#include "commands/framework/ActionCategoty.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionManager.h"
#include "score/doc/AudioRecorder.h"
#include "score/doc/Caret.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Song.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Track.h"

#include <initializer_list>

namespace pvl
{
    namespace
    {
        // In the command lists a 0 stands for a rule.
        constexpr int rule = 0;

        void addCommands (juce::PopupMenu& menu, juce::ApplicationCommandManager& commands, std::initializer_list<int> ids)
        {
            for (auto id : ids)
            {
                if (id == rule)
                    menu.addSeparator();
                else
                    menu.addCommandItem (&commands, id);
            }
        }

        void addCommandRange (juce::PopupMenu& menu, juce::ApplicationCommandManager& commands, int first, int last)
        {
            for (int id = first; id <= last; ++id)
                menu.addCommandItem (&commands, id);
        }

        using Builder = void (*) (SongDoc*, juce::ApplicationCommandManager&, juce::PopupMenu&, int);

        struct BarEntry
        {
            int category;
            bool needsDocument;
            Builder build;
        };

        const BarEntry allEntries[] = {
            { PopupMenus::fileCategory,      false, PopupMenus::fillFileMenu },
            { PopupMenus::editCategory,      true,  PopupMenus::fillEditMenu },
            { PopupMenus::viewCategory,      false, PopupMenus::fillViewMenu },
            { PopupMenus::trackCategory,     true,  PopupMenus::fillTrackMenu },
            { PopupMenus::measureCategory,   true,  PopupMenus::fillMeasureMenu },
            { PopupMenus::beatCategory,      true,  PopupMenus::fillBeatMenu },
            { PopupMenus::noteCategory,      true,  PopupMenus::fillNoteMenu },
            { PopupMenus::labelCategory,     true,  PopupMenus::fillLabelMenu },
            { PopupMenus::transportCategory, true,  PopupMenus::fillTransportMenu },
            { PopupMenus::optionsCategory,   false, PopupMenus::fillOptionsMenu },
            { PopupMenus::toolsCategory,     true,  PopupMenus::fillToolsMenu },
            { PopupMenus::helpCategory,      false, PopupMenus::fillHelpMenu },
        };

        // The menu bar of each mode, by category.
        std::vector<int> getBarCategories (int mode)
        {
            using P = PopupMenus;

            switch (mode)
            {
                case P::modeScore:
                    return { P::fileCategory, P::editCategory, P::viewCategory, P::trackCategory, P::measureCategory,
                             P::beatCategory, P::noteCategory, P::labelCategory, P::transportCategory,
                             P::optionsCategory, P::toolsCategory, P::helpCategory };
                case P::modeTimeline:
                case P::modePlayer:
                    return { P::fileCategory, P::editCategory, P::viewCategory, P::trackCategory, P::labelCategory,
                             P::transportCategory, P::optionsCategory, P::toolsCategory, P::helpCategory };
                case P::modeTablature:
                    return { P::fileCategory, P::editCategory, P::viewCategory, P::transportCategory,
                             P::optionsCategory, P::toolsCategory, P::helpCategory };
                default:
                    return { P::fileCategory, P::viewCategory, P::optionsCategory, P::helpCategory };
            }
        }

        const BarEntry* findEntry (int category)
        {
            for (auto& entry : allEntries)
                if (entry.category == category)
                    return &entry;

            return nullptr;
        }

        juce::String getCategoryName (const ActionManager& actions, int category)
        {
            if (auto found = actions.findCategory (category))
                return found->getName();

            return {};
        }

        // The measure the marker items tick: the one being played while the player is busy or
        // plays backing audio, else the caret's.
        int getReferenceMeasure (SongDoc& document)
        {
            if (document.getMidiPlayer().isBusy())
                if (auto header = document.getHeaderAtPlayTick())
                    return header->getNumber();

            if (auto caret = document.getCaret())
                if (auto& measure = caret->getMeasure())
                    if (auto& header = measure->getHeader())
                        return header->getNumber();

            return -1;
        }

        std::vector<std::shared_ptr<MeasureHeader>> getMarkedHeaders (SongDoc& document)
        {
            std::vector<std::shared_ptr<MeasureHeader>> marked;

            if (auto& song = document.getSong())
                for (auto& header : song->getMeasureHeaders())
                    if (header != nullptr && header->getMarker() != nullptr)
                        marked.push_back (header);

            return marked;
        }

        juce::ApplicationCommandManager* getApplicationCommands()
        {
            auto* app = SarnGlobal::getInstanceWithoutCreating();
            return app != nullptr ? &app->getCommandManager() : nullptr;
        }
    }

    //==============================================================================
    int PopupMenus::getMode (int mask) noexcept
    {
        for (int bit : { modeScore, modeTimeline, modePlayer, modeTablature })
            if ((mask & bit) != 0)
                return bit;

        return 0;
    }

    ActionManager* PopupMenus::getCurrentActionManager (SongDoc* document)
    {
        if (document != nullptr)
            return &document->getActionManager();

        auto* app = SarnGlobal::getInstanceWithoutCreating();
        return app != nullptr ? app->getActionManager() : nullptr;
    }

    juce::StringArray PopupMenus::getMenuBarNames (const ActionManager& actions, bool documentOpen)
    {
        juce::StringArray names;

        for (auto category : getBarCategories (getMode (actions.getMask())))
        {
            const auto* entry = findEntry (category);
            const auto name = getCategoryName (actions, category);

            if (entry != nullptr && name.isNotEmpty() && (documentOpen || ! entry->needsDocument))
                names.add (name);
        }

        return names;
    }

    juce::PopupMenu PopupMenus::getMenuForName (SongDoc* document, juce::ApplicationCommandManager& commands,
                                                const juce::String& title)
    {
        auto* actions = getCurrentActionManager (document);
        return actions != nullptr ? getMenuForName (document, commands, *actions, title) : juce::PopupMenu();
    }

    juce::PopupMenu PopupMenus::getMenuForName (SongDoc* document, juce::ApplicationCommandManager& commands,
                                                const ActionManager& actions, const juce::String& title)
    {
        juce::PopupMenu menu;

        for (auto& category : actions.getCategories())
        {
            if (category == nullptr || category->getName() != title)
                continue;

            if (const auto* entry = findEntry (category->getId()))
                if (document != nullptr || ! entry->needsDocument)
                    entry->build (document, commands, menu, actions.getMask());

            break;
        }

        return menu;
    }

    //==============================================================================
    void PopupMenus::fillFileMenu (SongDoc* document, juce::ApplicationCommandManager& commands, juce::PopupMenu& menu, int)
    {
        addCommands (menu, commands, { 0x30000, 0x30004 });

        juce::PopupMenu recent;

        if (auto* app = SarnGlobal::getInstanceWithoutCreating())
        {
            if (auto* settings = app->getAppSettings())
            {
                auto& list = settings->getRecentDocuments();

                for (int i = 0; i < list.getNumFiles(); ++i)
                {
                    const auto file = list.getFile (i);

                    if (file.existsAsFile())
                        recent.addItem (firstRecentSongItem + i, file.getFileName());
                }
            }
        }

        juce::String recentTitle = "Recent songs";

        if (auto* actions = getCurrentActionManager (document))
            if (auto name = getCategoryName (*actions, recentSongsCategory); name.isNotEmpty())
                recentTitle = name;

        menu.addSubMenu (recentTitle, recent);

        if (document != nullptr)
            addCommands (menu, commands, { 0x30005, 0x30006, 0x30008, rule, 0x30007, rule, 0x30009 });

        addCommands (menu, commands, { rule, 0x3000A });
    }

    void PopupMenus::fillEditMenu (SongDoc*, juce::ApplicationCommandManager& commands, juce::PopupMenu& menu, int mask)
    {
        addCommands (menu, commands, { 0x31006, 0x31007 });

        if (getMode (mask) == modeScore)
            addCommands (menu, commands, { rule, 0x31000, 0x31001, 0x31002, 0x31003, 0x31004, 0x31005 });

        addCommands (menu, commands, { rule, 0x31009, 0x3100A, rule, 0x3100C });
    }

    void PopupMenus::fillViewMenu (SongDoc* document, juce::ApplicationCommandManager& commands, juce::PopupMenu& menu, int mask)
    {
        if (document != nullptr)
            addCommands (menu, commands, { 0x3201F, 0x32022, 0x32021, rule, 0x32026, rule, 0x3200A, 0x3200B, rule,
                                           0x3200D, 0x3200E, 0x32024, 0x32023, rule });

        juce::PopupMenu window;

        switch (getMode (mask))
        {
            case modeScore:
                addCommands (window, commands, { 0x32010, rule, 0x32011, 0x32012, 0x32013, rule, 0x32015, 0x32014,
                                                 0x32016, 0x32018, 0x32019, 0x3201B });
                break;
            case modePlayer:    addCommands (window, commands, { 0x32018, 0x32019, 0x3201B }); break;
            case modeTimeline:  addCommands (window, commands, { 0x3201C, 0x32019, 0x3201B }); break;
            case modeTablature: addCommands (window, commands, { 0x3201C, 0x32018, 0x32019, 0x3201B }); break;
            default: break;
        }

        menu.addSubMenu ("Window", window);
        menu.addSeparator();
    }

    void PopupMenus::fillTrackMenu (SongDoc* document, juce::ApplicationCommandManager& commands, juce::PopupMenu& menu, int mask)
    {
        if (document == nullptr || document->getSong() == nullptr)
            return;

        auto& song = *document->getSong();
        const bool scoreMode = getMode (mask) == modeScore;
        const auto& tracks = song.getScoreTracks();
        const bool several = tracks.size() > 1;

        addCommands (menu, commands, { 0x3D028, 0x3D027, rule });

        if (scoreMode && ! song.getSpecialTracks().empty())
        {
            if (song.getVornTrack() != nullptr)
                menu.addCommandItem (&commands, 0x3D018);

            if (! song.getAudioTracks().empty() && song.getAudioTracks().front() != nullptr)
                menu.addCommandItem (&commands, 0x3D010);

            menu.addSeparator();
        }

        if (scoreMode)
        {
            menu.addCommandItem (&commands, 0x36000);

            if (several)
                menu.addCommandItem (&commands, 0x36001);

            menu.addCommandItem (&commands, 0x36002);
        }

        if (several)
            addCommands (menu, commands, { 0x36007, 0x36008 });

        addCommands (menu, commands, { rule, 0x36009, 0x3600A, 0x3600F });

        if (several)
            addCommands (menu, commands, { rule, 0x36003, 0x36006, 0x36005, 0x36004 });

        menu.addSeparator();

        std::shared_ptr<Track> caretTrack;

        if (auto caret = document->getCaret())
            caretTrack = caret->getTrack();

        for (size_t i = 0; i < tracks.size(); ++i)
            if (auto& track = tracks[i])
                menu.addItem (firstTrackItem + (int) i, track->getName(), true, track == caretTrack);
    }

    void PopupMenus::fillMeasureMenu (SongDoc*, juce::ApplicationCommandManager& commands, juce::PopupMenu& menu, int)
    {
        addCommands (menu, commands, { 0x37000, 0x37001, 0x37002, rule, 0x37003, 0x37006, 0x37005, 0x37004, 0x37007,
                                       rule, 0x37008, 0x37009, 0x3700A });
    }

    void PopupMenus::fillBeatMenu (SongDoc* document, juce::ApplicationCommandManager& commands, juce::PopupMenu& menu, int)
    {
        addCommands (menu, commands, { 0x38000, 0x38001, 0x38002, rule, 0x38003, 0x38004, 0x3801A, 0x3801B, rule });

        juce::String durationTitle = "Duration", dynamicTitle = "Dynamic";

        if (auto* actions = getCurrentActionManager (document))
        {
            if (auto name = getCategoryName (*actions, durationCategory); name.isNotEmpty())
                durationTitle = name;

            if (auto name = getCategoryName (*actions, dynamicCategory); name.isNotEmpty())
                dynamicTitle = name;
        }

        juce::PopupMenu duration, dynamic;
        addCommands (duration, commands, { 0x38005, rule });
        addCommandRange (duration, commands, 0x38006, 0x3800C);
        addCommands (dynamic, commands, { 0x38011, rule });
        addCommandRange (dynamic, commands, 0x38012, 0x38019);
        menu.addSubMenu (durationTitle, duration);
        menu.addSubMenu (dynamicTitle, dynamic);

        addCommands (menu, commands, { 0x3800D, 0x3800E, 0x38010, rule });
        addCommandRange (menu, commands, 0x3801C, 0x3801F);
    }

    void PopupMenus::fillNoteMenu (SongDoc*, juce::ApplicationCommandManager& commands, juce::PopupMenu& menu, int)
    {
        addCommands (menu, commands, { 0x39002, rule, 0x3800F, 0x3901A, 0x3901B, rule, 0x39019, 0x39018, rule });
        addCommandRange (menu, commands, 0x3A000, 0x3A00C);
        menu.addSeparator();
        addCommandRange (menu, commands, 0x3A00D, 0x3A012);
        menu.addSeparator();
        addCommandRange (menu, commands, 0x3A013, 0x3A015);
    }

    void PopupMenus::fillLabelMenu (SongDoc* document, juce::ApplicationCommandManager& commands, juce::PopupMenu& menu, int)
    {
        if (document == nullptr)
            return;

        addCommands (menu, commands, { 0x35000, 0x35001, 0x35002, rule, 0x35004, 0x35005, 0x35006, 0x35007 });
        addMarkerItems (*document, menu);
    }

    void PopupMenus::addMarkerItems (SongDoc& document, juce::PopupMenu& menu)
    {
        const auto marked = getMarkedHeaders (document);

        if (marked.empty())
            return;

        menu.addSeparator();
        const int reference = getReferenceMeasure (document);

        for (size_t i = 0; i < marked.size(); ++i)
        {
            const auto& header = marked[i];
            menu.addItem (firstMarkerItem + (int) i,
                          "[" + juce::String (header->getNumber()) + "] " + header->getMarker()->getText(),
                          true, header->getNumber() == reference);
        }
    }

    void PopupMenus::fillTransportMenu (SongDoc* document, juce::ApplicationCommandManager& commands, juce::PopupMenu& menu, int)
    {
        addCommands (menu, commands, { 0x33000, 0x33001, rule, 0x33004, 0x33002, 0x33003, 0x33005, rule, 0x33008, rule,
                                       0x3D023, 0x33007, rule, 0x3B203, 0x3B204 });

        const bool recording = document != nullptr && document->isRecording();
        menu.addCommandItem (&commands, recording ? 0x3B201 : 0x3B200);
    }

    void PopupMenus::fillOptionsMenu (SongDoc* document, juce::ApplicationCommandManager& commands, juce::PopupMenu& menu, int)
    {
        addCommands (menu, commands, { 0x31105, 0x31101, 0x31107, 0x31102, 0x31104 });

        if (document != nullptr)
            addCommands (menu, commands, { rule, 0x31106 });
    }

    void PopupMenus::fillToolsMenu (SongDoc*, juce::ApplicationCommandManager& commands, juce::PopupMenu& menu, int mask)
    {
        addCommands (menu, commands, { 0x3D02C, 0x3C002, rule, 0x3C000 });

        if (getMode (mask) == modeScore)
            menu.addCommandItem (&commands, 0x3C001);
    }

    void PopupMenus::fillHelpMenu (SongDoc*, juce::ApplicationCommandManager& commands, juce::PopupMenu& menu, int)
    {
        addCommands (menu, commands, { 0x3D001, 0x3D002, 0x3D003, rule, 0x3D004 });
    }

    //==============================================================================
    juce::PopupMenu PopupMenus::createTransportPopup (SongDoc& document, juce::ApplicationCommandManager& commands)
    {
        juce::PopupMenu menu, labels;
        addCommands (menu, commands, { 0x33004, 0x33002, 0x33003, 0x33005, rule });

        juce::String title;

        if (auto* actions = getCurrentActionManager (&document))
            title = getCategoryName (*actions, measureCategory) + " " + getCategoryName (*actions, labelCategory);

        fillLabelMenu (&document, commands, labels, 0);
        menu.addSubMenu (title.trim(), labels);
        addCommands (menu, commands, { rule, 0x33000, 0x33001, 0x33008 });
        return menu;
    }

    juce::PopupMenu PopupMenus::createMeasurePopup (SongDoc& document, juce::ApplicationCommandManager& commands)
    {
        auto* actions = getCurrentActionManager (&document);
        const int mask = actions != nullptr ? actions->getMask() : 0;

        if (getMode (mask) != modeScore)
            return createTransportPopup (document, commands);

        juce::PopupMenu menu, labels;
        fillMeasureMenu (&document, commands, menu, mask);
        addMarkerItems (document, labels);

        if (labels.getNumItems() > 0)
            menu.addSubMenu (actions != nullptr ? getCategoryName (*actions, goToLabelCategory) : juce::String(), labels);

        return menu;
    }

    bool PopupMenus::handleMarkerChoice (SongDoc& document, int result)
    {
        if (result < firstMarkerItem || result > lastMarkerChoice)
            return false;

        const auto marked = getMarkedHeaders (document);
        const auto index = (size_t) (result - firstMarkerItem);

        if (index >= marked.size())
            return false;

        return document.moveCaretToMeasure (marked[index]->getNumber());
    }

    bool PopupMenus::handleTrackChoice (SongDoc& document, int result)
    {
        if (result < firstTrackItem || result > lastTrackChoice || document.getSong() == nullptr)
            return false;

        const auto& tracks = document.getSong()->getScoreTracks();
        const auto index = (size_t) (result - firstTrackItem);

        if (index >= tracks.size() || tracks[index] == nullptr)
            return false;

        document.getActionManager().runScoreTrackGoTo (tracks[index]->getNumber());
        return true;
    }

    void PopupMenus::showTransportPopup (SongDoc& document)
    {
        if (auto* commands = getApplicationCommands())
            handleMarkerChoice (document, createTransportPopup (document, *commands).show());
    }

    void PopupMenus::showTrackPopup (SongDoc& document)
    {
        auto* commands = getApplicationCommands();
        auto* actions = getCurrentActionManager (&document);

        if (commands == nullptr || actions == nullptr)
            return;

        juce::PopupMenu menu;
        fillTrackMenu (&document, *commands, menu, actions->getMask());
        handleTrackChoice (document, menu.show());
    }

    void PopupMenus::showMeasurePopup (SongDoc& document)
    {
        if (auto* commands = getApplicationCommands())
            handleMarkerChoice (document, createMeasurePopup (document, *commands).show());
    }
}
