#pragma once

#include "playback/midi/MidiSequenceHandler.h"
#include "score/model/Beat.h"
#include "score/model/ChannelInfo.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectGrace.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/EffectTrill.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Stroke.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "score/model/Voice.h"

#include <vector>

namespace pvl::test
{
    /** Every call a handler receives, in order. */
    struct MidiEvent
    {
        enum Kind { on, off, bend, ctrl, program, tempo, sig, name, finish };
        Kind kind;
        juce::int64 tick = 0;
        int id = 0, a = 0, b = 0, string = -1;
        bool second = false;
        juce::String text;
    };

    struct RecordingHandler : MidiSequenceHandler
    {
        void noteOn (juce::int64 t, int id, int key, int vel, int s, bool sc) override   { events.push_back ({ MidiEvent::on, t, id, key, vel, s, sc, {} }); }
        void noteOff (juce::int64 t, int id, int key, int vel, int s, bool sc) override  { events.push_back ({ MidiEvent::off, t, id, key, vel, s, sc, {} }); }
        void pitchBend (juce::int64 t, int id, int v, int s, bool sc) override           { events.push_back ({ MidiEvent::bend, t, id, v, 0, s, sc, {} }); }
        void controller (juce::int64 t, int id, int c, int v) override                   { events.push_back ({ MidiEvent::ctrl, t, id, c, v, -1, false, {} }); }
        void programChange (juce::int64 t, int id, int p) override                       { events.push_back ({ MidiEvent::program, t, id, p, 0, -1, false, {} }); }
        void tempo (juce::int64 t, int id, int us) override                              { events.push_back ({ MidiEvent::tempo, t, id, us, 0, -1, false, {} }); }
        void timeSignature (juce::int64 t, int id, const TimeSignature& s) override
        {
            events.push_back ({ MidiEvent::sig, t, id, s.getNumerator(), s.getDenominator().getValue(), -1, false, {} });
        }
        void trackName (int id, const juce::String& n) override                          { events.push_back ({ MidiEvent::name, 0, id, 0, 0, -1, false, n }); }
        void finish() override                                                           { events.push_back ({ MidiEvent::finish }); }

        std::vector<MidiEvent> of (MidiEvent::Kind kind, int id = -1) const
        {
            std::vector<MidiEvent> r;

            for (auto& e : events)
                if (e.kind == kind && (id < 0 || e.id == id))
                    r.push_back (e);

            return r;
        }

        /** (tick, key, velocity, length) of every note of a track id, in order of the note-ons. */
        struct PlayedNote { juce::int64 tick; int key, velocity; juce::int64 length; bool second; };

        std::vector<PlayedNote> notes (int id) const
        {
            std::vector<PlayedNote> r;

            for (size_t i = 0; i < events.size(); ++i)
            {
                auto& e = events[i];

                if (e.kind != MidiEvent::on || e.id != id)
                    continue;

                juce::int64 length = 0;

                for (size_t j = i + 1; j < events.size(); ++j)
                    if (events[j].kind == MidiEvent::off && events[j].id == id && events[j].a == e.a && events[j].tick >= e.tick)
                    {
                        length = events[j].tick - e.tick;
                        break;
                    }

                r.push_back ({ e.tick, e.a, e.b, length, e.second });
            }

            return r;
        }

        std::vector<MidiEvent> events;
    };

    /** Small songs for the MIDI tests: 4/4 bars at a tempo, guitar-like tracks with channel ids. */
    struct MidiTestSong
    {
        explicit MidiTestSong (int bars = 2, int tempo = 120) : song (factory.createSong())
        {
            for (int i = 0; i < bars; ++i)
                addHeader (4, 4, tempo);
        }

        MeasureHeader& addHeader (int numerator, int denominator, int tempo)
        {
            auto header = factory.createMeasureHeader();
            header->setNumber (song->countMeasureHeaders() + 1);
            header->getTimeSignature().setNumerator (numerator);
            header->getTimeSignature().getDenominator().setValue (denominator);
            header->getTempo().setValue (tempo);
            const auto& headers = song->getMeasureHeaders();
            header->setStart (headers.empty() ? 960 : headers.back()->getStart() + headers.back()->getLength());
            header->setSong (song.get());
            song->appendMeasureHeader (header);

            for (auto& t : song->getScoreTracks())
                if (auto* st = dynamic_cast<ScoreTrack*> (t.get()))
                    st->insertMeasure (st->getNumMeasures(), factory.createMeasure (header));

            return *header;
        }

        ScoreTrack& addTrack (const juce::String& name, std::vector<int> tuning = { 64, 59, 55, 50, 45, 40 },
                              int bank = 0, int program = 25, int volume = 95, int pan = 64)
        {
            auto track = factory.createScoreTrack();
            track->setNumber (song->countScoreTracks() + 1);
            track->setName (name);
            int n = 1;

            for (auto t : tuning)
            {
                auto s = factory.createInstrString();
                s->setNumber (n++);
                s->setTuning (t);
                track->addString (s);
            }

            auto info = factory.createChannelInfo();
            info->bank = (juce::int16) bank;
            info->program = (juce::int16) program;
            info->volume = (juce::int16) volume;
            info->balance = (juce::int16) pan;
            track->applyChannelInfo (info.get(), factory);
            song->insertTrack (track, -1);
            track->setChannelId (song->countScoreTracks());

            for (auto& header : song->getMeasureHeaders())
                track->insertMeasure (track->getNumMeasures(), factory.createMeasure (header));

            return *track;
        }

        Beat& addBeat (ScoreTrack& track, int bar, juce::int64 offset, Duration duration, int velocity = 79)
        {
            auto& measure = *track.getMeasure (bar);
            auto beat = factory.createBeat();
            beat->setStart (measure.getHeader()->getStart() + offset);
            beat->setDuration (duration);
            beat->getVoice()->setEmpty (false);
            beat->getVoice()->setVelocity (velocity);
            return *measure.addBeat (beat);
        }

        Note& addNote (Beat& beat, int string, int fret)
        {
            auto note = factory.createNote();
            note->setString (string);
            note->setFret (fret);
            beat.getVoice()->addNote (note);
            return *note;
        }

        SongFactory factory;
        std::shared_ptr<Song> song;
    };
}
