#include "score/views/BaseSongView.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionManager.h"
#include "score/doc/EditorManager.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/views/PropertiesPanel.h"
#include "score/views/SongViewsHost.h"
#include "score/views/TablatureEditor.h"
#include "score/views/TracksPanel.h"
#include "score/views/TransportPanel.h"
#include "score/views/UtilitesPanel.h"
#include "ui/BaseLookAndFeel.h"

#include <map>

namespace pvl
{
    namespace
    {
        using RunOperation = void (ActionManager::*)();

        // The commands every song view serves, in the order getAllCommands lists them.
        constexpr int songViewCommands[] =
        {
            0x30005, 0x30006, 0x30007, 0x30008, 0x30009, 0x3000a,
            0x31006, 0x31007, 0x31009, 0x3100a, 0x31106,
            0x3200a, 0x3200b, 0x3200c, 0x3200d, 0x3200e, 0x3200f,
            0x32014, 0x32015, 0x32018, 0x32019, 0x3201b,
            0x3201f, 0x32021, 0x32022, 0x32023, 0x32024, 0x32026,
            0x33000, 0x33001, 0x33002, 0x33003, 0x33004, 0x33005, 0x33007, 0x33008,
            0x34002, 0x34003,
            0x35000, 0x35001, 0x35002, 0x35004, 0x35005, 0x35006, 0x35007,
            0x36001, 0x36003, 0x36004, 0x36005, 0x36006, 0x36009, 0x3600a, 0x36007, 0x36008, 0x3600f,
            0x3b200, 0x3b201, 0x3b202, 0x3b203, 0x3b204,
            0x3c000, 0x3c001, 0x3c002,
            0x3d010, 0x3d018, 0x3d012, 0x3d013, 0x3d023, 0x3d027, 0x3d028, 0x3d02c
        };

        constexpr int reverse3dStringsCommand = 0x32025;

        // The song-view commands that run through an operation of the command manager without
        // arguments.
        const std::map<int, RunOperation>& getSimpleOperations()
        {
            static const std::map<int, RunOperation> operations
            {
                { 0x30005, &ActionManager::runFileSave },           { 0x30006, &ActionManager::runFileSaveAs },
                { 0x30007, &ActionManager::runFileExport },         { 0x30008, &ActionManager::runFilePrint },
                { 0x30009, &ActionManager::runFileProperties },     { 0x3000a, &ActionManager::runFileExit },
                { 0x31009, &ActionManager::runSelectAll },          { 0x31106, &ActionManager::runOptionsKeys },
                { 0x3200a, &ActionManager::runShowScore },          { 0x3200b, &ActionManager::runShowTablature },
                { 0x3200c, &ActionManager::runCompactView },        { 0x3200d, &ActionManager::runShowChordDiagram },
                { 0x3200e, &ActionManager::runShowChordName },      { 0x3200f, &ActionManager::runViewSongRemarks },
                { 0x32014, &ActionManager::runViewTogglePianoWnd }, { 0x32015, &ActionManager::runViewToggleFretboardWnd },
                { 0x32018, &ActionManager::runViewToggleTimelineWnd }, { 0x32019, &ActionManager::runViewTogglePedalboarsWnd },
                { 0x3201b, &ActionManager::runViewToggleMixerWnd },
                { 0x3201f, &ActionManager::runViewSetEditorView },  { 0x32021, &ActionManager::runViewSetPlayer3DView },
                { 0x32022, &ActionManager::runViewSetPlayerScoreView },
                { 0x32026, &ActionManager::runCatchPlayhead },
                { 0x33000, &ActionManager::runTransportPlay },      { 0x33001, &ActionManager::runTransportStop },
                { 0x33002, &ActionManager::runTransportSeekBackward }, { 0x33003, &ActionManager::runTransportSeekForward },
                { 0x33004, &ActionManager::runTransportSeekFirst }, { 0x33005, &ActionManager::runTransportSeekLast },
                { 0x33007, &ActionManager::runToggleCountdown },
                { 0x34002, &ActionManager::runMoveCaretLeft },      { 0x34003, &ActionManager::runMoveCaretRight },
                { 0x35004, &ActionManager::runGotoFirstMarker },    { 0x35005, &ActionManager::runGotoPrevMarker },
                { 0x35006, &ActionManager::runGotoNextMarker },     { 0x35007, &ActionManager::runGotoLastMarker },
                { 0x36003, &ActionManager::runScoreTrackGoFirst },  { 0x36004, &ActionManager::runScoreTrackGoLast },
                { 0x36005, &ActionManager::runScoreTrackGoNext },   { 0x36006, &ActionManager::runScoreTrackGoPrev },
                { 0x36007, &ActionManager::runScoreTrackMoveDown }, { 0x36008, &ActionManager::runScoreTrackMoveUp },
                { 0x3b200, &ActionManager::runRecorderStart },      { 0x3b201, &ActionManager::runRecorderStop },
                { 0x3b202, &ActionManager::runRecorderToggle },
                { 0x3c001, &ActionManager::runTransposeDialog },    { 0x3c002, &ActionManager::runBpmCaunter },
                { 0x3d010, &ActionManager::runAudioTrackVisibly },  { 0x3d018, &ActionManager::runVornTrackVisibly },
                { 0x3d013, &ActionManager::runAudioTrackRemoveData },
                { 0x3d023, &ActionManager::runMetronomeToggleMute },
                { 0x3d027, &ActionManager::runTrackCollapseAll },   { 0x3d028, &ActionManager::runTrackExpandAll },
                { 0x3d02c, &ActionManager::runVornShowTunerPopup }
            };

            return operations;
        }
    }

