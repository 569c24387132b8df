#include "score/doc/SongDoc.h"
#include "score/doc/PlgHostProcessor.h"
#include "score/doc/VornProcessor.h"

#include "app/AppLog.h"
#include "app/SettingsKeys.h"
#include "platform/AtomicFile.h"
#include "score/doc/AudioRecorder.h"
#include "score/doc/Caret.h"
#include "score/doc/DocCommandsHost.h"
#include "score/doc/DocumentHost.h"
#include "score/doc/FileFormatException.h"
#include "score/doc/FileFormatManager.h"
#include "score/doc/LoadingCanceledByUserException.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongReadHandle.h"
#include "score/doc/SongWriterHandle.h"
#include "score/doc/EditorCache.h"
#include "score/doc/EditorManager.h"
#include "score/doc/Transport.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"

#include <stdexcept>

namespace pvl
{
    namespace
    {
        /** How long a document that is destroyed while it plays waits after stopping. */
        constexpr int stopSettleMilliseconds = 500;

        /** A visible track that can be collapsed: the tracks the fold commands work on. */
        bool isFoldable (const Track& track)
        {
            return (track.isVisible() || ! track.hasTrackCapability (Track::Hideable))
                    && track.hasTrackCapability (Track::Collapsible);
        }

        /** Redraw kinds the document posts. */
        enum RedrawKind
        {
            redrawCaret = 1,
            redrawSelection = 2
        };
    }

    SongDoc::SongDoc (std::shared_ptr<SongFactory> factory, std::shared_ptr<SongManager> manager,
                      std::shared_ptr<Song> initialSong)
        : SongDoc ({}, std::move (factory), std::move (manager), std::move (initialSong))
    {
    }

    SongDoc::SongDoc (std::shared_ptr<FileFormatManager> registry, std::shared_ptr<SongFactory> factory,
                      std::shared_ptr<SongManager> manager, std::shared_ptr<Song> initialSong)
        : formatRegistry (registry != nullptr ? std::move (registry) : std::make_shared<FileFormatManager>()),
          songFactory (factory != nullptr ? std::move (factory) : std::make_shared<SongFactory>()),
          songManager (manager != nullptr ? std::move (manager) : std::make_shared<SongManager> (songFactory)),
          song (initialSong != nullptr ? std::move (initialSong) : songFactory->createSong())
    {
        initialise();
    }

    void SongDoc::initialise()
    {
        commands = DocCommandsHost::create (*this);
        editorCache = std::make_unique<EditorCache> (*this);
        editorManager = std::make_unique<EditorManager> (*this);
        getTransport();
        recorder = std::make_shared<AudioRecorder> (*this);
        getMidiPlayer().createEngine (nullptr, nullptr);
        getMidiPlayer().resetPosition (MidiPlayer::songStartTick);
        createEditors();
        notifyCaretChanged (true, false);
        transport->setReady (true);
    }

    SongDoc::~SongDoc()
    {
        if (recorder != nullptr && recorder->isRecording())
            recorder->stop (true);

        if (midiPlayer != nullptr && (midiPlayer->isBusy() || midiPlayer->isPaused()) && transport != nullptr)
        {
            transport->stop();

            // The audio threads finish the block they are in before the song goes away.
            juce::Thread::sleep (stopSettleMilliseconds);
        }

        // The editors go first: they may still reach the document's bus while they are torn down.
        releaseEditors();

        if (auto* settings = getSettings())
        {
            settings->setValue ("document.file", filePath);
            settings->saveIfNeeded();
        }

        if (auto* mainSettings = getMainSettings())
            mainSettings->saveIfNeeded();

        removeAllChangeListeners();

        if (commands != nullptr)
            commands->removeAllListeners();

        if (transport != nullptr)
            transport->setReady (false);

        selection.clear();
        transport.reset();
        midiPlayer.reset();
        caret.reset();
        song.reset();
        recorder.reset();
        songManager.reset();
        formatRegistry.reset();
        commands.reset();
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

    void SongDoc::markChangedAndNotify (bool set)
    {
        if (set)
            changed = true;

        sendChangeMessage();
    }

    juce::String SongDoc::clear()
    {
        setSong ({});
        return {};
    }

    void SongDoc::setSong (std::shared_ptr<Song> newSong)
    {
        {
            const juce::ScopedLock sl (documentLock);
            createEditorsIfMissing();

            if (newSong != nullptr)
                song = std::move (newSong);

            auto& player = getMidiPlayer();
            player.resetPosition (MidiPlayer::songStartTick);
            player.setPlayerMode (MidiPlayerMode());
            player.resetChannels();

            clearSelection (false);
            if (commands != nullptr)
                commands->clearUndoHistory();

            // The caret may still hold parts of the old song: place it again in the new one.
            if (caret != nullptr)
            {
                const auto& track = caret->getTrack();
                caret->setPositionLocked (track != nullptr ? track->getNumber() : 1, caret->getTick(), caret->getStringNumber());
            }

            rebuildPlaybackMap();
            postUpdateEvent (DocCommandsHost::songInstalled, true);
        }

        notifyCaretChanged (true, true);
    }

    //==============================================================================
    ActionManager& SongDoc::getActionManager()
    {
        return getCommands().getActionManager();
    }

    DocCommandsHost& SongDoc::getCommands()
    {
        if (commands == nullptr)
            throw std::logic_error ("No command manager factory is installed for song documents");

        return *commands;
    }

    EventManager& SongDoc::getEventManager()
    {
        return getCommands().getEventManager();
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

        if (editors.list.empty())
            return;

        if (auto host = DocEditorsHost::getInstance())
            for (auto& editor : std::vector<std::shared_ptr<EditorBase>> (editors.list))
                if (editor != nullptr)
                    host->setEditingEnabled (*editor, shouldBeEnabled);
    }

    void SongDoc::toggleEditingMode()
    {
        setEditingEnabled (! editingEnabled);
    }

    bool SongDoc::isPlaying() const
    {
        return midiPlayer != nullptr && midiPlayer->isBusy();
    }

    void SongDoc::notifyCaretChanged (bool compare, bool redraw)
    {
        const juce::ScopedTryLock tl (documentLock);

        if (! tl.isLocked())
            return;

        // The play-position cache reads the caret's beat again and starts over from it.
        auto& cache = getEditorCache();
        cache.markCaretBeatStale();
        cache.reset();
        cache.getCaretBeat();

        if (compare)
            getEditorManager().postCaretUpdate (takeCaretChanges());

        if (redraw)
            postRedrawEvent (redrawCaret);
    }

    int SongDoc::takeCaretChanges()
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

        return changedParts;
    }

