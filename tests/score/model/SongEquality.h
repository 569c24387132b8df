#pragma once

#include "score/model/AudioTrackData.h"
#include "score/model/Beat.h"
#include "score/model/Chord.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectGrace.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/EffectTrill.h"
#include "score/model/FxSet.h"
#include "score/model/GSarnset.h"
#include "score/model/InstrString.h"
#include "score/model/Lyric.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ChannelInfoParam.h"
#include "score/model/ScoreText.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Stroke.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "score/model/Voice.h"

#include <gtest/gtest.h>
#include <sstream>

namespace pvl::test
{
    /** Compares two songs field by field, through the model's getters rather than through its
        XML, so that a value that a writer drops and a reader never restores shows up as a
        difference. Collects the paths of the differences it finds. */
    class SongComparison
    {
    public:
        ::testing::AssertionResult compare (const Song& a, const Song& b)
        {
            compareSongs (a, b);

            if (differences.empty())
                return ::testing::AssertionSuccess();

            std::ostringstream text;

            for (size_t i = 0; i < differences.size() && i < 20; ++i)
                text << "\n  " << differences[i];

            return ::testing::AssertionFailure() << differences.size() << " difference(s):" << text.str();
        }

    private:
        /** Byte equality; JUCE's comparison would hand a null pointer to memcmp for empty blocks. */
        static bool sameBytes (const juce::MemoryBlock& x, const juce::MemoryBlock& y)
        {
            return x.getSize() == y.getSize() && (x.isEmpty() || std::memcmp (x.getData(), y.getData(), x.getSize()) == 0);
        }

        template <typename Value>
        void check (const juce::String& path, const Value& x, const Value& y)
        {
            if (! (x == y))
            {
                std::ostringstream text;
                text << path << ": " << describe (x) << " vs " << describe (y);
                differences.push_back (text.str());
            }
        }

        template <typename Value>
        static std::string describe (const Value& v)
        {
            if constexpr (std::is_same_v<Value, juce::String>)
                return "\"" + v.toStdString() + "\"";
            else if constexpr (std::is_arithmetic_v<Value>)
            {
                std::ostringstream s;
                s << +v;
                return s.str();
            }
            else
                return "(value)";
        }

        template <typename Pointer>
        bool bothOrNeither (const juce::String& path, const Pointer& x, const Pointer& y)
        {
            check (path + " present", x != nullptr, y != nullptr);
            return x != nullptr && y != nullptr;
        }

        void compareDuration (const juce::String& path, const Duration& x, const Duration& y)
        {
            check (path + ".value", x.getValue(), y.getValue());
            check (path + ".dotted", x.isDotted(), y.isDotted());
            check (path + ".doubleDotted", x.isDoubleDotted(), y.isDoubleDotted());
            check (path + ".enters", x.getDivisionType().getEnters(), y.getDivisionType().getEnters());
            check (path + ".times", x.getDivisionType().getTimes(), y.getDivisionType().getTimes());
        }

        void compareSongs (const Song& a, const Song& b)
        {
            check ("name", a.getName(), b.getName());
            check ("artist", a.getArtist(), b.getArtist());
            check ("album", a.getAlbum(), b.getAlbum());
            check ("author", a.getAuthor(), b.getAuthor());
            check ("date", a.getDate(), b.getDate());
            check ("copyright", a.getCopyright(), b.getCopyright());
            check ("writer", a.getWriter(), b.getWriter());
            check ("transcriber", a.getTranscriber(), b.getTranscriber());
            check ("remarks", a.getRemarks(), b.getRemarks());
            check ("showRemarks", a.isShowRemarks(), b.isShowRemarks());
            check ("nextTrackNumber", a.getNextTrackNumber(), b.getNextTrackNumber());

            check ("headers", a.countMeasureHeaders(), b.countMeasureHeaders());

            for (int i = 0; i < std::min (a.countMeasureHeaders(), b.countMeasureHeaders()); ++i)
                compareHeaders ("header " + juce::String (i), *a.getMeasureHeader (i), *b.getMeasureHeader (i));

            compareTrackLists ("score", a.getScoreTracks(), b.getScoreTracks());
            compareTrackLists ("special", a.getSpecialTracks(), b.getSpecialTracks());
            compareTrackLists ("audio", a.getAudioTracks(), b.getAudioTracks());
            check ("control tracks", (int) a.getControlTracks().size(), (int) b.getControlTracks().size());

            for (int number : { -3, -4, -8, -9, -10, -11, -32 })
                if (bothOrNeither ("track " + juce::String (number), a.getTrackByNumber (number), b.getTrackByNumber (number)))
                    compareTracks ("track " + juce::String (number), *a.getTrackByNumber (number), *b.getTrackByNumber (number));

            check ("plug-in sets", (int) a.getPluginSets().size(), (int) b.getPluginSets().size());

            for (size_t i = 0; i < std::min (a.getPluginSets().size(), b.getPluginSets().size()); ++i)
            {
                juce::XmlElement x ("plg_set"), y ("plg_set");
                a.getPluginSets()[i]->saveToXml (x);
                b.getPluginSets()[i]->saveToXml (y);
                check ("plug-in set " + juce::String ((int) i), x.isEquivalentTo (&y, false), true);
            }
        }

