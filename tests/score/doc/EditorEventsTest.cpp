#include "TransportTestSupport.h"

#include "commands/framework/RedrawEvent.h"
#include "commands/framework/UpdateEvent.h"
#include "commands/framework/ZoomEvent.h"
#include "score/doc/EditorManager.h"
#include "score/layout/MeasureImpl.h"
#include "score/layout/SongFactoryImpl.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"

namespace pvl::test
{
    using namespace transport_test;

    namespace
    {
        /** What one delivered view event carried, and whether it came before the message loop ran. */
        struct Received
        {
            int type = 0, kind = 0, value = 0, flags = 0, measureNumber = -1;
            bool atOnce = false;

            bool operator== (const Received& o) const
            {
                return type == o.type && kind == o.kind && value == o.value && flags == o.flags
                    && measureNumber == o.measureNumber && atOnce == o.atOnce;
            }
        };

        std::ostream& operator<< (std::ostream& os, const Received& r)
        {
            return os << "{type " << r.type << " kind " << r.kind << " value " << r.value << " flags " << r.flags
                      << " measure " << r.measureNumber << (r.atOnce ? " sent" : " posted") << "}";
        }

        struct ViewEvents : EventListener
        {
            explicit ViewEvents (EventManager& eventBus) : bus (eventBus)
            {
                for (int type : types)
                    bus.addListener (type, this);
            }

            ~ViewEvents() override
            {
                for (int type : types)
                    bus.removeListener (type, this);
            }

            void onEvent (EventBase& e) override
            {
                Received r;
                r.type = e.getType();
                r.flags = e.getFlags();
                r.atOnce = ! loopRan;

                if (auto* u = dynamic_cast<UpdateEvent*> (&e))          { r.kind = u->getKind(); r.value = u->getValue(); r.measureNumber = u->getMeasureNumber(); }
                else if (auto* d = dynamic_cast<RedrawEvent*> (&e))     { r.kind = d->getKind(); r.value = (int) d->getValue(); }
                else if (auto* z = dynamic_cast<ZoomEvent*> (&e))       { r.kind = z->getKind(); r.value = z->getValue(); }
                else if (auto* t = dynamic_cast<TransportEvent*> (&e))  { r.kind = t->getKind(); r.value = t->getValue(); r.measureNumber = t->getState().measureNumber; }

                received.push_back (r);
            }

            static constexpr int types[] = { EventBase::redrawType, EventBase::updateType, EventBase::transportType, EventBase::zoomType };
            EventManager& bus;
            std::vector<Received> received;
            bool loopRan = false;
        };
    }

    TEST (EditorManager, EachPosterBuildsItsEventAndDeliversItAsTheViewsExpect)
    {
        const struct Case
        {
            const char* what;
            std::function<void (EditorManager&)> post;
            Received expected;
        } cases[] = {
            { "a measure's content changed", [] (EditorManager& m) { m.postTrackUpdate (7); },               { 2, 3, 7, 0, 7, true } },
            { "views refresh after a zoom", [] (EditorManager& m) { m.postUpdateEvent (5, false, 16); },     { 2, 5, 16, 16, -1, false } },
            { "the scrolled viewport's update", [] (EditorManager& m) { m.postUpdateEvent (10, 0, true); }, { 2, 10, 0, 0, -1, true } },
            { "the caret moved to another measure", [] (EditorManager& m) { m.postCaretUpdate (0x2 | 0x4); }, { 2, 2, 6, 6, -1, true } },
            { "the playing beat moved", [] (EditorManager& m) { m.postRedrawEvent (3); },                    { 1, 3, 0, 0, -1, false } },
            { "the zoom took effect", [] (EditorManager& m) { m.postZoomEvent (2, 150); },                   { 14, 2, 150, 0, -1, false } },
            { "the count-in was switched on", [] (EditorManager& m) { m.postTransportEvent (10, true); },    { 13, 10, 1, 0, 0, false } },
            { "playback entered measure 2", [] (EditorManager& m) { m.postTransportStateEvent (3, 4800, 2, 0, 4, 4, 120); },
                                                                                                              { 13, 3, 0, 0, 2, false } },
        };

        SongDoc doc (nullptr, nullptr, nullptr);
        drainMessages();

        for (const auto& c : cases)
        {
            ViewEvents views (doc.getEventManager());
            c.post (doc.getEditorManager());
            views.loopRan = true;
            drainMessages();

            ASSERT_EQ (views.received.size(), 1u) << c.what;
            EXPECT_EQ (views.received.front(), c.expected) << c.what;
        }
    }

    TEST (EditorManager, APostedEventSkipsAListenerThatLeftBeforeDelivery)
    {
        SongDoc doc (nullptr, nullptr, nullptr);
        drainMessages();

        auto views = std::make_unique<ViewEvents> (doc.getEventManager());
        ViewEvents staying (doc.getEventManager());
        doc.getEditorManager().postRedrawEvent (1);
        views.reset();
        drainMessages();

        EXPECT_EQ (staying.received.size(), 1u);
    }

