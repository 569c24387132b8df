#pragma once

#include "score/model/Beat.h"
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
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreText.h"
#include "score/model/Stroke.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "score/model/Voice.h"
#include "ModelTestUtils.h"

namespace pvl::test
{
    /** Builds a song whose one track uses every kind of content the song file holds. */
    struct RichSongBuilder
    {
        explicit RichSongBuilder (SongFactory& f) : factory (f) {}

        std::shared_ptr<Song> build()
        {
            auto song = test::makeSong (factory, 3);
            auto& h1 = *song->getMeasureHeader (0);
            auto& h2 = *song->getMeasureHeader (1);
            auto& h3 = *song->getMeasureHeader (2);

            h1.getTempo().setValue (100);
            h1.setOpenRepeat (true);
            h1.setTripletFeel (MeasureHeader::tripletFeelEighth);
            auto marker = factory.createMarker();
            marker->setLetter ("A");
            marker->setText ("Intro");
            marker->setColour (0xff20c040);
            h1.setMarker (marker);

            h2.getTempo().setValue (100);
            h2.getTimeSignature().setNumerator (6);
            h2.getTimeSignature().getDenominator().setValue (8);
            h2.setCloseRepeat (2);
            h2.setAlternateEndings (3);
            h2.setSarnSet (4);

            h3.getTempo().setValue (140);
            h3.setTripletFeel (MeasureHeader::tripletFeelSixteenth);
            auto plainMarker = factory.createMarker();
            plainMarker->setText ("Solo");
            h3.setMarker (plainMarker);

            auto track = factory.createScoreTrack();
            track->setNumber (1);
            track->setName ("Lead & \"quotes\"");
            track->setColour (0xff3366cc);
            track->setOffset (2);
            track->setOption (26);
            track->setVolumeDb (-3.5f, juce::sendNotificationAsync);
            track->setBalance (0.25f, juce::sendNotificationAsync);
            track->setReverb (0.4f);
            track->getLyric().setFromBar (2);
            track->getLyric().setText ("la-la land\nhere");

            int number = 1;
            for (int tuning : { 64, 59, 55, 50, 45, 40 })
            {
                auto s = factory.createInstrString();
                s->setNumber (number++);
                s->setTuning (tuning);
                track->addString (s);
            }

            for (auto [name, value] : { std::pair { "gp.channel", "3" }, std::pair { "port", "1" } })
            {
                auto param = factory.createChannelInfoParam();
                param->setName (name);
                param->setValue (value);
                track->addChannelParam (param);
            }

            song->insertTrack (track, -1);

            auto bar1 = addMeasure (*track, song->getMeasureHeader (0));
            bar1->setKeySignature (0x12);

            for (int i = 0; i < 3; ++i)
            {
                auto& beat = addBeat (*bar1, Duration (8, false, false, DivisionType (3, 2)));
                addNote (beat, i + 1, i + 2);
            }

            auto& chordBeat = addBeat (*bar1, Duration (4, true));
            auto chord = factory.createChord (6);
            chord->setName ("Em7");
            chord->setTonic (4);
            chord->setFirstFret (2);
            for (int s = 0; s < 6; ++s)
                chord->setFret (s, s == 5 ? -1 : s % 3);
            chordBeat.setChord (chord);
            chordBeat.setText (factory.createScoreText ("let it ring"));
            chordBeat.getStroke().setDirection (Stroke::down);
            chordBeat.getStroke().setValue (16);
            chordBeat.setPickStroke (Beat::pickStrokeUp);
            chordBeat.getVoice()->setVelocity (112);
            chordBeat.getVoice()->setDirection (1);
            addNote (chordBeat, 1, 0);
            addNote (chordBeat, 2, 0);

            auto& quintuplet = addBeat (*bar1, Duration (16, false, false, DivisionType (5, 4)));
            quintuplet.getVoice()->setVelocity (20);
            addNote (quintuplet, 3, 7).setTied (true);

            auto bar2 = addMeasure (*track, song->getMeasureHeader (1));
            bar2->setClef (Measure::bassClef);

            auto& effectsBeat = addBeat (*bar2, Duration (8, false, true));
            auto& bent = addNote (effectsBeat, 1, 5).getEffect();
            auto bend = factory.createEffectBend();
            bend->setPoint (0, 0);
            bend->setPoint (6, 4);
            bend->setPoint (12, 4);
            bent.setBend (bend);
            bent.setVibrato (true);
            bent.setGhostNote (true);
            bent.setPalmMute (true);
            bent.setTapping (true);
            bent.setFadeIn (true);

            auto& dived = addNote (effectsBeat, 2, 7).getEffect();
            auto bar = factory.createEffectTremoloBar();
            bar->setPoint (0, 0);
            bar->setPoint (6, -8);
            dived.setTremoloBar (bar);
            dived.setAccentuatedNote (true);
            dived.setStaccato (true);
            dived.setSlapping (true);
            dived.setFadeOut (true);
            dived.setLegato (true);

            auto& trilled = addNote (effectsBeat, 3, 5).getEffect();
            auto trill = factory.createEffectTrill();
            trill->setFret (7);
            trill->getDuration().setValue (16);
            trilled.setTrill (trill);
            trilled.setHeavyAccentuatedNote (true);
            trilled.setLetRing (true);
            trilled.setPopping (true);

            auto& graced = addNote (effectsBeat, 4, 3).getEffect();
            auto grace = factory.createEffectGrace();
            grace->setFret (1);
            grace->setDuration (2);
            grace->setDynamic (95);
            grace->setTransition (EffectGrace::slideTransition);
            grace->setOnBeat (true);
            grace->setDead (true);
            graced.setGrace (grace);
            auto harmonic = factory.createEffectHarmonic();
            harmonic->setType (EffectHarmonic::artificial);
            harmonic->setData (12);
            graced.setHarmonic (harmonic);
            auto picking = factory.createEffectTremoloPicking();
            picking->getDuration().setValue (32);
            graced.setTremoloPicking (picking);

            auto& slid = addNote (effectsBeat, 5, 9).getEffect();
            slid.setSlide (true);

            auto& hammered = addNote (effectsBeat, 6, 2).getEffect();
            hammered.setHammer (true);

            auto& deadBeat = addBeat (*bar2, Duration (2));
            addNote (deadBeat, 6, 0).getEffect().setDeadNote (true);
            auto& natural = addNote (deadBeat, 5, 12).getEffect();
            natural.setHarmonic (factory.createEffectHarmonic());
            natural.getHarmonic()->setType (EffectHarmonic::natural);

            addMeasure (*track, song->getMeasureHeader (2));
            return song;
        }

        std::shared_ptr<Measure> addMeasure (ScoreTrack& track, std::shared_ptr<MeasureHeader> header)
        {
            auto measure = factory.createMeasure (std::move (header));
            track.insertMeasure (-1, measure);
            return measure;
        }

        Beat& addBeat (Measure& measure, const Duration& duration)
        {
            auto beat = factory.createBeat();
            beat->setDuration (duration);
            beat->getVoice()->setEmpty (false);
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

        SongFactory& factory;
    };
}