        void compareHeaders (const juce::String& path, const MeasureHeader& x, const MeasureHeader& y)
        {
            check (path + ".number", x.getNumber(), y.getNumber());
            check (path + ".start", x.getStart(), y.getStart());
            check (path + ".numerator", x.getNumerator(), y.getNumerator());
            compareDuration (path + ".denominator", x.getTimeSignature().getDenominator(), y.getTimeSignature().getDenominator());
            check (path + ".tempo", x.getTempoValue(), y.getTempoValue());
            check (path + ".openRepeat", x.isOpenRepeat(), y.isOpenRepeat());
            check (path + ".closeRepeat", x.getCloseRepeat(), y.getCloseRepeat());
            check (path + ".endings", x.getAlternateEndings(), y.getAlternateEndings());
            check (path + ".tripletFeel", x.getTripletFeel(), y.getTripletFeel());
            check (path + ".sarnSet", x.getSarnSet(), y.getSarnSet());

            if (bothOrNeither (path + ".marker", x.getMarker(), y.getMarker()))
            {
                check (path + ".marker.text", x.getMarker()->getText(), y.getMarker()->getText());
                check (path + ".marker.letter", x.getMarker()->getLetter(), y.getMarker()->getLetter());
                check (path + ".marker.colour", x.getMarker()->getColour(), y.getMarker()->getColour());
            }

            if (bothOrNeither (path + ".fxSet", x.getAttachment(), y.getAttachment()))
            {
                check (path + ".fxSet.id", x.getAttachment()->getId(), y.getAttachment()->getId());
                check (path + ".fxSet.colour", x.getAttachment()->getColour(), y.getAttachment()->getColour());
                check (path + ".fxSet.name", x.getAttachment()->getName(), y.getAttachment()->getName());
                check (path + ".fxSet.blob", sameBytes (x.getAttachment()->getStoredBlob(), y.getAttachment()->getStoredBlob()), true);
            }
        }

        void compareTrackLists (const juce::String& path, const std::vector<std::shared_ptr<Track>>& x,
                                const std::vector<std::shared_ptr<Track>>& y)
        {
            check (path + " tracks", (int) x.size(), (int) y.size());

            for (size_t i = 0; i < std::min (x.size(), y.size()); ++i)
                compareTracks (path + " track " + juce::String ((int) i), *x[i], *y[i]);
        }

        void compareTracks (const juce::String& path, const Track& x, const Track& y)
        {
            check (path + ".tag", juce::String (x.getXmlTag()), juce::String (y.getXmlTag()));
            check (path + ".number", x.getNumber(), y.getNumber());
            check (path + ".name", x.getName(), y.getName());
            check (path + ".colour", x.getColour(), y.getColour());
            check (path + ".visible", x.isVisible(), y.isVisible());
            check (path + ".collapsed", x.isCollapsed(), y.isCollapsed());
            check (path + ".locked", x.isLocked(), y.isLocked());
            check (path + ".muted", x.isMuted(), y.isMuted());
            check (path + ".solo", x.isSolo(), y.isSolo());
            check (path + ".option", x.getOption(), y.getOption());
            check (path + ".gain", x.getGain(), y.getGain());
            check (path + ".volumeDb", x.getVolumeDb(), y.getVolumeDb());
            check (path + ".balance", x.getBalance(), y.getBalance());
            check (path + ".bank", x.getBank(), y.getBank());
            check (path + ".program", x.getProgram(), y.getProgram());
            check (path + ".chorus", x.getChorus(), y.getChorus());
            check (path + ".reverb", x.getReverbSend(), y.getReverbSend());
            check (path + ".phaser", x.getPhaser(), y.getPhaser());
            check (path + ".tremolo", x.getTremolo(), y.getTremolo());

            if (bothOrNeither (path + ".audio", x.getAudioData(), y.getAudioData()))
                compareAudio (path + ".audio", *x.getAudioData(), *y.getAudioData());

            auto* sx = dynamic_cast<const ScoreTrack*> (&x);
            auto* sy = dynamic_cast<const ScoreTrack*> (&y);

            if (bothOrNeither (path + " is a score track", sx, sy))
                compareScoreTracks (path, *sx, *sy);
        }