    //==============================================================================
    BaseSongView::InitialFocusSetter::InitialFocusSetter (BaseSongView& v) : view (&v)
    {
    }

    void BaseSongView::InitialFocusSetter::timerCallback()
    {
        if (view == nullptr)
        {
            stopTimer();
            return;
        }

        if (! view->isShowing() && ! view->isOnDesktop())
            return;

        stopTimer();

        if (view->content != nullptr)
            view->content->grabKeyboardFocus();
    }

    //==============================================================================
    BaseSongView::BaseSongView (std::shared_ptr<SongDoc> doc) : document (std::move (doc))
    {
        setOpaque (true);
        setWantsKeyboardFocus (false);
        setSize (600, 400);

        focusSetter = std::make_unique<InitialFocusSetter> (*this);
        focusSetter->startTimer (focusPollMs);
    }

    BaseSongView::~BaseSongView()
    {
        focusSetter.reset();
        listenToApplication (false);

        tracksPanel.reset();
        propertiesPanel.reset();
        utilitiesPanel.reset();
        transportPanel.reset();

        if (content != nullptr)
            removeChildComponent (content.get());

        content.reset();
        document.reset();
    }

    //==============================================================================
    void BaseSongView::setContentBounds (juce::Rectangle<int> area)
    {
        if (content != nullptr)
            content->setBounds (area);
    }

    void BaseSongView::showTablature (const juce::String& scoreSettingsPrefix)
    {
        if (document->getTablatureEditor() == nullptr)
            document->createEditors();

        if (auto tablature = document->getTablatureEditor())
        {
            tablature->applyViewSettings (scoreSettingsPrefix);
            setContent (tablature);
        }
    }

    void BaseSongView::dockBottomPanels()
    {
        const auto& prefix = getSettingsPrefix();

        transportPanel = std::make_shared<TransportPanel> (*this, prefix);
        transportPanel->setWantsKeyboardFocus (false);
        transportPanel->attach (cmn::BaseDockingPanel::bottom, false);

        utilitiesPanel = std::make_shared<UtilitesPanel> (*this, prefix);
        utilitiesPanel->setWantsKeyboardFocus (false);
        utilitiesPanel->attach (cmn::BaseDockingPanel::bottom, true);
    }

    void BaseSongView::setContent (std::shared_ptr<juce::Component> newContent)
    {
        if (content != nullptr && content != newContent)
            removeChildComponent (content.get());

        content = std::move (newContent);

        if (content != nullptr)
        {
            content->setVisible (true);
            addAndMakeVisible (content.get());
        }
    }

    void BaseSongView::activate()
    {
        listenToApplication (true);
        createContent();
        initialised = true;
        resized();
    }

    void BaseSongView::deactivate()
    {
        listenToApplication (false);

        if (content != nullptr)
            removeChildComponent (content.get());

        content.reset();

        // The panels' pages are the document's editors, which the next view docks: the panels
        // go now, so that tearing them down later cannot hide an editor in its new place.
        tracksPanel.reset();
        propertiesPanel.reset();
        utilitiesPanel.reset();
        transportPanel.reset();
        initialised = false;
    }

    void BaseSongView::listenToApplication (bool shouldListen)
    {
        auto& host = SongViewsHost::getInstance();

        if (shouldListen)
            host.addApplicationListener (this);
        else
            host.removeApplicationListener (this);
    }

