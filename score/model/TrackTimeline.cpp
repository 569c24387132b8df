#include "score/model/TrackTimeline.h"
#include "score/model/Beat.h"
#include "score/model/Chord.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/GeneralMidiTables.h"
#include "score/model/KvnImage.h"
#include "score/model/KvnVec4.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/PercussionLabels.h"
#include "score/model/ScoreText.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Tempo.h"
#include "score/model/Voice.h"
#include "app/AppLog.h"

#include <algorithm>
#include <cmath>

namespace pvl
{
    namespace
    {
        /** Slots of the table of open chains: one per MIDI value 0..128. */
        constexpr int numPitchSlots = 129;

        constexpr int drumLanes = 6;
        constexpr int drumColumns = 9;
        constexpr int numFretsShown = 24;
        constexpr int initialFretCentre = 3;

        /** The smallest change of progress worth a report. */
        constexpr double minProgressStep = 0.01;

        constexpr float numberFontHeight = 32.0f;
        constexpr float labelFontHeight = 64.0f;
        constexpr float titleFontHeight = 32.0f;

        //==============================================================================
        juce::CriticalSection& getUpdatingLock()
        {
            static juce::CriticalSection lock;
            return lock;
        }

        TrackTimeline::TimelineList& getUpdatingTimelines()
        {
            static TrackTimeline::TimelineList list;
            return list;
        }

        juce::SpinLock textureFontLock;

        juce::Font& getStoredTextureFont()
        {
            static juce::Font font;
            return font;
        }

        //==============================================================================
        /** Seconds per tick at a tempo (none for a tempo that is not positive). */
        double secondsPerTick (int tempo) noexcept
        {
            return tempo > 0 ? 60.0 / ((double) tempo * Duration::ticksPerQuarter) : 0.0;
        }

        bool shouldExit (juce::Thread* thread)
        {
            return thread != nullptr && thread->threadShouldExit();
        }

        //==============================================================================
        int roundHalfEven (float value) noexcept
        {
            return (int) std::nearbyint (value);
        }

        int roundWidth (float width) noexcept
        {
            return roundHalfEven (width + 0.5f);
        }

        int nextPowerOfTwoOf (int value) noexcept
        {
            int result = 1;

            while (result < value && result < (1 << 30))
                result <<= 1;

            return result;
        }

        juce::Colour toColour (const kvn::vec4& c) noexcept
        {
            const auto byte = [] (float v) { return (juce::uint8) ((int) std::lround (std::isfinite (v) ? v : 0.0f) & 0xff); };
            return juce::Colour (byte (c.x), byte (c.y), byte (c.z), byte (c.w));
        }

        /** An image for a texture, drawn by the software renderer so that any thread may draw
            into it without the message thread. */
        juce::Image makeTextureImage (int width, int height)
        {
            if (width <= 0 || height <= 0)
                return {};

            return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        }

        int drawText (kvn::Image* target, int width, int height, const juce::Font& font,
                      const juce::String& text, juce::Rectangle<int> area, juce::Colour colour)
        {
            auto image = makeTextureImage (width, height);

            if (image.isValid())
            {
                juce::Graphics g (image);
                g.setFont (font);
                g.setColour (colour);
                g.drawText (text, area, juce::Justification::centred, false);
            }

            return target->copyFromJuceImage (image);
        }

        /** A note effect's flag for the first note of a chain (false without notes). */
        template <typename Query>
        bool firstNoteFlag (const Note* note, Query query)
        {
            return note != nullptr && (note->getEffect().*query)();
        }

        struct DrumPosition
        {
            int note, column, lane;
        };

        constexpr DrumPosition drumTable[] =
        {
            { 32, 8, 1 }, { 35, 5, 2 }, { 36, 5, 1 }, { 37, 4, 2 }, { 38, 4, 1 }, { 39, 8, 2 }, { 40, 4, 3 },
            { 41, 6, 6 }, { 42, 3, 1 }, { 43, 6, 5 }, { 44, 3, 3 }, { 45, 6, 4 }, { 46, 3, 2 }, { 47, 6, 3 },
            { 48, 6, 2 }, { 49, 2, 1 }, { 50, 6, 1 }, { 51, 7, 1 }, { 52, 2, 5 }, { 53, 7, 3 }, { 54, 8, 3 },
            { 55, 2, 2 }, { 56, 1, 1 }, { 57, 2, 4 }, { 59, 7, 2 }, { 77, 8, 5 }, { 81, 8, 6 }, { 82, 8, 4 }
        };