    TEST (EditorManager, TheDocumentAnnouncesCaretMovesAndMeasureChangesThroughIt)
    {
        MidiTestSong s (3);
        SongDoc doc (nullptr, nullptr, makeSong (s, false));
        drainMessages();
        ViewEvents views (doc.getEventManager());

        doc.getCaret()->setPositionLocked (1, barStart (3), 1);
        doc.notifyCaretChanged (true, false);
        doc.postTrackUpdate (2);

        ASSERT_EQ (views.received.size(), 2u);
        EXPECT_EQ (views.received[0].kind, 2);
        EXPECT_EQ (views.received[0].value & 0x2, 0x2) << "another measure";
        EXPECT_EQ (views.received[0].value, views.received[0].flags);
        EXPECT_EQ (views.received[1], (Received { 2, 3, 2, 0, 2, true }));
    }

    //==============================================================================
    TEST (EditorCache, WhileStoppedARefreshOnlyClearsTheRequest)
    {
        MidiTestSong s (3);
        SongDoc doc (nullptr, nullptr, makeSong (s, false));
        auto& cache = doc.getEditorCache();
        const auto measure = dynamic_cast<ScoreTrack&> (*s.song->getScoreTracks().front()).getMeasure (0);
        ASSERT_NE (measure, nullptr);

        cache.invalidate();
        EXPECT_FALSE (cache.refresh());
        EXPECT_FALSE (cache.isDirty());
        EXPECT_EQ (cache.getPlayingMeasure(), nullptr);
        EXPECT_FALSE (cache.isPlayingMeasure (measure.get()));
        EXPECT_FALSE (cache.isPlayingBeat (measure.get(), measure->getBeats().front().get()));
    }

    TEST (EditorCache, FollowsThePlayingBeatAndReportsOnlyNewOnes)
    {
        MidiTestSong s (3);
        TransportDocument doc (makeSong (s, false));
        auto& cache = doc.document.getEditorCache();

        struct Positions : EditorCache::Listener
        {
            void playPositionChanged (EditorCache&, Beat* beat, juce::int64 played, juce::int64) override
            {
                ticks.push_back (played);
                beats.push_back (beat);
            }

            std::vector<juce::int64> ticks;
            std::vector<Beat*> beats;
        } positions;

        doc.transport().playPause();
        ASSERT_TRUE (doc.runUntil ([&] { return doc.player().isPlaying() && doc.player().getPosition() > barStart (1) + 100; }));

        // The transport's own refreshes only try the document lock: held here, they stay away.
        const juce::ScopedLock sl (doc.document.getDocumentLock());
        cache.addListener (&positions);

        const auto advanceTo = [&] (juce::int64 tick)
        {
            for (int i = 0; i < 5000 && doc.player().getPosition() < tick; ++i)
            {
                doc.now = doc.now.load() + 2.0;
                juce::Thread::sleep (1);
            }

            return doc.player().getPosition() >= tick;
        };

        const auto refreshAt = [&] { cache.invalidate(); return cache.refresh(); };

        cache.reset();
        EXPECT_TRUE (refreshAt()) << "after a reset the position is found again";
        const auto first = cache.getPlayingBeat();
        ASSERT_NE (first, nullptr);
        const auto end = cache.getBeatEnd();
        EXPECT_EQ (end, first->getStart() + 960);
        EXPECT_TRUE (cache.isPlayingMeasure (cache.getPlayingMeasure().get()));
        EXPECT_TRUE (cache.isPlayingBeat (cache.getPlayingMeasure().get(), first.get()));

        // Inside the same beat: no change, but the listeners hear the new ticks.
        if (cache.getPlayedTick() + 100 < end)
        {
            ASSERT_TRUE (advanceTo (cache.getPlayedTick() + 50));
            EXPECT_FALSE (refreshAt());
            EXPECT_EQ (cache.getPlayingBeat(), first);
        }

        ASSERT_TRUE (advanceTo (end + 1));
        EXPECT_TRUE (refreshAt()) << "a new beat";
        ASSERT_NE (cache.getPlayingBeat(), nullptr);
        EXPECT_EQ (cache.getPlayingBeat()->getStart(), end);
        EXPECT_FALSE (refreshAt()) << "reported once";

        ASSERT_GE (positions.ticks.size(), 3u);
        EXPECT_TRUE (std::is_sorted (positions.ticks.begin(), positions.ticks.end()));
        EXPECT_EQ (positions.beats.back(), cache.getPlayingBeat().get());

        cache.removeListener (&positions);
    }

    TEST (EditorCache, TheSelectionTakesOnlyLaidOutMeasures)
    {
        SongDoc doc (std::make_shared<SongFactoryImpl>(), nullptr, nullptr);
        auto& manager = *doc.getSongManager();
        auto song = doc.getSongFactory().createSong();
        manager.appendMeasure (song.get());
        manager.appendMeasure (song.get());
        const auto track = manager.createScoreTrack (song.get(), 25);
        manager.insertTrack (song.get(), track, -1);
        doc.setSong (song);

        auto& cache = doc.getEditorCache();
        EXPECT_FALSE (cache.clearSelection());

        const auto laidOut = track->getMeasure (1);
        ASSERT_NE (dynamic_cast<MeasureImpl*> (laidOut.get()), nullptr);
        const auto plain = std::make_shared<Measure> (laidOut->getHeader());

        cache.addToSelection ({ plain, laidOut });
        ASSERT_EQ (cache.getMeasureSelection().size(), 1u);
        EXPECT_EQ (cache.getMeasureSelection().front(), laidOut);

        EXPECT_TRUE (cache.clearSelection());
        EXPECT_TRUE (cache.getMeasureSelection().empty());
    }
}