    void SongDoc::postRedrawIfFree()
    {
        const juce::ScopedTryLock tl (documentLock);

        if (tl.isLocked())
            postRedrawEvent (redrawCaret);
    }

    void SongDoc::postAsyncUpdate()
    {
        juce::WeakReference<SongDoc> weakThis (this);

        juce::MessageManager::callAsync ([weakThis]
        {
            if (auto* document = weakThis.get())
                document->sendUpdate20();
        });
    }

    void SongDoc::sendUpdate20()
    {
        postUpdateEvent (DocCommandsHost::vornTrackRepaint, true);
    }

    void SongDoc::updateViews (int flags)
    {
        const juce::ScopedLock sl (documentLock);
        postUpdateEvent (DocCommandsHost::viewsReset, true, flags);
    }

    void SongDoc::postMeasureUpdate (int measureNumber)
    {
        createEditorsIfMissing();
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
        editors.list.clear();

        if (auto host = DocEditorsHost::getInstance())
            host->createEditors (*this, editors);

        editorsCreated = true;
        setEditingEnabled (editingEnabled);
    }

    void SongDoc::createEditorsIfMissing()
    {
        if (! editorsCreated)
            createEditors();
    }

    void SongDoc::hidePluginWindows()
    {
        if (auto vorn = editors.vornProcessor)
        {
            vornSwitchBeforeHiding = vorn->isEnabled();

            if (vornSwitchBeforeHiding)
                vorn->setEnabled (false);
        }

        if (auto host = editors.plgHostProcessor)
            host->detachFromAudioDevice();
    }

    void SongDoc::restorePluginWindows()
    {
        if (auto vorn = editors.vornProcessor)
            if (vorn->isEnabled() != vornSwitchBeforeHiding)
                vorn->setEnabled (vornSwitchBeforeHiding);

        if (auto host = editors.plgHostProcessor)
            host->attachToAudioDevice();
    }

    void SongDoc::releaseEditors()
    {
        editors.tablature.reset();
        editors.tracks.reset();
        editors.fretBoard.reset();
        editors.piano.reset();
        editors.transport.reset();
        editors.matrix.reset();
        editors.timeline.reset();
        editors.mixer.reset();
        editors.measure.reset();
        editors.beat.reset();
        editors.effect.reset();
        editors.sarnset.reset();
        editors.plgHostProcessor.reset();
        editors.vornProcessor.reset();
        editors.list.clear();
    }

    void SongDoc::rebuildPlaybackMap()
    {
        const juce::ScopedLock sl (documentLock);

        if (song != nullptr)
            song->rebuildPlaybackMap();

        postUpdateEvent (DocCommandsHost::playbackMapRebuilt, true);
    }

    void SongDoc::syncTrackChannels()
    {
        getMidiPlayer().syncTrackChannels (true);
    }

