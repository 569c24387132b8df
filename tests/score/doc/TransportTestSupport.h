#pragma once

#include "playback/midi/MidiTestSong.h"

#include "app/AppSettings.h"
#include "app/SettingsHost.h"
#include "commands/framework/EventListener.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/TransportEvent.h"
#include "score/doc/EditorCache.h"
#include "playback/midi/MidiSequencerImpl.h"
#include "playback/midi/MidiSynthesizerImpl.h"
#include "score/doc/Caret.h"
#include "score/doc/DocumentHost.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/doc/Transport.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace pvl::test
{
    /** A document whose player and transport run on a clock the test turns. */
    namespace transport_test
    {
        constexpr juce::int64 bar = 3840;

        /** The start tick of a 4/4 bar (1-based). */
        constexpr juce::int64 barStart (int number)     { return 960 + (number - 1) * bar; }

        /** Gives the documents a settings file of their own. */
        struct SettingsDocumentHost : DocumentHost
        {
            SettingsDocumentHost()              { settings.load(); DocumentHost::setInstance (this); }
            ~SettingsDocumentHost() override    { DocumentHost::setInstance (nullptr); }

            AppSettings* getSettings() override { return &settings; }

            SettingsHost settingsHost;
            AppSettings settings { settingsHost };
        };

        /** Records the transport events the document's bus delivers. */
        struct TransportEvents : EventListener
        {
            void onEvent (EventBase& e) override
            {
                if (auto* t = dynamic_cast<TransportEvent*> (&e))
                    events.push_back ({ t->getKind(), t->getValue(), t->getState() });
            }

            std::vector<int> kinds() const
            {
                std::vector<int> r;

                for (auto& e : events)
                    r.push_back (e.kind);

                return r;
            }

            struct Record { int kind, value; TransportEvent::State state; };
            std::vector<Record> events;
        };

        /** Five 4/4 bars, one note a beat; bars 2 and 3 repeated once, so that the played order is
            1 2 3 2 3 4 5. Bar 3 is 3/4 at 100 bpm when asked. */
        inline std::shared_ptr<Song> makeSong (MidiTestSong& s, bool repeats = true)
        {
            auto& track = s.addTrack ("Guitar");
            const auto& headers = s.song->getMeasureHeaders();

            if (repeats)
            {
                headers[1]->setOpenRepeat (true);
                headers[2]->setCloseRepeat (1);
            }

            for (int b = 0; b < (int) headers.size(); ++b)
                for (int beat = 0; beat < 4; ++beat)
                    s.addNote (s.addBeat (track, b, beat * 960, Duration (4)), 1, 1 + b);

            s.song->getMetronomeTrack()->setMuted (true);
            return s.song;
        }

        /** A document whose player runs on a clock the test turns, with its transport's events
            recorded. */
        struct TransportDocument
        {
            explicit TransportDocument (std::shared_ptr<Song> song) : document (nullptr, nullptr, std::move (song))
            {
                auto& player = document.getMidiPlayer();
                player.setSequencer (std::make_shared<MidiSequencerImpl> ([this] { return now.load(); }));
                player.setSynthesizer (std::make_shared<MidiSynthesizerImpl> (nullptr, nullptr, nullptr));
                player.setDeviceClockSource ([] { return MidiPlayer::DeviceClock(); });
                document.rebuildPlaybackMap();
                document.getEventManager().addListener (EventBase::transportType, &events);
                runMessageLoopFor (5);
                events.events.clear();
            }

            ~TransportDocument()
            {
                transport().stop();
                runUntil ([this] { return ! player().isThreadRunning(); });
                document.getEventManager().removeListener (EventBase::transportType, &events);
            }

            /** Turns the clock in steps of the given milliseconds until the predicate holds. */
            bool runUntil (const std::function<bool()>& done, double stepMs = 20.0)
            {
                return advanceClockUntil (now, done, stepMs);
            }

            MidiPlayer& player()                { return document.getMidiPlayer(); }
            Transport& transport()              { return document.getTransport(); }
            std::shared_ptr<MeasureHeader> header (int number) { return document.getSong()->getMeasureHeaders()[(size_t) number - 1]; }

            double playHeadTempo()              { return *transport().getPosition()->getBpm(); }

            std::atomic<double> now { 1000.0 };
            SongDoc document;
            TransportEvents events;
        };
    }
}