        void compareAudio (const juce::String& path, const AudioTrackData& x, const AudioTrackData& y)
        {
            check (path + ".bytes", sameBytes (x.getFileData(), y.getFileData()), true);
            check (path + ".name", x.getName(), y.getName());
            check (path + ".file", x.getDataFileName(), y.getDataFileName());
            check (path + ".timeOffset", x.getTimeOffset(), y.getTimeOffset());
            check (path + ".bars", x.getBarPositions(), y.getBarPositions());
            check (path + ".gain", x.getGain(), y.getGain());
            check (path + ".channelMode", x.getChannelMode(), y.getChannelMode());
            check (path + ".muted", x.isMuted(), y.isMuted());
            check (path + ".balance", x.getBalance(), y.getBalance());
        }

        void compareScoreTracks (const juce::String& path, const ScoreTrack& x, const ScoreTrack& y)
        {
            check (path + ".offset", x.getOffset(), y.getOffset());
            check (path + ".instrument", x.getInstrument(), y.getInstrument());
            check (path + ".lyric.fromBar", x.getLyric().getFromBar(), y.getLyric().getFromBar());
            check (path + ".lyric.text", x.getLyric().getText(), y.getLyric().getText());
            check (path + ".strings", x.getNumStrings(), y.getNumStrings());

            for (int i = 0; i < std::min (x.getNumStrings(), y.getNumStrings()); ++i)
            {
                check (path + ".string " + juce::String (i) + ".number", x.getStrings()[(size_t) i]->getNumber(), y.getStrings()[(size_t) i]->getNumber());
                check (path + ".string " + juce::String (i) + ".tuning", x.getStrings()[(size_t) i]->getTuning(), y.getStrings()[(size_t) i]->getTuning());
            }

            check (path + ".params", (int) x.getChannelParams().size(), (int) y.getChannelParams().size());

            for (size_t i = 0; i < std::min (x.getChannelParams().size(), y.getChannelParams().size()); ++i)
            {
                check (path + ".param.name", x.getChannelParams()[i]->getName(), y.getChannelParams()[i]->getName());
                check (path + ".param.value", x.getChannelParams()[i]->getValue(), y.getChannelParams()[i]->getValue());
            }

            check (path + ".measures", x.getNumMeasures(), y.getNumMeasures());

            for (int m = 0; m < std::min (x.getNumMeasures(), y.getNumMeasures()); ++m)
                compareMeasures (path + " bar " + juce::String (m), *x.getMeasure (m), *y.getMeasure (m));
        }

        void compareMeasures (const juce::String& path, const Measure& x, const Measure& y)
        {
            check (path + ".header", x.getHeader()->getNumber(), y.getHeader()->getNumber());
            check (path + ".clef", x.getClef(), y.getClef());
            check (path + ".key", x.getKeySignature(), y.getKeySignature());
            check (path + ".beats", x.getNumBeats(), y.getNumBeats());

            for (int i = 0; i < std::min (x.getNumBeats(), y.getNumBeats()); ++i)
                compareBeats (path + " beat " + juce::String (i), *x.getBeats()[(size_t) i], *y.getBeats()[(size_t) i]);
        }

        void compareBeats (const juce::String& path, const Beat& x, const Beat& y)
        {
            check (path + ".start", x.getStart(), y.getStart());
            compareDuration (path + ".duration", x.getDuration(), y.getDuration());
            check (path + ".pick", x.getPickStroke(), y.getPickStroke());
            check (path + ".stroke.direction", x.getStroke().getDirection(), y.getStroke().getDirection());
            check (path + ".stroke.value", x.getStroke().getValue(), y.getStroke().getValue());

            if (bothOrNeither (path + ".text", x.getText(), y.getText()))
                check (path + ".text", x.getText()->getText(), y.getText()->getText());

            if (bothOrNeither (path + ".chord", x.getChord(), y.getChord()))
            {
                auto& cx = *x.getChord();
                auto& cy = *y.getChord();
                check (path + ".chord.name", cx.getName(), cy.getName());
                check (path + ".chord.firstFret", cx.getFirstFret(), cy.getFirstFret());
                check (path + ".chord.strings", cx.getNumStrings(), cy.getNumStrings());

                for (int s = 0; s < std::min (cx.getNumStrings(), cy.getNumStrings()); ++s)
                    check (path + ".chord.fret", cx.getFret (s), cy.getFret (s));
            }

            auto& vx = *x.getVoice();
            auto& vy = *y.getVoice();
            check (path + ".velocity", vx.getVelocity(), vy.getVelocity());
            check (path + ".direction", vx.getDirection(), vy.getDirection());
            check (path + ".empty", vx.isEmpty(), vy.isEmpty());
            check (path + ".notes", vx.getNumNotes(), vy.getNumNotes());

            for (int n = 0; n < std::min (vx.getNumNotes(), vy.getNumNotes()); ++n)
                compareNotes (path + " note " + juce::String (n), *vx.getNotes()[(size_t) n], *vy.getNotes()[(size_t) n]);
        }

