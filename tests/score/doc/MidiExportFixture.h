#pragma once

#include "playback/midi/MidiTestSong.h"

namespace pvl::test
{
    /** Guitar, bass and drums; 4/4 at 100 then 3/4 at 140; a repeat with two endings; bends,
        vibrato, a harmonic and grace notes on the guitar. */
    struct ExportFixture : MidiTestSong
    {
        ExportFixture() : MidiTestSong (0)
        {
            addHeader (4, 4, 100).setOpenRepeat (true);
            addHeader (4, 4, 100).setCloseRepeat (1);
            song->getMeasureHeader (1)->setAlternateEndings (1);
            addHeader (3, 4, 140).setAlternateEndings (2);
            addHeader (3, 4, 140);

            auto& guitar = addTrack ("Guitar");
            auto& bass = addTrack ("Bass", { 43, 38, 33, 28 }, 0, 34);
            auto& drums = addTrack ("Drums", { 0, 0, 0, 0, 0, 0 }, 128, 0);
            guitar.setChannelId (7);
            bass.setChannelId (3);
            drums.setChannelId (9);

            for (int bar = 0; bar < 4; ++bar)
            {
                const int beats = song->getMeasureHeader (bar)->getNumerator();

                for (int b = 0; b < beats; ++b)
                {
                    auto& gb = addBeat (guitar, bar, b * 960, Duration (4), 79 + b);
                    auto& note = addNote (gb, 1 + (b % 3), 2 + bar + b);

                    addEffect (note, bar, b);

                    addNote (addBeat (bass, bar, b * 960, Duration (4)), 4, bar + b);
                    addNote (addBeat (drums, bar, b * 960, Duration (8)), 1, b == 0 ? 36 : 42);
                }
            }

            song->rebuildPlaybackMap();
        }

        /** A bend on the first beat, vibrato on the second, a grace note (or, in the last bar, a
            natural harmonic) on the third. */
        void addEffect (Note& note, int bar, int b)
        {
            if (b == 0)
            {
                auto bend = factory.createEffectBend();
                bend->setPoint (0, 0);
                bend->setPoint (6, 4);
                bend->setPoint (12, 4);
                note.getEffect().setBend (bend);
            }
            else if (b == 1)
                note.getEffect().setVibrato (true);
            else if (b == 2 && bar == 3)
            {
                auto h = factory.createEffectHarmonic();
                h->setType (EffectHarmonic::natural);
                note.setFret (12);
                note.getEffect().setHarmonic (h);
            }
            else if (b == 2)
            {
                auto g = factory.createEffectGrace();
                g->setFret (1);
                g->setDuration (2);
                g->setDynamic (95);
                note.getEffect().setGrace (g);
            }
        }
    };
}