        //==============================================================================
        /** The index of the interval that holds the time, for intervals in ascending order:
            -1 before the first, after the last (whose interval includes its end) and in gaps. */
        template <typename Items, typename StartOf, typename EndOf>
        int findInterval (const Items& items, double time, StartOf startOf, EndOf endOf)
        {
            const auto count = (int) items.size();

            if (count == 0)
                return -1;

            if (time < endOf (*items.front()))
                return time >= startOf (*items.front()) ? 0 : -1;

            if (time >= startOf (*items.back()))
                return time <= endOf (*items.back()) ? count - 1 : -1;

            int lo = 0, hi = count - 1;

            while (lo <= hi)
            {
                const auto mid = lo + (hi - lo) / 2;
                const auto& item = *items[(size_t) mid];

                if (time >= endOf (item))
                    lo = mid + 1;
                else if (time < startOf (item))
                    hi = mid - 1;
                else
                    return mid;
            }

            return -1;
        }
    }

    //==============================================================================
    TrackTimeline::Bars::Bars() = default;
    TrackTimeline::Bars::~Bars() = default;

    TrackTimeline::TrackTimeline (std::shared_ptr<Song> s, std::shared_ptr<ScoreTrack> t)
        : song (std::move (s)), track (std::move (t)), bars (std::make_shared<const Bars>())
    {
        // Made here, on the owner's thread: progress messages and the list of running updates
        // take weak references from the update thread later.
        masterReference.getSharedPointer (this);
    }

    TrackTimeline::~TrackTimeline()
    {
        reset();
        masterReference.clear();
    }

    std::shared_ptr<const TrackTimeline::Bars> TrackTimeline::getBars() const
    {
        return bars.load();
    }

    void TrackTimeline::publish (std::shared_ptr<const Bars> newBars)
    {
        bars.store (newBars != nullptr ? std::move (newBars) : std::make_shared<const Bars>());
    }

    //==============================================================================
    void TrackTimeline::startUpdate()
    {
        const juce::ScopedLock sl (threadLock);
        reset();

        if (song != nullptr && track != nullptr)
        {
            updateThread = std::make_unique<AsyncUpdateTimelineThread> (*this);
            updateThread->startThread();
        }
    }

    void TrackTimeline::stopThread()
    {
        const juce::ScopedLock sl (threadLock);

        if (updateThread == nullptr)
            return;

        // The build polls the exit flag between notes; waiting without a bound lets it leave on
        // its own, never killed while it holds the song lock.
        updateThread->signalThreadShouldExit();
        updateThread->waitForThreadToExit (-1);
        updateThread.reset();
    }

    void TrackTimeline::reset()
    {
        stopThread();
        unregisterUpdating (this);
        publish (nullptr);
    }

    bool TrackTimeline::isUpdating() const
    {
        const juce::ScopedLock sl (threadLock);
        return updateThread != nullptr && updateThread->isThreadRunning();
    }

    void TrackTimeline::addListener (Listener* listener)      { listeners.add (listener); }
    void TrackTimeline::removeListener (Listener* listener)   { listeners.remove (listener); }