    void SongDoc::playBeatAsync (std::shared_ptr<Beat> beat)
    {
        if (beat == nullptr || getMidiPlayer().isPlaying())
            return;

        juce::MessageManager::callAsync ([weak = juce::WeakReference<SongDoc> (this), beat]
        {
            if (auto* doc = weak.get())
                doc->getMidiPlayer().auditionBeat (beat.get());
        });
    }

    int SongDoc::getEditFlags() const
    {
        if (editFlags < 0)
        {
            editFlags = 0;

            if (auto* settings = getMainSettings())
                editFlags = settings->getIntValue (SettingsKeys::editorOptions, 0);
        }

        return editFlags;
    }

    void SongDoc::setEditFlags (int flags, bool store)
    {
        editFlags = flags;

        if (! store)
            return;

        if (auto* settings = getMainSettings())
        {
            settings->setInt (SettingsKeys::editorOptions, flags);
            settings->saveIfNeeded();
        }
    }

    bool SongDoc::isAuditionEnabled() const
    {
        return false;
    }

    void SongDoc::seekToMeasure (const std::shared_ptr<MeasureHeader>& header, bool moveCaret)
    {
        getTransport().seekToMeasure (header, moveCaret);
    }

    //==============================================================================
    void SongDoc::postUpdateEvent (int kind, bool atOnce, int flags)
    {
        if (commands == nullptr)
            return;

        if (atOnce)
            commands->sendUpdate (kind, -1, flags);
        else
            commands->postUpdate (kind, -1, flags);
    }

    void SongDoc::postDeferredUpdate()
    {
        constexpr int deferredUpdateKind = 20;
        std::weak_ptr<SongDoc> weak (std::static_pointer_cast<SongDoc> (shared_from_this()));

        juce::MessageManager::callAsync ([weak]
        {
            if (auto document = weak.lock())
                document->postUpdateEvent (deferredUpdateKind, true);
        });
    }

    void SongDoc::postTrackUpdate (int value)
    {
        getEditorManager().postTrackUpdate (value);
    }

    void SongDoc::postRedrawEvent (int kind)
    {
        if (commands != nullptr)
            commands->postRedraw (kind);
    }

    //==============================================================================
    void SongDoc::selectMeasures (const std::vector<std::shared_ptr<Measure>>& measures)
    {
        for (auto& m : measures)
            if (m != nullptr && std::find (selection.begin(), selection.end(), m) == selection.end())
                selection.push_back (m);

        postRedrawEvent (redrawSelection);
    }

    void SongDoc::selectAll()
    {
        if (song == nullptr)
            return;

        std::vector<std::shared_ptr<Measure>> measures;

        for (auto& track : song->getScoreTracks())
            if (auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get()))
                measures.insert (measures.end(), scoreTrack->getMeasures().begin(), scoreTrack->getMeasures().end());