        void compareNotes (const juce::String& path, const Note& x, const Note& y)
        {
            check (path + ".fret", x.getFret(), y.getFret());
            check (path + ".string", x.getString(), y.getString());
            check (path + ".tied", x.isTied(), y.isTied());

            auto& ex = x.getEffect();
            auto& ey = y.getEffect();
            const std::pair<const char*, bool (NoteEffect::*)() const noexcept> flags[] =
            {
                { "vibrato", &NoteEffect::isVibrato }, { "dead", &NoteEffect::isDeadNote }, { "slide", &NoteEffect::isSlide },
                { "hammer", &NoteEffect::isHammer }, { "ghost", &NoteEffect::isGhostNote }, { "accent", &NoteEffect::isAccentuatedNote },
                { "heavyAccent", &NoteEffect::isHeavyAccentuatedNote }, { "palmMute", &NoteEffect::isPalmMute },
                { "staccato", &NoteEffect::isStaccato }, { "legato", &NoteEffect::isLegato }, { "tapping", &NoteEffect::isTapping },
                { "slapping", &NoteEffect::isSlapping }, { "popping", &NoteEffect::isPopping }, { "fadeIn", &NoteEffect::isFadeIn },
                { "fadeOut", &NoteEffect::isFadeOut }, { "letRing", &NoteEffect::isLetRing }
            };

            for (auto& [flagName, query] : flags)
                check (path + "." + flagName, (ex.*query)(), (ey.*query)());

            if (bothOrNeither (path + ".bend", ex.getBend(), ey.getBend()))
                check (path + ".bend points", ex.getBend()->equals (ey.getBend().get()), true);

            if (bothOrNeither (path + ".tremoloBar", ex.getTremoloBar(), ey.getTremoloBar()))
                check (path + ".tremoloBar points", ex.getTremoloBar()->equals (ey.getTremoloBar().get()), true);

            if (bothOrNeither (path + ".harmonic", ex.getHarmonic(), ey.getHarmonic()))
            {
                check (path + ".harmonic.type", ex.getHarmonic()->getType(), ey.getHarmonic()->getType());
                check (path + ".harmonic.data", ex.getHarmonic()->getData(), ey.getHarmonic()->getData());
            }

            if (bothOrNeither (path + ".grace", ex.getGrace(), ey.getGrace()))
            {
                auto& gx = *ex.getGrace();
                auto& gy = *ey.getGrace();
                check (path + ".grace.fret", gx.getFret(), gy.getFret());
                check (path + ".grace.duration", gx.getDuration(), gy.getDuration());
                check (path + ".grace.dynamic", gx.getDynamic(), gy.getDynamic());
                check (path + ".grace.transition", gx.getTransition(), gy.getTransition());
                check (path + ".grace.onBeat", gx.isOnBeat(), gy.isOnBeat());
                check (path + ".grace.dead", gx.isDead(), gy.isDead());
            }

            if (bothOrNeither (path + ".trill", ex.getTrill(), ey.getTrill()))
            {
                check (path + ".trill.fret", ex.getTrill()->getFret(), ey.getTrill()->getFret());
                compareDuration (path + ".trill.duration", ex.getTrill()->getDuration(), ey.getTrill()->getDuration());
            }

            if (bothOrNeither (path + ".tremoloPicking", ex.getTremoloPicking(), ey.getTremoloPicking()))
                compareDuration (path + ".tremoloPicking", ex.getTremoloPicking()->getDuration(), ey.getTremoloPicking()->getDuration());
        }

        std::vector<std::string> differences;
    };

    /** Deep equality of two songs for EXPECT_TRUE, listing the differences when they differ. */
    inline ::testing::AssertionResult songsEqual (const Song& a, const Song& b)
    {
        return SongComparison().compare (a, b);
    }
}
