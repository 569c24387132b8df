#pragma once

#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/ChannelInfo.h"
#include "score/model/ChannelInfoParam.h"
#include "score/model/Chord.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectGrace.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/EffectTrill.h"
#include "score/model/InstrString.h"
#include "score/model/Lyric.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreText.h"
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
    /** Builds the song of the round-trip tests: 6- and 7-string guitars, a 4-string bass and
        drums (or a variant of twelve melodic tracks), 4/4 -> 7/8 -> 6/8, a repeat with two
        endings, markers, tempo and key changes, lyrics, texts beyond Latin-1, dotted, triplet
        and 5:4 beats, rests, ties, every note and beat effect, a chord, a text and strokes.
        Every measure is filled to its bar end; levels lie on the files' sixteen steps. */
    struct GpSongFixture
    {
        explicit GpSongFixture (SongFactory& f) : factory (f) {}

        std::shared_ptr<Song> build (bool twelveTracks = false)
        {
            song = factory.createSong();
            song->setName (juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 del Mar \xe6\x9d\xb1\xe4\xba\xac")));
            song->setArtist (juce::String (juce::CharPointer_UTF8 ("\xc3\x9cnic\xc3\xb8" "de")));
            song->setAlbum ("Album");
            song->setAuthor ("Words");
            song->setCopyright ("(c) 2026");
            song->setWriter ("Tabber");

            juce::String remarks;

            for (int i = 0; i < 60; ++i)
                remarks << juce::String (juce::CharPointer_UTF8 ("line \xc3\xa9 ")) << i << "\n";

            song->setRemarks (remarks);

            addHeader (4, 4, 100, true, 0, 0, "Intro");
            addHeader (4, 4, 100, false, 1, 1, {});
            addHeader (4, 4, 100, false, 0, 2, {});
            addHeader (7, 8, 140, false, 0, 0, "Verse");
            addHeader (6, 8, 140, false, 0, 0, {});
            addHeader (6, 8, 140, false, 0, 0, {}).setTripletFeel (MeasureHeader::tripletFeelEighth);

            if (twelveTracks)
            {
                for (int t = 0; t < 12; ++t)
                {
                    auto& track = addTrack ("Guitar " + juce::String (t + 1), { 64, 59, 55, 50, 45, 40 }, 0, t * 3 + 1,
                                            127 - 8 * t, 63);

                    for (int m = 0; m < 6; ++m)
                        fillPlain (track, m, (t + m) % 10);
                }

                return song;
            }

            auto& lead = addTrack ("Lead", { 64, 59, 55, 50, 45, 40 }, 0, 29, 95, 63);
            auto& seven = addTrack (juce::String (juce::CharPointer_UTF8 ("Sieben \xc3\xa9")), { 64, 59, 55, 50, 45, 40, 35 }, 0, 25, 127, 31);
            auto& bass = addTrack ("Bass", { 43, 38, 33, 28 }, 0, 33, 79, 95);
            auto& drums = addTrack ("Drums", { 0, 0, 0, 0, 0, 0 }, 128, 0, 111, 63);

            seven.getLyric().setFromBar (2);
            seven.getLyric().setText (juce::String (juce::CharPointer_UTF8 ("la la \xc3\xa9t\xc3\xa9 \xe6\x9d\xb1")));
            lead.setOffset (2);

            for (auto* t : { &lead, &seven, &bass, &drums })
                for (int m = 0; m < 6; ++m)
                    t->getMeasure (m)->setKeySignature (m < 3 ? 2 : 12);

            buildLead (lead);

            for (int m = 0; m < 6; ++m)
            {
                fillPlain (seven, m, m + 1);
                fillPlain (bass, m, m);
                fillPlain (drums, m, 36 + m);
            }

            return song;
        }

        //==============================================================================
        MeasureHeader& addHeader (int numerator, int denominator, int tempo, bool open, int close, int endings,
                                  const juce::String& marker)
        {
            auto header = factory.createMeasureHeader();
            header->setNumber (song->countMeasureHeaders() + 1);
            header->getTimeSignature().setNumerator (numerator);
            header->getTimeSignature().getDenominator().setValue (denominator);
            header->getTempo().setValue (tempo);
            header->setOpenRepeat (open);
            header->setCloseRepeat (close);
            header->setAlternateEndings (endings);

            const auto& headers = song->getMeasureHeaders();
            header->setStart (headers.empty() ? 960 : headers.back()->getStart() + headers.back()->getLength());

            if (marker.isNotEmpty())
            {
                auto m = factory.createMarker();
                m->setText (marker);
                m->setColour (0xff20c040);
                header->setMarker (m);
            }

            header->setSong (song.get());
            song->appendMeasureHeader (header);
            return *header;
        }

        ScoreTrack& addTrack (const juce::String& name, std::vector<int> tuning, int bank, int program, int volume, int pan)
        {
            auto track = factory.createScoreTrack();
            track->setNumber (song->countScoreTracks() + 1);
            track->setName (name);
            track->setColour (0xff000000u | (juce::uint32) (0x102030 * (song->countScoreTracks() + 1)));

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

            // The clef a file's reader derives from the instrument.
            const int clef = bank == 128 ? Measure::drumClef : tuning.back() < 35 ? Measure::bassClef : Measure::trebleClef;

            for (auto& header : song->getMeasureHeaders())
            {
                auto measure = factory.createMeasure (header);
                measure->setClef (clef);
                track->insertMeasure (track->getNumMeasures(), measure);
            }

            return *track;
        }

        Beat& addBeat (Measure& measure, juce::int64 start, Duration duration, int velocity = 95)
        {
            auto beat = factory.createBeat();
            beat->setStart (start);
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

        /** One note of the denominator's value per count of the bar. */
        void fillPlain (ScoreTrack& track, int m, int fret)
        {
            auto& measure = *track.getMeasure (m);
            const auto& header = *measure.getHeader();
            const Duration d (header.getDenominatorValue());

            for (int i = 0; i < header.getNumerator(); ++i)
                addNote (addBeat (measure, header.getStart() + i * d.getTicks(), d, 79), 1 + i % 2, fret + i % 3);
        }

        void buildLead (ScoreTrack& track)
        {
            auto measureAt = [&] (int m) -> Measure& { return *track.getMeasure (m); };
            auto startOf = [&] (int m) { return measureAt (m).getHeader()->getStart(); };

            // 1 (4/4): a quarter with a chord, a text and a bend; three triplet eighths with a
            // slide, a hammer and a tie; a dotted-quarter rest; an eighth with a harmonic.
            {
                auto& m = measureAt (0);
                auto t = startOf (0);
                auto& b1 = addBeat (m, t, Duration (4), 127);
                auto chord = factory.createChord (6);
                chord->setName ("Am");
                chord->setFirstFret (1);
                int frets[] = { 0, 1, 2, 2, 0, -1 };

                for (int s = 0; s < 6; ++s)
                    chord->setFret (s, frets[s]);

                b1.setChord (chord);
                b1.setText (factory.createScoreText ("let ring"));
                auto bend = factory.createEffectBend();
                bend->setPoint (0, 0);
                bend->setPoint (6, 4);
                bend->setPoint (12, 4);
                addNote (b1, 1, 5).getEffect().setBend (bend);

                // Straight: three eighths and a quarter rest in place of the triplet and the dotted rest.
                const Duration triplet = straightRhythms ? Duration (8) : Duration (8, false, false, DivisionType (3, 2));
                const auto step = triplet.getTicks();
                addNote (addBeat (m, t + 960, triplet), 2, 5).getEffect().setSlide (true);
                addNote (addBeat (m, t + 960 + step, triplet), 2, 7).getEffect().setHammer (true);
                auto& tied = addNote (addBeat (m, t + 960 + 2 * step, triplet), 2, 7);
                tied.setTied (true);
                addBeat (m, t + 960 + 3 * step, straightRhythms ? Duration (4) : Duration (4, true));
                auto harmonic = factory.createEffectHarmonic();
                harmonic->setType (EffectHarmonic::natural);
                addNote (addBeat (m, t + 3360, Duration (8), 47), 3, 12).getEffect().setHarmonic (harmonic);
            }

            // 2 (4/4): five 5:4 sixteenths, a half with a downstroke over two strings, a quarter rest.
            {
                auto& m = measureAt (1);
                auto t = startOf (1);
                const Duration quintuplet = straightRhythms ? Duration (16) : Duration (16, false, false, DivisionType (5, 4));
                const int count = straightRhythms ? 4 : 5;

                for (int i = 0; i < count; ++i)
                    addNote (addBeat (m, t + quintuplet.getTicks() * i, quintuplet), 1, i).getEffect().setPalmMute (i % 2 == 0);

                auto& strum = addBeat (m, t + 960, Duration (2), 111);
                strum.getStroke().setDirection (Stroke::down);
                strum.getStroke().setValue (16);
                addNote (strum, 1, 0).getEffect().setLetRing (true);
                addNote (strum, 2, 1).getEffect().setVibrato (true);
                addBeat (m, t + 2880, Duration (4));
            }

            // 3 (4/4): a whole note with an upstroke, a ghost and an accent.
            {
                auto& m = measureAt (2);
                auto& whole = addBeat (m, startOf (2), Duration (1), 63);
                whole.getStroke().setDirection (Stroke::up);
                whole.getStroke().setValue (8);
                auto& effect = addNote (whole, 4, 3).getEffect();
                effect.setAccentuatedNote (true);
                addNote (whole, 5, 3).getEffect().setGhostNote (true);
            }

            // 4 (7/8): a grace note, a dead note, a trill, a tremolo-picked eighth.
            {
                auto& m = measureAt (3);
                auto t = startOf (3);
                auto grace = factory.createEffectGrace();
                grace->setFret (3);
                grace->setDuration (2);
                grace->setDynamic (95);
                grace->setTransition (1);
                addNote (addBeat (m, t, Duration (4)), 1, 5).getEffect().setGrace (grace);
                addNote (addBeat (m, t + 960, Duration (4)), 2, 0).getEffect().setDeadNote (true);
                auto trill = factory.createEffectTrill();
                trill->setFret (7);
                trill->getDuration().setValue (32);
                addNote (addBeat (m, t + 1920, Duration (4)), 3, 5).getEffect().setTrill (trill);
                auto picking = factory.createEffectTremoloPicking();
                picking->getDuration().setValue (16);
                addNote (addBeat (m, t + 2880, Duration (8)), 4, 2).getEffect().setTremoloPicking (picking);
            }

            // 5 (6/8): a dotted quarter with a tremolo bar and a fade in, one with tapping.
            {
                auto& m = measureAt (4);
                auto t = startOf (4);
                auto bar = factory.createEffectTremoloBar();
                bar->setPoint (0, 0);
                bar->setPoint (6, -4);
                bar->setPoint (12, 0);
                auto& dip = addNote (addBeat (m, t, Duration (4, true)), 3, 7).getEffect();
                dip.setTremoloBar (bar);
                dip.setFadeIn (true);
                addNote (addBeat (m, t + 1440, Duration (4, true)), 1, 12).getEffect().setTapping (true);
            }

            // 6 (6/8): six eighths: staccato, heavy accent, an artificial harmonic, slapping,
            // popping, a dead grace note on the beat.
            {
                auto& m = measureAt (5);
                auto t = startOf (5);

                for (int i = 0; i < 6; ++i)
                {
                    auto& effect = addNote (addBeat (m, t + 480 * i, Duration (8)), 1 + i % 6, i).getEffect();

                    switch (i)
                    {
                        case 0: effect.setStaccato (true); break;
                        case 1: effect.setHeavyAccentuatedNote (true); break;
                        case 2: { auto h = factory.createEffectHarmonic(); h->setType (EffectHarmonic::artificial); effect.setHarmonic (h); break; }
                        case 3: effect.setSlapping (true); break;
                        case 4: effect.setPopping (true); break;
                        default:
                        {
                            auto g = factory.createEffectGrace();
                            g->setDead (true);
                            g->setOnBeat (true);
                            g->setDuration (1);
                            effect.setGrace (g);
                            break;
                        }
                    }
                }
            }
        }

        SongFactory& factory;
        std::shared_ptr<Song> song;
        bool straightRhythms = false;   ///< no tuplets: straight eighths and sixteenths in their place
    };
}