    //==============================================================================
    void BaseSongView::setVisible (bool shouldBeVisible)
    {
        juce::Component::setVisible (shouldBeVisible);

        if (! shouldBeVisible)
            return;

        if (syncPending)
        {
            syncPending = false;
            resyncChannels();
        }

        if (refreshPending)
        {
            refreshPending = false;

            if (document != nullptr && tracksPanel != nullptr)
                document->getEditorManager().postUpdateEvent (tracksRefreshUpdateKind, 1, false);
        }
    }

    void BaseSongView::resyncChannels()
    {
        if (document != nullptr)
            document->getMidiPlayer().syncTrackChannels (true);
    }

    void BaseSongView::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        if (isVisible() && document != nullptr)
        {
            resyncChannels();
        }
        else
        {
            syncPending = true;
            refreshPending = true;
        }
    }

    void BaseSongView::lookAndFeelChanged()
    {
        if (initialised)
            repaint();
    }

    void BaseSongView::paint (juce::Graphics&)
    {
    }

    void BaseSongView::paintOverChildren (juce::Graphics& g)
    {
        if (! initialised || ! dragHighlight)
            return;

        g.setColour (cmn::getAppLookAndFeel().accentColour);
        g.drawRect (getLocalBounds(), dragFrameWidth);
    }

    bool BaseSongView::keyPressed (const juce::KeyPress& key)
    {
        const auto code = key.getKeyCode();

        if (code == juce::KeyPress::escapeKey)
        {
            if (document != nullptr && ! document->getSelection().empty())
            {
                document->clearSelection (true);
                return true;
            }

            return false;
        }

        int command = 0;

        if (code == juce::KeyPress::playKey)                command = 0x33000;
        else if (code == juce::KeyPress::stopKey)           command = 0x33001;
        else if (code == juce::KeyPress::fastForwardKey)    command = 0x33003;
        else if (code == juce::KeyPress::rewindKey)         command = 0x33002;

        if (command == 0)
            return false;

        performSongViewCommand (command);
        return true;
    }

    void BaseSongView::resized()
    {
        if (! initialised)
            return;

        const juce::ScopedValueSetter<bool> layout (inLayout, true);
        auto area = getLocalBounds();

        if (utilitiesPanel != nullptr)
        {
            auto height = utilitiesPanel->getHeight();

            if (transportPanel != nullptr)
                height = juce::jmin (height, area.getHeight() - (2 * transportPanel->getHeight() + 10));

            utilitiesPanel->layoutPanel (area, height);
        }

        if (transportPanel != nullptr)
            transportPanel->layoutPanel (area, transportPanel->getHeight());

        if (tracksPanel != nullptr)
            tracksPanel->layoutPanel (area, tracksPanel->getWidth());

        if (propertiesPanel != nullptr)
            propertiesPanel->layoutPanel (area, propertiesPanel->getWidth());

        setContentBounds (area);
    }

    void BaseSongView::childBoundsChanged (juce::Component*)
    {
        if (initialised && ! inLayout)
            resized();
    }

    //==============================================================================
    juce::ApplicationCommandTarget* BaseSongView::getNextCommandTarget()
    {
        return findFirstTargetParentComponent();
    }

    void BaseSongView::getAllCommands (juce::Array<juce::CommandID>& commands)
    {
        for (auto id : songViewCommands)
            commands.add (id);
    }

    void BaseSongView::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
    {
        if (document != nullptr)
            document->getActionManager().getCommandInfo ((int) id, info);
    }

    bool BaseSongView::perform (const InvocationInfo& invocation)
    {
        if (document == nullptr)
            return false;

        return performSongViewCommand ((int) invocation.commandID);
    }

    bool BaseSongView::performSongViewCommand (int id)
    {
        if (document == nullptr)
            return false;

        auto& actions = document->getActionManager();
        const auto& simple = getSimpleOperations();

        if (auto it = simple.find (id); it != simple.end())
        {
            (actions.*(it->second))();
            return true;
        }

        auto& host = SongViewsHost::getInstance();

        switch (id)
        {
            case ActionManager::undoActionId:   actions.postUndo(); return true;
            case ActionManager::redoActionId:   actions.postRedo(); return true;
            case 0x3100a:   actions.runGoto (-1, this); return true;
            case 0x32023:   actions.runSetLeftHandFretboard (host.isLeftHandedFretboard()); return true;
            case 0x32024:   actions.runSetColorCodedTabs (! host.isColourCodedTabs()); return true;
            case reverse3dStringsCommand: actions.runSet3dStringsReversed (! host.is3dStringsReversed()); return true;
            case 0x33008:
            {
                auto mode = document->getMidiPlayer().getMode();
                mode.loopType = 1;
                actions.runTransportLoop (mode, false, this);
                return true;
            }
            case 0x35000:   actions.runAddMarkerDialog (this); return true;
            case 0x35001:   actions.runEditMarkerDialog (this, -1); return true;
            case 0x35002:   actions.runRemoveMarker (-1); return true;
            case 0x36001:   actions.runScoreTrackRemove (-1); return true;
            case 0x36009:   actions.runScoreTrackMute ({}); return true;
            case 0x3600a:   actions.runScoreTrackSolo ({}); return true;
            case 0x3600f:   actions.runScoreTrackProps ({}, this); return true;
            case 0x3b203:   actions.runRecorderOptions (this); return true;
            case 0x3b204:   actions.runRecorderHistory (this); return true;
            case 0x3c000:   actions.runScaleSelector (this); return true;
            case 0x3d012:   actions.runAudioTrackAddData ({}); return true;
            default:        return false;
        }
    }

    //==============================================================================
    juce::String BaseSongView::getDropExtension (const juce::String& path)
    {
        const auto dot = path.lastIndexOfChar ('.');
        const auto separator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));

        if (dot < 0 || dot < separator)
            return {};

        auto extension = path.substring (dot);

        while (extension.startsWithChar ('.'))
            extension = extension.substring (1);

        return extension;
    }

    bool BaseSongView::isOpenableAudioFile (const juce::String& path)
    {
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
            return false;

        const juce::File file (path);

        if (file.isDirectory() || ! file.existsAsFile())
            return false;

        auto& formats = SongViewsHost::getInstance().getAudioFormatManager();
        return formats.findFormatForFileExtension (file.getFileExtension()) != nullptr;
    }

    bool BaseSongView::isInterestedInFileDrag (const juce::StringArray& files)
    {
        if (files.isEmpty())
            return false;

        const auto& first = files[0];

        if (SongViewsHost::getInstance().getActiveViewMode() == 2 && isOpenableAudioFile (first)
             && document != nullptr && ! document->isPlaying())
            return true;

        return getDropExtension (first) == songExtension;
    }

    void BaseSongView::setDragHighlight (bool highlighted)
    {
        dragHighlight = highlighted;
        repaint();
    }

    void BaseSongView::fileDragEnter (const juce::StringArray&, int, int)    { setDragHighlight (true); }
    void BaseSongView::fileDragExit (const juce::StringArray&)               { setDragHighlight (false); }
    void BaseSongView::itemDragEnter (const SourceDetails&)                  { setDragHighlight (true); }
    void BaseSongView::itemDragExit (const SourceDetails&)                   { setDragHighlight (false); }

    void BaseSongView::filesDropped (const juce::StringArray& files, int, int)
    {
        setDragHighlight (false);

        if (files.isEmpty())
            return;

        if (nestedDrops++ == 0)
            juce::MouseCursor::showWaitCursor();

        const juce::StringArray first (files[0]);

        if (onFilesDropped == nullptr || ! onFilesDropped (first))
        {
            const auto& path = first[0];

            if (isOpenableAudioFile (path))
                addBackingTrackLater (path);
            else if (getDropExtension (path) == songExtension)
                // The path goes to the dispatcher as it is: quoting it into a command line would
                // let a name with quotes or blanks name other files or options.
                SongViewsHost::getInstance().openFile (path);
        }

        if (--nestedDrops == 0)
            juce::MouseCursor::hideWaitCursor();
    }

    void BaseSongView::addBackingTrackLater (const juce::String& path)
    {
        std::weak_ptr<SongDoc> weakDocument (document);

        juce::MessageManager::callAsync ([weakDocument, path]
        {
            auto doc = weakDocument.lock();

            if (doc == nullptr || SongViewsHost::getInstance().getCurrentDocument() != doc)
                return;

            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            doc->getActionManager().runAudioTrackAddData (path);
        });
    }

    bool BaseSongView::isInterestedInDragSource (const SourceDetails& details)
    {
        for (auto* c = details.sourceComponent.get(); c != nullptr; c = c->getParentComponent())
            if (c->getComponentID() == recordingsHistoryId)
                return true;

        return false;
    }

    void BaseSongView::itemDropped (const SourceDetails& details)
    {
        setDragHighlight (false);
        const auto path = details.description.toString();

        if (isOpenableAudioFile (path))
            addBackingTrackLater (path);
    }
}