        selectMeasures (measures);
    }

    bool SongDoc::clearSelection (bool repaint)
    {
        const bool hadSelection = ! selection.empty();
        selection.clear();

        if (hadSelection && repaint)
            postRedrawEvent (redrawSelection);

        return hadSelection;
    }

    //==============================================================================
    MidiPlayer& SongDoc::getMidiPlayer()
    {
        if (midiPlayer == nullptr)
            midiPlayer = std::make_shared<MidiPlayer> (*this);

        return *midiPlayer;
    }

    Transport& SongDoc::getTransport()
    {
        if (transport == nullptr)
            transport = std::make_shared<Transport> (*this);

        return *transport;
    }

    std::shared_ptr<MidiPlayer> SongDoc::getMidiPlayerPtr()
    {
        getMidiPlayer();
        return midiPlayer;
    }

    EditorCache& SongDoc::getEditorCache()
    {
        if (editorCache == nullptr)
            editorCache = std::make_unique<EditorCache> (*this);

        return *editorCache;
    }

    EditorManager& SongDoc::getEditorManager()
    {
        if (editorManager == nullptr)
            editorManager = std::make_unique<EditorManager> (*this);

        return *editorManager;
    }

    //==============================================================================
    struct SongDoc::PlayRange
    {
        /** One playing of a measure inside the range. */
        struct Playing
        {
            int headerIndex;
            juce::int64 playbackStart, length, headerStart;
        };

        /** The score ticks of a measure played in the range, and its first playing. */
        struct Span
        {
            juce::int64 start, end;
            int firstPlaying;
        };

        const Song* song = nullptr;
        juce::uint32 mapVersion = 0;
        size_t headerCount = 0;
        int loopFirst = -1, loopLast = -1;
        juce::int64 rangeStart = 0;
        bool built = false;

        std::vector<Playing> playings;     // in played order, one after the other from rangeStart
        std::vector<Span> spans;           // by score tick

        bool matches (const Song& s, int first, int last, juce::int64 startTick) const noexcept
        {
            return built && song == &s && mapVersion == s.getPlaybackMapVersion() && headerCount == s.getMeasureHeaders().size()
                && loopFirst == first && loopLast == last && rangeStart == startTick;
        }

        void build (const Song& s, int first, int last, juce::int64 startTick)
        {
            song = &s;
            mapVersion = s.getPlaybackMapVersion();
            headerCount = s.getMeasureHeaders().size();
            loopFirst = first;
            loopLast = last;
            rangeStart = startTick;
            built = true;
            playings.clear();
            spans.clear();

            const auto& headers = s.getMeasureHeaders();

            if (headers.empty())
                return;

            std::vector<int> firstPlayingOf (headers.size(), -1);
            juce::int64 running = startTick;
            const juce::ScopedLock sl (s.getLock());
            const int count = s.getPlayedMeasureCount (true);

            for (int i = 0; i < count; ++i)
            {
                const auto entry = s.getPlayedMeasure (i, true);

                if (! entry.has_value())
                    continue;

                if (first != 0 && entry->measureNumber < first)
                    continue;

                if (last != 0 && entry->measureNumber > last)
                    break;

                const int headerIndex = juce::jlimit (0, (int) headers.size() - 1, entry->headerIndex);

                if (firstPlayingOf[(size_t) headerIndex] < 0)
                    firstPlayingOf[(size_t) headerIndex] = (int) playings.size();

                playings.push_back ({ headerIndex, running, entry->lengthTicks, headers[(size_t) headerIndex]->getStart() });
                running += entry->lengthTicks;
            }

            for (size_t h = 0; h < firstPlayingOf.size(); ++h)
                if (const int k = firstPlayingOf[h]; k >= 0)
                    spans.push_back ({ playings[(size_t) k].headerStart,
                                       playings[(size_t) k].headerStart + playings[(size_t) k].length, k });

            std::stable_sort (spans.begin(), spans.end(), [] (const Span& a, const Span& b) { return a.start < b.start; });
        }
    };

    const SongDoc::PlayRange& SongDoc::updatePlayRange()
    {
        // The bounds are read after the player's range refresh, so that a loop just changed
        // while idle applies to the bounds and the start alike.
        auto& player = getMidiPlayer();
        player.computeLoopTicks (false);
        const auto [first, last] = player.getLoopMeasures();
        const auto start = player.getLoopStartTick();

        if (playRange == nullptr)
            playRange = std::make_unique<PlayRange>();

        if (song != nullptr && ! playRange->matches (*song, first, last, start))
            playRange->build (*song, first, last, start);

        if (song == nullptr)
        {
            *playRange = PlayRange();
            playRange->rangeStart = start;
        }

        return *playRange;
    }

    juce::int64 SongDoc::toPlaybackTick (juce::int64 scoreTick)
    {
        const juce::ScopedLock sl (playRangeLock);
        const auto& range = updatePlayRange();

        if (song == nullptr || song->getMeasureHeaders().empty())
            return range.rangeStart;

        // A measure's score ticks are one span: the last span starting at or before the tick.
        auto after = std::upper_bound (range.spans.begin(), range.spans.end(), scoreTick,
                                       [] (juce::int64 t, const PlayRange::Span& span) { return t < span.start; });

        if (after != range.spans.begin())
        {
            const auto& span = *std::prev (after);

            if (scoreTick < span.end)
                return range.playings[(size_t) span.firstPlaying].playbackStart;
        }

        if (scoreTick < range.rangeStart || range.playings.empty())
            return range.rangeStart;

        return range.playings.back().playbackStart;
    }

    std::shared_ptr<MeasureHeader> SongDoc::findPlayedMeasure (juce::int64 playbackTick, juce::int64* scoreTick,
                                                               int* headerIndex)
    {
        const juce::ScopedLock sl (playRangeLock);
        const auto& range = updatePlayRange();

        if (headerIndex != nullptr)
            *headerIndex = -1;

        if (song == nullptr || range.playings.empty())
            return {};

        const auto& headers = song->getMeasureHeaders();

        auto answer = [&] (const PlayRange::Playing& playing, juce::int64 tick)
        {
            if (scoreTick != nullptr)
                *scoreTick = tick;

            if (headerIndex != nullptr)
                *headerIndex = playing.headerIndex;

            return headers[(size_t) playing.headerIndex];
        };

        auto after = std::upper_bound (range.playings.begin(), range.playings.end(), playbackTick,
                                       [] (juce::int64 t, const PlayRange::Playing& p) { return t < p.playbackStart; });

        if (after != range.playings.begin())
        {
            const auto& playing = *std::prev (after);

            if (playbackTick < playing.playbackStart + playing.length)
                return answer (playing, playing.headerStart + (playbackTick - playing.playbackStart));
        }

        if (playbackTick < range.rangeStart || after == range.playings.begin())
            return answer (range.playings.front(), range.rangeStart);

        // Past the range: the range's last measure, at its last tick.
        const auto& last = range.playings.back();
        return answer (last, last.headerStart + juce::jmax ((juce::int64) 0, last.length - 1));
    }

    juce::int64 SongDoc::getPlayStartTick()
    {
        auto& player = getMidiPlayer();
        player.computeLoopTicks (false);
        return player.getLoopStartTick();
    }

    AudioRecorder& SongDoc::getRecorder()
    {
        if (recorder == nullptr)
            recorder = std::make_shared<AudioRecorder> (*this);

        return *recorder;
    }

    std::pair<int, int> SongDoc::getLoopRange()
    {
        const auto& mode = getMidiPlayer().getMode();
        const int count = song != nullptr ? song->countMeasureHeaders() : 0;
        const int first = mode.loopFrom > 0 ? mode.loopFrom : 1;
        const int last = (mode.loopTo > 0 && mode.loopTo <= count) ? mode.loopTo : count;
        return { first, juce::jmax (first, last) };
    }

    std::shared_ptr<Track> SongDoc::findTrack (int number) const
    {
        return song != nullptr ? song->getTrackByNumber (number) : nullptr;
    }

    void SongDoc::collectTracks (std::vector<std::shared_ptr<Track>>& tracks) const
    {
        if (song == nullptr)
            return;

        for (auto* list : { &song->getSpecialTracks(), &song->getAudioTracks(), &song->getScoreTracks() })
            tracks.insert (tracks.end(), list->begin(), list->end());
    }

    bool SongDoc::setTrackCollapsed (int number, bool collapsed)
    {
        auto track = findTrack (number);

        if (track == nullptr || ! track->hasTrackCapability (Track::Collapsible) || track->isCollapsed() == collapsed)
            return false;

        track->setCollapsed (collapsed);
        return true;
    }

    std::map<int, bool> SongDoc::getCollapsedStates() const
    {
        std::vector<std::shared_ptr<Track>> tracks;
        collectTracks (tracks);
        std::map<int, bool> states;

        for (auto& track : tracks)
            if (isFoldable (*track))
                states[track->getNumber()] = track->isCollapsed();

        return states;
    }

    void SongDoc::restoreCollapsedStates (const std::map<int, bool>& states)
    {
        for (const auto& [number, collapsed] : states)
            setTrackCollapsed (number, collapsed);
    }

    bool SongDoc::anyTrackExpanded() const
    {
        std::vector<std::shared_ptr<Track>> tracks;
        collectTracks (tracks);

        return std::any_of (tracks.begin(), tracks.end(), [] (const auto& track)
                            { return isFoldable (*track) && ! track->isCollapsed(); });
    }

    bool SongDoc::anyTrackCollapsed() const
    {
        std::vector<std::shared_ptr<Track>> tracks;
        collectTracks (tracks);

        return std::any_of (tracks.begin(), tracks.end(), [] (const auto& track)
                            { return isFoldable (*track) && track->isCollapsed(); });
    }

    void SongDoc::updateSoloState()
    {
        if (song == nullptr)
            return;

        std::vector<std::shared_ptr<Track>> tracks;
        collectTracks (tracks);

        const bool anySolo = std::any_of (tracks.begin(), tracks.end(), [] (const auto& track)
                                          { return track->hasTrackCapability (Track::MuteSolo) && track->isSolo(); });

        for (auto& track : song->getSpecialTracks())
            track->applyAnySolo (anySolo);

        // Outside playback the audio and score tracks learn of the solo when playback starts.
        if (! isPlaying())
            return;

        for (auto& track : song->getAudioTracks())
            track->applyAnySolo (anySolo);

        getMidiPlayer().setAnySolo (anySolo);
    }

    void SongDoc::replaceSong (std::shared_ptr<Song> newSong)
    {
        if (newSong != nullptr)
            song = std::move (newSong);
    }

    bool SongDoc::isPlayerPaused()
    {
        return getMidiPlayer().isPaused();
    }

    bool SongDoc::isLoopEnabled()
    {
        return getMidiPlayer().isLoopEnabled();
    }

    bool SongDoc::isCountingDown()
    {
        return getMidiPlayer().isCountingDown();
    }

    std::shared_ptr<MeasureHeader> SongDoc::getHeaderAtPlayTick()
    {
        return song != nullptr ? songManager->findMeasureHeaderAtTick (song.get(), getMidiPlayer().getPosition())
                               : nullptr;
    }

    std::shared_ptr<Measure> SongDoc::getCurrentMeasure()
    {
        const auto& c = getCaret();

        if (isCountingDown() && isLoopEnabled() && ! isPlayerPaused())
        {
            if (auto header = getHeaderAtPlayTick(); header != nullptr && c->getTrack() != nullptr)
            {
                const auto& measures = c->getTrack()->getMeasures();
                const auto index = header->getNumber() - 1;

                if (juce::isPositiveAndBelow (index, (int) measures.size()))
                    return measures[(size_t) index];
            }
        }

        return c->getMeasure();
    }

    bool SongDoc::moveCaretToMeasure (int measureNumber)
    {
        if (song == nullptr || measureNumber < 1 || measureNumber > song->countMeasureHeaders())
            return false;

        const auto current = getCurrentMeasure();
        auto* track = current != nullptr ? current->getTrack() : getCaret()->getTrack().get();

        if (track == nullptr)
            return false;

        const auto& header = song->getMeasureHeaders()[(size_t) measureNumber - 1];
        const auto& c = getCaret();
        c->setPosition (track->getNumber(), header->getStart(), c->getValidStringNumber(), c->getVelocity());
        notifyCaretChanged (true, true);
        return true;
    }

    void SongDoc::applyDefaultPlayerMode()
    {
        MidiPlayerMode mode;
        mode.loopOn = true;
        getTransport().setPlayerMode (mode, true, false);
    }

    bool SongDoc::isRecording()
    {
        return getRecorder().isRecording();
    }

    int SongDoc::getRecordingCount()
    {
        return getRecorder().getNumTakes();
    }

    juce::String SongDoc::getActionName (int actionId)
    {
        return commands != nullptr ? commands->getActionName (actionId) : juce::String();
    }

    juce::String SongDoc::getActionDescription (int actionId)
    {
        return commands != nullptr ? commands->getActionDescription (actionId) : juce::String();
    }

    juce::String SongDoc::getActionCategoryName (int categoryId)
    {
        return commands != nullptr ? commands->getCategoryName (categoryId) : juce::String();
    }

    void SongDoc::showRemarksIfFlagged()
    {
        // The song-remarks command of the application.
        constexpr int viewSongRemarksCommand = 0x3200f;

        if (song != nullptr && song->getRemarks().isNotEmpty() && song->isShowRemarks())
            DocumentHost::getInstance().invokeCommandAsync (viewSongRemarksCommand);
    }

    //==============================================================================
    juce::String SongDoc::getDisplayName() const
    {
        if (displayName.isNotEmpty())
            return displayName;

        if (juce::File::isAbsolutePath (filePath) && juce::File (filePath).exists())
            return juce::File (filePath).getFileNameWithoutExtension();

        return "Untitled";
    }

    juce::File SongDoc::getLastFolder() const
    {
        if (auto* settings = DocumentHost::getInstance().getSettings())
            if (settings->getRecentFolders().getNumFiles() > 0)
                return settings->getRecentFolders().getFile (0);

        return {};
    }

    void SongDoc::rememberFile (const juce::String& path, bool folderOnly)
    {
        if (! juce::File::isAbsolutePath (path))
            return;

        // The settings leave out files of the temporary folder themselves.
        if (auto* settings = DocumentHost::getInstance().getSettings())
            settings->addRecentDocument (juce::File (path), folderOnly);
    }

    void SongDoc::rememberExportFolder (const juce::String& path)
    {
        if (! juce::File::isAbsolutePath (path))
            return;

        if (auto* settings = DocumentHost::getInstance().getSettings())
            settings->addRecentExportFolder (juce::File (path));
    }

    juce::File SongDoc::fileForSaving (const juce::File& file, bool noExtension) const
    {
        auto result = file.withFileExtension (noExtension ? juce::String() : formatRegistry->getDefaultSaveExtension());

        if (result.exists())
            result = result.getNonexistentSibling (true);

        return result;
    }

    bool SongDoc::hasExistingNativeFile() const
    {
        return native && juce::File::isAbsolutePath (filePath) && juce::File (filePath).exists();
    }

    juce::String SongDoc::getDocumentId() const
    {
        const auto key = filePath.isNotEmpty() ? filePath : juce::String ("Untitled");
        return juce::String::toHexString (key.hashCode64());
    }

    AppSettings::ConfigFile* SongDoc::getSettings() const
    {
        if (auto* settings = DocumentHost::getInstance().getSettings())
            return settings->getConfigFile (getDocumentId());

        return nullptr;
    }

    AppSettings::ConfigFile* SongDoc::getMainSettings() const
    {
        if (auto* settings = DocumentHost::getInstance().getSettings())
            return settings->getMainFile();

        return nullptr;
    }

    void SongDoc::markSaved()
    {
        {
            const juce::ScopedLock sl (documentLock);
            if (commands != nullptr)
                commands->clearUndoHistory();

            postUpdateEvent (DocCommandsHost::historyClearedBySave, true);
        }

        notifyCaretChanged (true, true);
    }

    //==============================================================================
    bool SongDoc::isDownloadedCopy (const juce::File& file) const
    {
        // Only the hub's own copy counts: a file in the private download folder whose name
        // carries the hub's prefix. Any other file is the user's and is never deleted.
        return file.getFileName().contains (downloadedSongPrefix)
                && file.isAChildOf (DocumentHost::getInstance().getDownloadFolder());
    }

    void SongDoc::applyLoadFixUps (Song& loaded, bool isNativeFormat)
    {
        // A native file keeps its tracks' folding; an import gets the new-song defaults.
        songManager->applySongDefaults (&loaded, isNativeFormat);

        for (auto& track : loaded.getScoreTracks())
            if (track->getName().trim().isEmpty())
                track->setName ({});
    }

    juce::String SongDoc::loadFromFile (const juce::String& path, bool& showError)
    {
        const auto error = "Failed to read document from the file \"" + path + "\".";

        if (cmn::AppLog::isOpen())
        {
            juce::StringPairArray parameters;
            parameters.set ("file", path);
            cmn::AppLog::logEvent ("doc_load", parameters);
        }

        if (! juce::File::isAbsolutePath (path))
            return error;

        const juce::File file (path);
        auto stream = std::make_shared<juce::FileInputStream> (file);

        if (! stream->openedOk() || file.isDirectory())
            return error;

        try
        {
            stream->setPosition (0);

            SongReadHandle handle;
            handle.songManager = songManager;
            handle.stream = stream;
            handle.filePath = path;
            formatRegistry->read (handle);
            stream.reset();
            handle.stream.reset();

            const bool isNativeFormat = handle.format.isNative();

            if (handle.song != nullptr)
                applyLoadFixUps (*handle.song, isNativeFormat);

            native = isNativeFormat;
            downloaded = native && isDownloadedCopy (file);
            displayName.clear();

            if (downloaded)
            {
                displayName = file.getFileName().replace (downloadedSongPrefix, {});
                filePath.clear();
            }

            // An imported song with backing audio is timed to that audio: its score stays
            // locked until the user unlocks it. Every song has an audio track, so what counts
            // is whether one of them holds audio.
            if (handle.song != nullptr)
            {
                const auto& audioTracks = handle.song->getAudioTracks();
                const bool holdsAudio = std::any_of (audioTracks.begin(), audioTracks.end(),
                                                     [] (const auto& t) { return t->getAudioData() != nullptr; });

                if (downloaded || (! native && holdsAudio))
                    for (auto& track : handle.song->getScoreTracks())
                        track->setLocked (true);
            }

            setSong (handle.song);
            setChanged (! native || downloaded);

            if (! native)
                updateViews (0);

            if (downloaded)
                file.deleteFile();

            return {};
        }
        catch (const FileFormatException& e)
        {
            return e.getMessage();
        }
        catch (const LoadingCanceledByUserException&)
        {
            showError = false;
            return "Canceled by user";
        }
        catch (...)
        {
            return error;
        }
    }

    juce::String SongDoc::saveToFile (const juce::String& path)
    {
        const auto error = "Failed to save document to the file \"" + path + "\".";

        if (cmn::AppLog::isOpen())
        {
            juce::StringPairArray parameters;
            parameters.set ("file", path);
            cmn::AppLog::logEvent ("doc_save", parameters);
        }

        if (! juce::File::isAbsolutePath (path))
            return error;

        const juce::File target (path);

        // The writer is chosen by the extension, compared exactly.
        const auto extension = target.getFileExtension().fromFirstOccurrenceOf (".", false, false);
        juce::Array<FileFormat> formats;
        formatRegistry->getWriteFormats (formats);
        FileFormat format;

        for (const auto& f : formats)
        {
            if (f.getExtension() == extension && extension.isNotEmpty())
            {
                format = f;
                break;
            }
        }

        try
        {
            SongWriterHandle handle;
            handle.songManager = songManager;
            handle.song = song;
            handle.format = format;

            // The song goes to a sibling file that replaces the target only once the writer
            // has succeeded, so a failed save leaves the previous file as it was.
            const auto result = plat::AtomicFile::replaceWith (target, [&] (juce::OutputStream& out)
            {
                handle.stream = std::shared_ptr<juce::OutputStream> (&out, [] (juce::OutputStream*) {});
                formatRegistry->write (handle);
                handle.stream.reset();
                return true;
            });

            if (result.failed())
                return error + " " + result.getErrorMessage();

            native = format.isNative();

            if (native)
            {
                markSaved();
                setChanged (false);
            }

            if (auto* settings = getSettings())
                settings->saveIfNeeded();

            if (auto* mainSettings = getMainSettings())
                mainSettings->saveIfNeeded();

            return {};
        }
        catch (...)
        {
            return error;
        }
    }

    //==============================================================================
    juce::String SongDoc::openFile (const juce::String& path, bool remember)
    {
        juce::String error ("The file doesn't exist");
        juce::MouseCursor::showWaitCursor();
        auto busy = DocumentHost::getInstance().showBusyMessage ("Loading the song...", {});

        const auto oldPath = filePath;
        filePath = path;
        bool showError = true;

        if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && ! juce::File (path).isDirectory())
        {
            if (remember)
                rememberFile (path, true);

            error = loadFromFile (path, showError);

            if (error.isEmpty())
            {
                // A downloaded song's file is gone: there is nothing to remember.
                if (remember && ! downloaded)
                    rememberFile (path, ! native);

                busy.reset();
                juce::MouseCursor::hideWaitCursor();
                return {};
            }
        }

        filePath = oldPath;
        busy.reset();
        juce::MouseCursor::hideWaitCursor();

        if (showError)
            DocumentHost::getInstance().showErrorAsync (juce::String ("There was an error while trying to load the file: FLNM")
                                                            .replace ("FLNM", "\n" + path)
                                                        + "\n\n" + error);
        return error;
    }

    juce::String SongDoc::openWithChooser()
    {
        const auto path = formatRegistry->browseForFile (true, getLastFolder().getFullPathName(), 0);

        if (path.isEmpty())
            return "User cancelled";

        return openFile (path, true);
    }

    int SongDoc::saveToFileWithFeedback (const juce::String& path, bool askIfEmpty, bool report)
    {
        if (path.isEmpty())
            return askIfEmpty ? saveAs() : 2;

        juce::MouseCursor::showWaitCursor();
        const auto oldPath = filePath;
        filePath = path;
        const auto error = saveToFile (path);
        filePath = oldPath;
        juce::MouseCursor::hideWaitCursor();

        if (error.isEmpty())
        {
            if (native)
            {
                setChanged (false);
                markChangedAndNotify (false);
                filePath = path;
                displayName.clear();
                downloaded = false;
                rememberFile (path, false);
            }
            else
            {
                rememberExportFolder (path);
            }

            return 0;
        }

        if (report)
            DocumentHost::getInstance().showErrorAsync (juce::String ("An error occurred while trying to save \"DCNM\" to the file: FLNM")
                                                            .replace ("DCNM", getDisplayName())
                                                            .replace ("FLNM", "\n" + path)
                                                        + "\n\n" + error);
        markChangedAndNotify (true);
        return 2;
    }

    int SongDoc::saveCurrent()
    {
        return saveToFileWithFeedback (native ? filePath : juce::String(), true, true);
    }

    int SongDoc::saveAs()
    {
        const bool hasFile = juce::File::isAbsolutePath (filePath) && juce::File (filePath).existsAsFile();
        const auto startEntry = hasFile ? juce::File (filePath) : getLastFolder();
        auto defaultName = getDisplayName();

        if (defaultName.isEmpty())
            defaultName = "unnamed";

        juce::File initialFile;

        if (startEntry != juce::File() && (startEntry.existsAsFile() || startEntry.getParentDirectory().isDirectory()))
            initialFile = startEntry.getSiblingFile (defaultName);
        else
            initialFile = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (defaultName);

        initialFile = fileForSaving (initialFile, false);

        DocumentHost::FileRequest request;
        request.title = FileFormatManager::saveTitle;
        request.initialFile = initialFile;
        request.wildcard = formatRegistry->getNativeSaveWildcard();
        request.saving = true;
        request.warnAboutOverwrite = true;

        auto path = DocumentHost::getInstance().chooseFile (request);

        if (path.isEmpty())
            return 1;

        if (juce::File (path).getFileExtension().isEmpty())
        {
            path += formatRegistry->getDefaultSaveExtension();

            // The chooser warned about the name without its extension, not about this one.
            if (juce::File (path).exists() && ! confirmOverwrite (path))
                return 1;
        }

        return saveToFileWithFeedback (path, false, true);
    }

    bool SongDoc::confirmOverwrite (const juce::String& path)
    {
        return DocumentHost::getInstance().askOkCancel ("File already exists",
                                                        "There's already a file called: " + path
                                                            + "\n\nAre you sure you want to overwrite it?",
                                                        "Overwrite", "Cancel");
    }

    int SongDoc::askSaveChanges()
    {
        if (! changed)
            return 0;

        const auto answer = DocumentHost::getInstance().askYesNoCancel ("Closing document...",
                                                                        juce::String ("Do you want to save the changes to \"DCNM\"?")
                                                                            .replace ("DCNM", getDisplayName()),
                                                                        "Save", "Discard changes", "Cancel");
        switch (answer)
        {
            case 1:  return saveToFileWithFeedback (native ? filePath : juce::String(), true, true);
            case 2:  return 0;
            default: return 1;
        }
    }
}
