#include "score/doc/SongDoc.h"

#include "commands/framework/ActionManager.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/RedrawEvent.h"
#include "commands/framework/UpdateEvent.h"
#include "score/doc/Caret.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    namespace
    {
        /** Redraw kinds the document posts. */
        enum RedrawKind
        {
            redrawCaret = 1,
            redrawSelection = 2
        };
    }

    SongDoc::SongDoc (std::shared_ptr<SongFactory> factory, std::shared_ptr<SongManager> manager,
                      std::shared_ptr<Song> initialSong)
        : songFactory (factory != nullptr ? std::move (factory) : std::make_shared<SongFactory>()),
          songManager (std::move (manager)),
          song (initialSong != nullptr ? std::move (initialSong) : songFactory->createSong())
    {
    }

    SongDoc::~SongDoc()
    {
        if (actionManager != nullptr)
            actionManager->getEventManager().removeAllListeners();

        selection.clear();
        caret.reset();
        actionManager.reset();
        song.reset();
    }

    //==============================================================================
    void SongDoc::setChanged (bool shouldBeChanged)
    {
        if (changed != shouldBeChanged)
        {
            changed = shouldBeChanged;
            sendChangeMessage();
        }
    }

    void SongDoc::setSong (std::shared_ptr<Song> newSong)
    {
        {
            const juce::ScopedLock sl (documentLock);
            createEditors();

            if (newSong != nullptr)
                song = std::move (newSong);

            clearSelection (false);
            getActionManager().clearUndoHistory();

            // The caret may still hold parts of the old song: place it again in the new one.
            if (caret != nullptr)
            {
                const auto& track = caret->getTrack();
                caret->setPositionLocked (track != nullptr ? track->getNumber() : 1, caret->getTick(), caret->getStringNumber());
            }

            rebuildPlaybackMap();
            postUpdateEvent (UpdateEvent::songInstalled, true);
        }

        notifyCaretChanged (true, true);
    }

    //==============================================================================
    ActionManager& SongDoc::getActionManager()
    {
        if (actionManager == nullptr)
        {
            actionManager = std::make_shared<ActionManager> (this);
            actionManager->initialise();
        }

        return *actionManager;
    }

    EventManager& SongDoc::getEventManager()
    {
        return getActionManager().getEventManager();
    }

    const std::shared_ptr<Caret>& SongDoc::getCaret()
    {
        if (caret == nullptr)
            caret = std::make_shared<Caret> (*this);

        return caret;
    }

    //==============================================================================
    void SongDoc::setEditingEnabled (bool shouldBeEnabled)
    {
        editingEnabled = shouldBeEnabled;
    }

    bool SongDoc::isPlaying() const
    {
        return false;
    }

    void SongDoc::notifyCaretChanged (bool compare, bool redraw)
    {
        const juce::ScopedTryLock tl (documentLock);

        if (! tl.isLocked())
            return;

        if (compare)
        {
            const auto& c = getCaret();
            const auto& measure = c->getMeasure();
            const void* parts[4] = { measure != nullptr ? measure->getHeader().get() : nullptr,
                                     measure.get(), c->getBeat(), c->getNote().get() };
            int changedParts = 0;

            for (int i = 0; i < 4; ++i)
            {
                if (parts[i] != lastCaretParts[i])
                {
                    lastCaretParts[i] = parts[i];
                    changedParts |= 1 << i;
                }
            }

            getEventManager().sendEvent (std::make_shared<UpdateEvent> (UpdateEvent::caretChanged, -1, changedParts));
        }

        if (redraw)
            postRedrawEvent (redrawCaret);
    }

    void SongDoc::updateViews (int flags)
    {
        const juce::ScopedLock sl (documentLock);
        postUpdateEvent (UpdateEvent::viewsReset, true, flags);
    }

    void SongDoc::postMeasureUpdate (int measureNumber)
    {
        createEditors();
        postTrackUpdate (measureNumber);
    }

    void SongDoc::flushDirtyMeasures (bool repaint)
    {
        clearSelection (false);

        if (repaint)
            postRedrawEvent (redrawSelection);
    }

    void SongDoc::createEditors()
    {
        editorsCreated = true;
    }

    void SongDoc::rebuildPlaybackMap()
    {
        const juce::ScopedLock sl (documentLock);
        song->rebuildPlaybackMap();
        postUpdateEvent (UpdateEvent::playbackMapRebuilt, true);
    }

    void SongDoc::syncTrackChannels()
    {
    }

    void SongDoc::playBeatAsync (std::shared_ptr<Beat>)
    {
    }

    bool SongDoc::isAuditionEnabled() const
    {
        return false;
    }

    void SongDoc::seekToMeasure (const std::shared_ptr<MeasureHeader>& header, bool moveCaret)
    {
        if (header == nullptr || ! moveCaret)
            return;

        const auto& c = getCaret();
        const auto& track = c->getTrack();
        c->setPositionLocked (track != nullptr ? track->getNumber() : 1, header->getStart(), c->getValidStringNumber());
        notifyCaretChanged (true, true);
    }

    //==============================================================================
    void SongDoc::postUpdateEvent (int kind, bool atOnce, int flags)
    {
        auto event = std::make_shared<UpdateEvent> (kind, -1, flags);

        if (atOnce)
            getEventManager().sendEvent (event);
        else
            getEventManager().postEvent (event);
    }

    void SongDoc::postTrackUpdate (int value)
    {
        getEventManager().sendEvent (std::make_shared<UpdateEvent> (UpdateEvent::measureChanged, value));
    }

    void SongDoc::postRedrawEvent (int kind)
    {
        getEventManager().postEvent (std::make_shared<RedrawEvent> (kind));
    }

    //==============================================================================
    void SongDoc::selectMeasures (const std::vector<std::shared_ptr<Measure>>& measures)
    {
        for (auto& m : measures)
            if (m != nullptr && std::find (selection.begin(), selection.end(), m) == selection.end())
                selection.push_back (m);

        postRedrawEvent (redrawSelection);
    }

    bool SongDoc::clearSelection (bool repaint)
    {
        const bool hadSelection = ! selection.empty();
        selection.clear();

        if (hadSelection && repaint)
            postRedrawEvent (redrawSelection);

        return hadSelection;
    }
}