    // GCC 12 takes the iterator that juce::ListenerList links into itself during a call for a
    // dangling pointer; it is unlinked before the call returns.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdangling-pointer")
    void TrackTimeline::notifyProgress (double progress)
    {
        juce::WeakReference<TrackTimeline> weakThis (this);

        juce::MessageManager::callAsync ([weakThis, progress]
        {
            if (auto* timeline = weakThis.get())
                timeline->listeners.call ([progress] (Listener& l) { l.timelineUpdateProgress (progress); });
        });
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    //==============================================================================
    void TrackTimeline::registerUpdating (TrackTimeline* timeline)
    {
        if (timeline == nullptr)
            return;

        const juce::ScopedLock sl (getUpdatingLock());
        auto& list = getUpdatingTimelines();

        for (auto& entry : list)
            if (entry.get() == timeline)
                return;

        list.add (juce::WeakReference<TrackTimeline> (timeline));
    }

    void TrackTimeline::unregisterUpdating (TrackTimeline* timeline)
    {
        const juce::ScopedLock sl (getUpdatingLock());
        auto& list = getUpdatingTimelines();

        for (int i = list.size(); --i >= 0;)
            if (list.getReference (i).get() == timeline || list.getReference (i).get() == nullptr)
                list.remove (i);
    }

    void TrackTimeline::suspendUpdates (TimelineList& suspended)
    {
        {
            const juce::ScopedLock sl (getUpdatingLock());

            for (auto& entry : getUpdatingTimelines())
                if (auto* timeline = entry.get())
                    if (! std::any_of (suspended.begin(), suspended.end(), [timeline] (auto& s) { return s.get() == timeline; }))
                        suspended.add (entry);
        }

        for (auto& entry : suspended)
            if (auto* timeline = entry.get())
                timeline->reset();
    }

    void TrackTimeline::resumeUpdates (const TimelineList& suspended)
    {
        for (auto& entry : suspended)
            if (auto* timeline = entry.get())
                timeline->startUpdate();
    }

    //==============================================================================
    TrackTimeline::AsyncUpdateTimelineThread::AsyncUpdateTimelineThread (TrackTimeline& t)
        : juce::Thread ("TimelineUpdateThread"), timeline (t)
    {
    }

    TrackTimeline::AsyncUpdateTimelineThread::~AsyncUpdateTimelineThread()
    {
        // The owner has stopped the thread; this only guards against a missed stop.
        signalThreadShouldExit();
        waitForThreadToExit (-1);
    }

    void TrackTimeline::AsyncUpdateTimelineThread::run()
    {
        cmn::AppLog::logEvent ("thr_upd_tml_start");
        TrackTimeline::registerUpdating (&timeline);
        timeline.update (this);
        TrackTimeline::unregisterUpdating (&timeline);
        cmn::AppLog::logEvent ("thr_upd_tml_finish");
    }

    //==============================================================================
    void TrackTimeline::update (juce::Thread* thread)
    {
        if (thread == nullptr)
        {
            reset();

            if (song == nullptr || track == nullptr)
                return;
        }

        if (auto built = build (thread))
        {
            publish (std::move (built));
            notifyProgress (1.0);
        }
    }

    std::shared_ptr<TrackTimeline::Bars> TrackTimeline::buildBarList() const
    {
        auto result = std::make_shared<Bars>();
        result->track = track;
        result->drums = track->getInstrument() == 0;

        const auto count = song->getPlayedMeasureCount (played);
        const auto numMeasures = track->getNumMeasures();
        MeasureWrapper* previous = nullptr;

        result->list.reserve ((size_t) std::max (0, count));

        for (int i = 0; i < count; ++i)
        {
            auto entry = song->getPlayedMeasure (i, played);

            if (! entry.has_value() || ! juce::isPositiveAndBelow (entry->headerIndex, numMeasures))
                continue;

            auto bar = std::make_unique<MeasureWrapper> (*result, entry->index, entry,
                                                         track->getMeasure (entry->headerIndex));
            bar->previous = previous;

            if (previous != nullptr)
                previous->next = bar.get();

            previous = bar.get();
            result->list.push_back (std::move (bar));
        }

        return result;
    }

    std::shared_ptr<TrackTimeline::Bars> TrackTimeline::build (juce::Thread* thread)
    {
        auto result = buildBarList();

        if (shouldExit (thread))
            return {};

        // A view lays itself out at the first progress report: it gets the bars without their
        // beats first, as a list of their own that this build never touches again.
        if (thread != nullptr)
            publish (buildBarList());

        struct OpenChain
        {
            std::unique_ptr<NoteWrapper> chain;
            MeasureWrapper* startBar = nullptr;
        };

        std::vector<OpenChain> openChains ((size_t) numPitchSlots);
        auto& barList = result->list;
        const auto progressStep = barList.empty() ? 0.0 : 0.99 / (double) barList.size();
        double progress = 0.0, lastPosted = 0.0;

        notifyProgress (0.0);

        for (auto& barPtr : barList)
        {
            auto& bar = *barPtr;
            const auto& measure = bar.getMeasure();
            const auto& header = measure->getHeader();
            const auto perTick = secondsPerTick (header != nullptr ? header->getTempoValue() : 1);
            const auto barStart = bar.getStartTime();
            const auto headerStart = header != nullptr ? header->getStart() : bar.getStartTick();

            if (shouldExit (thread))
                return {};

            for (auto& beat : measure->getBeats())
            {
                const auto duration = (double) beat->getDuration().getTicks() * perTick;
                const auto start = (double) (beat->getStart() - headerStart) * perTick;

                bar.addBeat (std::make_unique<BeatWrapper> (beat, start, duration, barStart + start + duration));
                auto& wrapper = *bar.beats.back();

                if (shouldExit (thread))
                    return {};

                for (auto& note : beat->getVoice()->getNotes())
                {
                    if (shouldExit (thread))
                        return {};

                    // The summary is made afresh for every build, on the wrapper: the model beat
                    // belongs to the message thread.
                    Beat::mergeEffectFlags (wrapper.effectFlags, wrapper.harmonicLabel, note->getEffectPtr());

                    const auto slot = (size_t) juce::jlimit (0, numPitchSlots - 1, note->getValue());
                    auto& open = openChains[slot];

                    if (open.chain != nullptr && note->isTied())
                    {
                        const auto chainEnd = open.startBar->getStartTime() + open.chain->getStart() + open.chain->getDuration();

                        if (barStart + start - chainEnd < tieTolerance)
                        {
                            if (open.startBar != &bar)
                                bar.tiedFromPreviousBar = true;

                            open.chain->addTiedNote (note, duration);
                            continue;
                        }
                    }

                    if (open.chain != nullptr)
                        open.startBar->addNote (std::move (open.chain));

                    open.chain = std::make_unique<NoteWrapper> (note, start, duration);
                    open.startBar = &bar;
                }
            }

            // A view repaints on every report: a long track reports in steps of a hundredth.
            if (progress - lastPosted >= minProgressStep || (progress != lastPosted && progressStep >= minProgressStep))
            {
                notifyProgress (progress);
                lastPosted = progress;
            }

            progress += progressStep;
        }

        for (auto& open : openChains)
            if (open.chain != nullptr)
                open.startBar->addNote (std::move (open.chain));

        for (auto& bar : barList)
        {
            if (shouldExit (thread))
                return {};

            std::sort (bar->notes.begin(), bar->notes.end(),
                       [] (const auto& a, const auto& b) { return a->getStart() < b->getStart(); });
        }

        if (! barList.empty() && ! barList.front()->beats.empty())
        {
            int centre = initialFretCentre;
            const auto compareFormat = juce::XmlElement::TextFormat().singleLine().withoutHeader();
            juce::String previousText;

            for (auto* beat = barList.front()->beats.front().get(); beat != nullptr; beat = beat->next)
            {
                if (shouldExit (thread))
                    return {};

                if (beat->beat == nullptr)
                    continue;

                beat->updateFretRange (centre);

                juce::XmlElement notesOnly ("xmlToCompare");
                beat->beat->writeXml (notesOnly, true);

                auto text = notesOnly.toString (compareFormat);
                beat->changedFromPrevious = text != previousText;
                previousText = std::move (text);
            }
        }

        return result;
    }

    //==============================================================================
    juce::String TrackTimeline::getName() const     { return track != nullptr ? track->getName() : juce::String(); }
    int TrackTimeline::getInstrument() const        { return track != nullptr ? track->getInstrument() : 0; }
    bool TrackTimeline::isDrums() const             { return getInstrument() == 0; }

    bool TrackTimeline::isGuitar() const
    {
        return isGuitarCode (getInstrument());
    }

    bool TrackTimeline::isBass() const
    {
        return isBassCode (getInstrument());
    }

    int TrackTimeline::getNumStrings() const
    {
        if (isDrums())
            return drumLanes;

        return track != nullptr ? track->getNumStrings() : 0;
    }

    int TrackTimeline::getNumFrets() const
    {
        return isDrums() ? drumColumns : numFretsShown;
    }

    juce::String TrackTimeline::getFretName (int fret) const
    {
        if (! isDrums())
            return "fret " + juce::String (fret);

        switch (fret)
        {
            case 1:  return "Cowbell";
            case 2:  return "Cymbal";
            case 3:  return "Hi-Hat";
            case 4:  return "Snare";
            case 5:  return "Bass Drum";
            case 6:  return "Tom";
            case 7:  return "Ride";
            case 8:  return "Percussion";
            default: return {};
        }
    }

    std::pair<int, int> TrackTimeline::getDrumPosition (int midiNote) noexcept
    {
        for (auto& position : drumTable)
            if (position.note == midiNote)
                return { position.lane, position.column };

        return { -1, -1 };
    }

    int TrackTimeline::getNumBars() const
    {
        return (int) getBars()->list.size();
    }

    TrackTimeline::MeasureWrapper* TrackTimeline::getBar (int index) const
    {
        const auto current = getBars();
        return juce::isPositiveAndBelow (index, (int) current->list.size()) ? current->list[(size_t) index].get() : nullptr;
    }

    int TrackTimeline::getBarNumber (int index) const
    {
        auto* bar = getBar (index);
        return bar != nullptr ? bar->getNumber() : 0;
    }

    int TrackTimeline::getBarIdxAt (double time) const
    {
        const auto current = getBars();

        return findInterval (current->list, time,
                             [] (const MeasureWrapper& b) { return b.getStartTime(); },
                             [] (const MeasureWrapper& b) { return b.getEndTime(); });
    }

    TrackTimeline::BeatWrapper* TrackTimeline::getBeatPtrAt (double time) const
    {
        const auto current = getBars();
        const auto barIndex = getBarIdxAt (time);

        if (! juce::isPositiveAndBelow (barIndex, (int) current->list.size()))
            return nullptr;

        auto& bar = *current->list[(size_t) barIndex];
        return bar.getBeat (bar.getBeatIndex (time - bar.getStartTime()));
    }

    void TrackTimeline::setTextureFont (const juce::Font& font)
    {
        const juce::SpinLock::ScopedLockType sl (textureFontLock);
        getStoredTextureFont() = font;
    }

    juce::Font TrackTimeline::getTextureFont (float height)
    {
        juce::Font font;

        {
            const juce::SpinLock::ScopedLockType sl (textureFontLock);
            font = getStoredTextureFont();
        }

        return font.withHeight (height);
    }

    //==============================================================================
    TrackTimeline::MeasureWrapper::MeasureWrapper (const Bars& o, int i, std::optional<PlayedMeasure> e,
                                                   std::shared_ptr<Measure> m)
        : owner (o), index (i), entry (std::move (e)), measure (std::move (m))
    {
        maxNoteTime = getEndTime();
    }

    TrackTimeline::MeasureWrapper::~MeasureWrapper() = default;

    bool TrackTimeline::MeasureWrapper::getPlayedMeasure (PlayedMeasure& result) const
    {
        if (! entry.has_value())
            return false;

        result = *entry;
        return true;
    }

    int TrackTimeline::MeasureWrapper::getNumber() const
    {
        return measure != nullptr && measure->getHeader() != nullptr ? measure->getHeader()->getNumber() : 0;
    }

    bool TrackTimeline::MeasureWrapper::hasLabel() const
    {
        if (measure == nullptr || measure->getHeader() == nullptr)
            return false;

        auto& marker = measure->getHeader()->getMarker();
        return marker != nullptr && marker->getText().isNotEmpty();
    }

    juce::int64 TrackTimeline::MeasureWrapper::getStartTick() const noexcept    { return entry.has_value() ? entry->startTick : 0; }
    double TrackTimeline::MeasureWrapper::getStartTime() const noexcept         { return entry.has_value() ? entry->startSeconds : 0.0; }
    juce::int64 TrackTimeline::MeasureWrapper::getLengthTick() const noexcept   { return entry.has_value() ? entry->lengthTicks : 0; }
    double TrackTimeline::MeasureWrapper::getLengthTime() const noexcept        { return entry.has_value() ? entry->lengthSeconds : 0.0; }
    double TrackTimeline::MeasureWrapper::getEndTime() const noexcept           { return getStartTime() + getLengthTime(); }

    int TrackTimeline::MeasureWrapper::getTempo() const
    {
        return measure != nullptr && measure->getHeader() != nullptr ? measure->getHeader()->getTempoValue() : 1;
    }

    TrackTimeline::BeatWrapper* TrackTimeline::MeasureWrapper::getFirstBeat() const noexcept
    {
        return beats.empty() ? nullptr : beats.front().get();
    }

    TrackTimeline::BeatWrapper* TrackTimeline::MeasureWrapper::getLastBeat() const noexcept
    {
        return beats.empty() ? nullptr : beats.back().get();
    }

    TrackTimeline::BeatWrapper* TrackTimeline::MeasureWrapper::getBeat (int i) const noexcept
    {
        return juce::isPositiveAndBelow (i, getNumBeats()) ? beats[(size_t) i].get() : nullptr;
    }

    TrackTimeline::NoteWrapper* TrackTimeline::MeasureWrapper::getNote (int i) const noexcept
    {
        return juce::isPositiveAndBelow (i, getNumNotes()) ? notes[(size_t) i].get() : nullptr;
    }

    int TrackTimeline::MeasureWrapper::getBeatIndex (double time) const
    {
        if (time < 0.0 || time >= getLengthTime())
            return -1;

        return findInterval (beats, time,
                             [] (const BeatWrapper& b) { return b.getStart(); },
                             [] (const BeatWrapper& b) { return b.getEnd(); });
    }

    void TrackTimeline::MeasureWrapper::addBeat (std::unique_ptr<BeatWrapper> beat)
    {
        beat->bar = this;

        BeatWrapper* before = nullptr;

        if (! beats.empty())
            before = beats.back().get();
        else if (previous != nullptr)
            before = previous->getLastBeat();

        if (before != nullptr)
        {
            before->next = beat.get();
            beat->previous = before;
        }

        beats.push_back (std::move (beat));
    }

    void TrackTimeline::MeasureWrapper::addNote (std::unique_ptr<NoteWrapper> chain)
    {
        if (chain == nullptr || ! entry.has_value())
            return;

        for (auto& beat : beats)
        {
            if (beat->getStart() == chain->getStart())
            {
                const auto end = chain->getStart() + getStartTime() + chain->getDuration();
                maxNoteTime = std::max (maxNoteTime, end);
                beat->addNote (chain.get(), end);
                notes.push_back (std::move (chain));
                return;
            }
        }
    }

    int TrackTimeline::MeasureWrapper::createNumberTexture (kvn::Image* image, const kvn::vec4& colour) const
    {
        if (image == nullptr || measure == nullptr || measure->getHeader() == nullptr)
            return 0;

        const auto text = juce::String (measure->getHeader()->getNumber());
        const auto font = getTextureFont (numberFontHeight);
        const auto textWidth = roundWidth (font.getStringWidthFloat (text));
        const auto height = nextPowerOfTwoOf (roundHalfEven (font.getHeight()));
        const auto width = nextPowerOfTwoOf (textWidth);

        if (width <= 2 || height <= 2)
            return 0;

        return drawText (image, width, height, font, text, { 0, 0, textWidth, height }, toColour (colour));
    }

    int TrackTimeline::MeasureWrapper::createLabelTexture (kvn::Image* image, const kvn::vec4& colour) const
    {
        if (image == nullptr || ! hasLabel())
            return 0;

        const auto& marker = *measure->getHeader()->getMarker();
        const auto font = getTextureFont (labelFontHeight);
        const auto width = roundWidth (font.getStringWidthFloat (marker.getText()));
        const auto height = nextPowerOfTwoOf (roundHalfEven (font.getHeight()));

        if (width <= 2 || height <= 2)
            return 0;

        const auto textColour = marker.getColour() == Marker::defaultColour ? toColour (colour)
                                                                            : juce::Colour (marker.getColour());

        return drawText (image, width, height, font, marker.getText(), { 0, 0, width, height }, textColour);
    }

    //==============================================================================
    TrackTimeline::BeatWrapper::BeatWrapper (std::shared_ptr<Beat> b, double s, double d, double maxEnd)
        : beat (std::move (b)), duration (d), start (s), maxEndedTime (maxEnd)
    {
    }

    TrackTimeline::BeatWrapper::~BeatWrapper() = default;

    TrackTimeline::NoteWrapper* TrackTimeline::BeatWrapper::getNote (int i) const noexcept
    {
        return juce::isPositiveAndBelow (i, getNumNotes()) ? notes[(size_t) i] : nullptr;
    }

    double TrackTimeline::BeatWrapper::getAbsStart() const noexcept
    {
        return (bar != nullptr ? bar->getStartTime() : 0.0) + start;
    }

    bool TrackTimeline::BeatWrapper::isFirstInMeasure() const noexcept
    {
        return bar != nullptr && bar->getFirstBeat() == this;
    }

    bool TrackTimeline::BeatWrapper::isLastInMeasure() const noexcept
    {
        return bar != nullptr && bar->getLastBeat() == this;
    }

    void TrackTimeline::BeatWrapper::setFretRange (int newMin, int newMax) noexcept
    {
        minFret = (juce::uint8) newMin;
        maxFret = (juce::uint8) newMax;
    }

    int TrackTimeline::BeatWrapper::getFretMinString (int fret) const noexcept
    {
        const auto slot = fret - minFret;
        return juce::isPositiveAndBelow (slot, numFretSlots) ? fretMinString[(size_t) slot] : 0;
    }

    bool TrackTimeline::BeatWrapper::isFretHasNotes (int fret) const noexcept
    {
        const auto bit = fret - minFret;
        return juce::isPositiveAndBelow (bit, 16) && (fretMask & (1u << bit)) != 0;
    }

    void TrackTimeline::BeatWrapper::addNote (NoteWrapper* chain, double end)
    {
        chain->beat = this;
        notes.push_back (chain);
        maxEndedTime = std::max (maxEndedTime, end);
    }

    TrackTimeline::NoteWrapper* TrackTimeline::BeatWrapper::getNoteOnString (int s) const noexcept
    {
        for (auto* chain : notes)
            if (chain->string == s)
                return chain;

        return nullptr;
    }

    void TrackTimeline::BeatWrapper::updateFretRange (int& centre)
    {
        const auto toByte = [] (int value) { return (juce::uint8) juce::jlimit (0, 255, value); };

        if (notes.empty())
        {
            minFret = toByte (centre - 2);
            maxFret = toByte (centre + 2);
            return;
        }

        int low = 255, high = 0;

        for (auto* chain : notes)
        {
            const auto fret = chain->getFretNum();

            if (fret == 0)
            {
                const auto s = (juce::int16) chain->getStringNum();
                openMinString = openMinString == 0 ? s : std::min (openMinString, s);
            }
            else
            {
                hasFretted = true;
                low = std::min (low, std::max (0, fret));
                high = std::max (high, std::min (255, fret));
            }
        }

        if (high != 0)
        {
            centre = std::max (initialFretCentre, low + (high - low) / 2);

            if (openMinString > 0)
            {
                low = std::min (low, centre - 2);
                high = std::max (high, centre + 2);
            }
        }
        else
        {
            low = centre - 2;
            high = centre + 2;
        }

        minFret = toByte (low);
        maxFret = toByte (high);

        for (auto* chain : notes)
        {
            const auto fret = chain->getFretNum();
            const auto s = chain->getStringNum();

            if (fret == 0)
            {
                const auto slot = ((int) maxFret - (int) minFret) / 2;

                if (juce::isPositiveAndBelow (slot, numFretSlots))
                {
                    auto& current = fretMinString[(size_t) slot];
                    current = (juce::uint8) (current != 0 ? std::min ((int) openMinString, (int) current) : openMinString);
                }

                continue;
            }

            const auto d = fret - (int) minFret;

            if (d < 0)
                continue;

            if (d < numFretSlots && ! (openMinString != 0 && openMinString <= s))
            {
                auto& current = fretMinString[(size_t) d];
                current = (juce::uint8) (current != 0 ? std::min (s, (int) current) : s);
            }

            if (d < 16)
                fretMask = (juce::uint16) (fretMask | (1u << d));
        }
    }

    bool TrackTimeline::BeatWrapper::hasTitleImage() const
    {
        constexpr juce::uint16 titleFlags = Beat::accentFlag | Beat::heavyAccentFlag | Beat::harmonicFlag | Beat::tappingFlag
                                          | Beat::slappingFlag | Beat::poppingFlag | Beat::letRingFlag;

        return beat != nullptr && (beat->getText() != nullptr || (effectFlags & titleFlags) != 0);
    }

    bool TrackTimeline::BeatWrapper::hasChordImage (int showNames, int showDiagrams) const
    {
        return beat != nullptr && (showNames != 0 || showDiagrams != 0);
    }

    int TrackTimeline::BeatWrapper::createChordTexture (kvn::Image* image, int, int, int, const kvn::vec4& colour) const
    {
        if (image == nullptr || beat == nullptr || beat->getChord() == nullptr)
            return 0;

        const auto& name = beat->getChord()->getName();
        const auto font = getTextureFont (labelFontHeight);
        const auto width = roundWidth (font.getStringWidthFloat (name));
        const auto height = nextPowerOfTwoOf (roundHalfEven (font.getHeight()));

        if (name.isEmpty())
            return image->copyFromJuceImage ({});

        return drawText (image, width, height, font, name, { 0, 0, width, height }, toColour (colour));
    }

    int TrackTimeline::BeatWrapper::createTitleTexture (kvn::Image* image, int alignLeft, const kvn::vec4& textColour,
                                                        const kvn::vec4& marksColour) const
    {
        if (image == nullptr || beat == nullptr)
            return 0;

        const auto font = getTextureFont (titleFontHeight);
        const auto title = beat->getText() != nullptr ? beat->getText()->getText() : juce::String();
        const auto titleWidth = beat->getText() != nullptr ? roundWidth (font.getStringWidthFloat (title)) : 0;

        juce::String marks;

        if ((effectFlags & Beat::accentFlag) != 0)        marks << "  >";
        if ((effectFlags & Beat::heavyAccentFlag) != 0)   marks << "  ^";
        if ((effectFlags & Beat::tappingFlag) != 0)       marks << "  T";
        if ((effectFlags & Beat::slappingFlag) != 0)      marks << "  S";
        if ((effectFlags & Beat::poppingFlag) != 0)       marks << "  P";
        if ((effectFlags & Beat::harmonicFlag) != 0)      marks << "  " << harmonicLabel;
        if ((effectFlags & Beat::letRingFlag) != 0)       marks << "  L.R.";

        const auto marksWidth = marks.isNotEmpty() ? roundWidth (font.getStringWidthFloat (marks)) : 0;
        const auto width = std::max (titleWidth, marksWidth);
        const auto height = roundHalfEven (2.0f * font.getHeight());

        if (width < 2 || height < 2)
            return 0;

        auto picture = makeTextureImage (width, height);

        {
            juce::Graphics g (picture);
            g.setFont (font);

            if (titleWidth > 0)
            {
                const auto x = alignLeft != 0 ? 0 : width - titleWidth;
                const auto y = marks.isNotEmpty() ? 0 : height / 3;
                g.setColour (toColour (textColour));
                g.drawText (title, juce::Rectangle<int> (x, y, titleWidth, height / 2), juce::Justification::centred, false);
            }

            if (marksWidth > 0)
            {
                const auto x = alignLeft != 0 ? 0 : width - marksWidth;
                g.setColour (toColour (marksColour));
                g.drawText (marks, juce::Rectangle<int> (x, height / 2, marksWidth, height / 2), juce::Justification::centred, false);
            }
        }

        return image->copyFromJuceImage (picture);
    }

    //==============================================================================
    TrackTimeline::NoteWrapper::NoteWrapper (std::shared_ptr<Note> note, double s, double d)
        : start (s)
    {
        addTiedNote (std::move (note), d);
    }

    TrackTimeline::NoteWrapper::~NoteWrapper() = default;

    void TrackTimeline::NoteWrapper::addTiedNote (std::shared_ptr<Note> note, double d)
    {
        if (note == nullptr || note->getTrack() == nullptr)
            return;

        if (notes.empty())
        {
            string = (juce::uint8) juce::jlimit (0, 255, note->getString());
            fret = (juce::uint8) juce::jlimit (0, 255, note->getFret());
            midiValue = (juce::int16) juce::jlimit (-32768, 32767, note->getValue());
        }

        duration += d;
        notes.push_back (std::move (note));
    }

    const Note* TrackTimeline::NoteWrapper::getFirstNote() const noexcept
    {
        return notes.empty() ? nullptr : notes.front().get();
    }

    bool TrackTimeline::NoteWrapper::isOnDrumTrack() const noexcept
    {
        return beat != nullptr && beat->bar != nullptr && beat->bar->getOwner().drums;
    }

    TrackTimeline::MeasureWrapper* TrackTimeline::NoteWrapper::getBarPtr() const noexcept
    {
        return beat != nullptr ? beat->bar : nullptr;
    }

    int TrackTimeline::NoteWrapper::getStringNum() const noexcept
    {
        return isOnDrumTrack() ? getDrumPosition (midiValue).first : string;
    }

    int TrackTimeline::NoteWrapper::getFretNum() const noexcept
    {
        return isOnDrumTrack() ? getDrumPosition (midiValue).second : fret;
    }

    double TrackTimeline::NoteWrapper::getAbsStart() const noexcept
    {
        auto* bar = getBarPtr();
        return bar != nullptr ? bar->getStartTime() + start : start;
    }

    bool TrackTimeline::NoteWrapper::isAccentuatedNote() const      { return firstNoteFlag (getFirstNote(), &NoteEffect::isAccentuatedNote); }
    bool TrackTimeline::NoteWrapper::isHeavyAccentuatedNote() const { return firstNoteFlag (getFirstNote(), &NoteEffect::isHeavyAccentuatedNote); }
    bool TrackTimeline::NoteWrapper::isPalmMute() const             { return firstNoteFlag (getFirstNote(), &NoteEffect::isPalmMute); }
    bool TrackTimeline::NoteWrapper::isGhostNote() const            { return firstNoteFlag (getFirstNote(), &NoteEffect::isGhostNote); }
    bool TrackTimeline::NoteWrapper::isDeadNote() const             { return firstNoteFlag (getFirstNote(), &NoteEffect::isDeadNote); }
    bool TrackTimeline::NoteWrapper::isFadeIn() const               { return firstNoteFlag (getFirstNote(), &NoteEffect::isFadeIn); }
    bool TrackTimeline::NoteWrapper::isFadeOut() const              { return firstNoteFlag (getFirstNote(), &NoteEffect::isFadeOut); }
    bool TrackTimeline::NoteWrapper::isLetRing() const              { return firstNoteFlag (getFirstNote(), &NoteEffect::isLetRing); }
    bool TrackTimeline::NoteWrapper::isTapping() const              { return firstNoteFlag (getFirstNote(), &NoteEffect::isTapping); }
    bool TrackTimeline::NoteWrapper::isSlapping() const             { return firstNoteFlag (getFirstNote(), &NoteEffect::isSlapping); }
    bool TrackTimeline::NoteWrapper::isPopping() const              { return firstNoteFlag (getFirstNote(), &NoteEffect::isPopping); }
    bool TrackTimeline::NoteWrapper::hasVibrato() const             { return firstNoteFlag (getFirstNote(), &NoteEffect::isVibrato); }
    bool TrackTimeline::NoteWrapper::hasSlide() const               { return firstNoteFlag (getFirstNote(), &NoteEffect::isSlide); }
    bool TrackTimeline::NoteWrapper::hasBend() const                { return firstNoteFlag (getFirstNote(), &NoteEffect::hasBend); }

    int TrackTimeline::NoteWrapper::isTremoloPicking() const
    {
        auto* note = getFirstNote();

        if (note == nullptr || note->getEffect().getTremoloPicking() == nullptr)
            return 0;

        switch (note->getEffect().getTremoloPicking()->getDuration().getValue())
        {
            case Duration::eighth:        return 1;
            case Duration::sixteenth:     return 2;
            case Duration::thirtySecond:  return 3;
            default:                      return 0;
        }
    }

    TrackTimeline::NoteWrapper* TrackTimeline::NoteWrapper::getNextNoteOnString() const
    {
        if (beat == nullptr || beat->next == nullptr)
            return nullptr;

        return beat->next->getNoteOnString (string);
    }

    int TrackTimeline::NoteWrapper::getSlideFret() const
    {
        if (! hasSlide())
            return -1;

        auto* following = getNextNoteOnString();
        return following != nullptr ? following->fret : -1;
    }

    int TrackTimeline::NoteWrapper::getNumBendPoints() const
    {
        auto* note = getFirstNote();

        if (note == nullptr || note->getEffect().getBend() == nullptr)
            return 0;

        return note->getEffect().getBend()->getNumPoints();
    }

    float TrackTimeline::NoteWrapper::getBendPointPosition (int index) const
    {
        if (! juce::isPositiveAndBelow (index, getNumBendPoints()))
            return -1.0f;

        return (float) getFirstNote()->getEffect().getBend()->getPoints()[(size_t) index].position / 12.0f;
    }

    float TrackTimeline::NoteWrapper::getBendPointValue (int index) const
    {
        if (! juce::isPositiveAndBelow (index, getNumBendPoints()))
            return -1.0f;

        return (float) getFirstNote()->getEffect().getBend()->getPoints()[(size_t) index].value * 0.25f;
    }

    juce::String TrackTimeline::NoteWrapper::getText() const
    {
        if (isOnDrumTrack())
            return getPercussionAbbreviation (midiValue);

        auto* note = getFirstNote();
        return note != nullptr ? juce::String (note->getFret()) : juce::String();
    }
}
