// Songs written as Guitar Pro 5, 4 and 3 and read back: every field the version carries comes
// back, and writing what was read gives the same bytes.
//
// What each version drops (the rest must come back unchanged):
//   all      date, transcriber, time-signature dots and tuplets, channel sends, minor keys,
//            legato, fade out, double dots (written dotted), voice velocities between marks
//   GP3      lyrics, chords, accents, palm mute, staccato, trills, tremolo picking, on-beat
//            graces; beat-wide effects (vibrato, harmonic, fade in, tapping, slapping, popping,
//            tremolo bar) come from the first note for all notes; a tremolo bar becomes a dip
//            of 4; a harmonic is natural or artificial; texts beyond Latin-1 become "?"
//   GP3, GP4 alternate endings, per-bar triplet feel (the first bar's holds), on-beat graces,
//            capo beyond 0..12, harmonic data (GP4 keeps the type)
//   GP4, GP5 fade in, tremolo bar, tapping, slapping and popping apply to every note of a beat
//   GP5      harmonic type (every harmonic reads natural); a beat that does not reach the
//            next one (or the bar end) takes the nearest value of the gap

#include "GTPSongFixture.h"
#include "GTPTestSupport.h"

#include "score/model/ChannelInfo.h"
#include "score/model/Velocities.h"

#include <set>

namespace pvl::test
{
    namespace
    {
        juce::String latin1 (const juce::String& text, int version)
        {
            if (version != 3)
                return text;

            juce::String result;

            for (auto p = text.getCharPointer(); ! p.isEmpty();)
            {
                const auto c = p.getAndAdvance();
                result += c <= 0xff ? juce::String::charToString (c) : juce::String ("?");
            }

            return result;
        }

        juce::String points (const EffectPointsBase& curve)
        {
            juce::String s;

            for (auto& p : curve.getPoints())
                s << "(" << (int) p.position << "," << (int) p.value << ")";

            return s;
        }

        /** One line per field that the version carries, in song order. */
        juce::StringArray describe (const Song& song, int version, SongFactory& factory)
        {
            juce::StringArray out;
            auto text = [version] (const juce::String& s) { return latin1 (s, version); };

            out.add ("song " + text (song.getName()) + "|" + text (song.getArtist()) + "|" + text (song.getAlbum()) + "|"
                     + text (song.getAuthor()) + "|" + text (song.getCopyright()) + "|" + text (song.getWriter()));
            out.add ("remarks " + text (song.getRemarks()));

            const auto& headers = song.getMeasureHeaders();

            for (auto& h : headers)
            {
                juce::String line;
                line << "header " << h->getNumber() << " @" << h->getStart() << " " << h->getNumerator() << "/"
                     << h->getDenominatorValue() << " tempo " << h->getTempoValue() << " open " << (int) h->isOpenRepeat()
                     << " close " << h->getCloseRepeat()
                     << " feel " << (version == 5 ? h->getTripletFeel() : headers.front()->getTripletFeel());

                if (version == 5)
                    line << " endings " << h->getAlternateEndings();

                if (h->hasMarker())
                    line << " marker " << text (h->getMarker()->getText()) << " " << juce::String::toHexString ((int) h->getMarker()->getColour());

                out.add (line);
            }

            for (auto& t : song.getScoreTracks())
            {
                auto& track = *dynamic_cast<ScoreTrack*> (t.get());
                auto info = track.createChannelInfo (factory);
                juce::String line;
                line << "track " << track.getNumber() << " " << text (track.getName()) << " colour "
                     << juce::String::toHexString ((int) track.getColour()) << " bank " << track.getBank() << " program "
                     << track.getProgram() << " volume " << info->volume << " pan " << info->balance << " capo "
                     << (version == 5 ? track.getOffset() : juce::jlimit (0, 12, track.getOffset())) << " strings";

                for (auto& s : track.getStrings())
                    line << " " << s->getNumber() << ":" << s->getTuning();

                if (version != 3 && track.getLyric().getText().isNotEmpty())
                    line << " lyrics " << track.getLyric().getFromBar() << " " << track.getLyric().getText();

                out.add (line);

                for (int m = 0; m < track.getNumMeasures(); ++m)
                {
                    auto& measure = *track.getMeasure (m);
                    out.add ("  measure " + juce::String (m + 1) + " clef " + juce::String (measure.getClef()) + " key "
                             + juce::String (measure.getKeySignature()));

                    const auto& beats = measure.getBeats();

                    for (size_t b = 0; b < beats.size(); ++b)
                    {
                        auto& beat = *beats[b];
                        const auto& d = beat.getDuration();

                        juce::String bl;
                        bl << "    beat @" << beat.getStart() << " " << d.getValue() << ((d.isDotted() || d.isDoubleDotted()) ? "." : "")
                           << " " << d.getDivisionType().toString() << " empty " << (int) beat.getVoice()->isEmpty();

                        if (beat.getVoice()->getNumNotes() > 0)
                            bl << " velocity " << beat.getVoice()->getVelocity();

                        if (beat.getStroke().getDirection() != 0)
                            bl << " stroke " << beat.getStroke().getDirection() << "/" << beat.getStroke().getValue();

                        if (beat.getText() != nullptr)
                            bl << " text " << text (beat.getText()->getText());

                        if (version != 3 && beat.getChord() != nullptr)
                        {
                            auto& c = *beat.getChord();
                            bl << " chord " << c.getName() << " " << c.getFirstFret() << ":";

                            for (int s = 0; s < c.getNumStrings(); ++s)
                                bl << " " << c.getFret (s);
                        }

                        out.add (bl);

                        // Beat-wide effects as the version keeps them.
                        const auto& notes = beat.getVoice()->getNotes();
                        bool anyFade = false, anyTap = false, anySlap = false, anyPop = false;
                        const EffectTremoloBar* anyBar = nullptr;

                        for (auto& n : notes)
                        {
                            auto& e = n->getEffect();
                            anyFade = anyFade || e.isFadeIn();
                            anyTap = anyTap || e.isTapping();
                            anySlap = anySlap || e.isSlapping();
                            anyPop = anyPop || e.isPopping();

                            if (e.getTremoloBar() != nullptr)
                                anyBar = e.getTremoloBar().get();
                        }

                        for (auto& n : notes)
                        {
                            const auto& e = n->getEffect();
                            const auto& first = notes.front()->getEffect();
                            const auto& beatWide = version == 3 ? first : e;

                            juce::String nl;
                            nl << "      note s" << n->getString() << " f" << n->getFret() << " tied " << (int) n->isTied()
                               << " dead " << (int) e.isDeadNote() << " slide " << (int) e.isSlide() << " hammer " << (int) e.isHammer()
                               << " ghost " << (int) e.isGhostNote() << " ring " << (int) e.isLetRing()
                               << " vibrato " << (int) beatWide.isVibrato();

                            if (version == 3)
                            {
                                nl << " fade " << (int) first.isFadeIn() << " tap " << (int) first.isTapping() << " slap "
                                   << (int) first.isSlapping() << " pop " << (int) first.isPopping()
                                   << " bar " << (int) (first.getTremoloBar() != nullptr);

                                if (auto& h = first.getHarmonic())
                                    nl << " harmonic " << (h->getType() == EffectHarmonic::natural ? "natural" : "artificial");
                            }
                            else
                            {
                                nl << " fade " << (int) anyFade << " tap " << (int) anyTap << " slap " << (int) anySlap << " pop " << (int) anyPop;

                                if (anyBar != nullptr)
                                    nl << " bar " << points (*anyBar);

                                nl << " accent " << (int) e.isAccentuatedNote() << " palm " << (int) e.isPalmMute()
                                   << " staccato " << (int) e.isStaccato();

                                if (auto& tr = e.getTrill())
                                    nl << " trill " << tr->getFret() << "/" << tr->getDuration().getValue();

                                if (auto& tp = e.getTremoloPicking())
                                    nl << " picking " << tp->getDuration().getValue();

                                if (auto& h = e.getHarmonic())
                                    nl << " harmonic " << (version == 5 ? juce::String ("any") : juce::String (h->getType()));
                            }

                            if (version == 5)
                                nl << " heavy " << (int) e.isHeavyAccentuatedNote();

                            if (e.hasBend())
                                nl << " bend " << points (*e.getBend());

                            if (auto& g = e.getGrace())
                                nl << " grace " << g->getFret() << "/" << g->getDuration() << "/" << g->getDynamic() << "/"
                                   << g->getTransition() << "/" << (int) g->isDead() << "/" << (int) (version == 5 && g->isOnBeat());

                            out.add (nl);
                        }
                    }
                }
            }

            return out;
        }

        void expectSameLines (const juce::StringArray& expected, const juce::StringArray& actual)
        {
            ASSERT_EQ (expected.size(), actual.size());

            int shown = 0;

            for (int i = 0; i < expected.size() && shown < 10; ++i)
            {
                if (expected[i] != actual[i])
                {
                    ADD_FAILURE() << "line " << i << "\n  wrote: " << expected[i] << "\n  read:  " << actual[i];
                    ++shown;
                }
            }
        }
    }

    TEST (GTPRoundTrip, EveryVersionReadsBackWhatItCarries)
    {
        GpFixture fx;
        GpSongFixture builder (*fx.factory);
        auto song = builder.build();

        for (int version : { 5, 4, 3 })
        {
            SCOPED_TRACE ("GP" + juce::String (version));
            const auto bytes = fx.write (version, *song);
            EXPECT_TRUE (song->getChannelInfos().empty()) << "the write empties the song's channel list";

            auto read = fx.read (version, bytes);
            expectSameLines (describe (*song, version, *fx.factory), describe (*read, version, *fx.factory));

            const auto again = fx.write (version, *read);
            size_t firstDifference = 0;

            while (firstDifference < juce::jmin (again.getSize(), bytes.getSize()) && again[firstDifference] == bytes[firstDifference])
                ++firstDifference;

            EXPECT_TRUE (again == bytes) << "a rewrite gives the same bytes; first difference at " << firstDifference
                                         << " of " << bytes.getSize() << " / " << again.getSize();
        }
    }

    TEST (GTPRoundTrip, TwelveMelodicTracksKeepProgramsAndVolumes)
    {
        GpFixture fx;
        GpSongFixture builder (*fx.factory);
        auto song = builder.build (true);

        const auto bytes = fx.write (5, *song);
        auto read = fx.read (5, bytes);
        ASSERT_EQ (read->countScoreTracks(), 12);
        std::set<juce::String> channels;

        for (int t = 0; t < 12; ++t)
        {
            auto& track = trackOf (*read, t);
            auto info = track.createChannelInfo (*fx.factory);
            EXPECT_EQ (track.getProgram(), t * 3 + 1) << t;
            EXPECT_EQ (info->volume, 127 - 8 * t) << t;
            ASSERT_FALSE (track.getChannelParams().empty()) << t;
            channels.insert (track.getChannelParams()[0]->getValue());
        }

        EXPECT_EQ (channels.size(), 12u) << "no two melodic tracks share a channel";
        EXPECT_EQ (channels.count ("9"), 0u);
        EXPECT_EQ (channels.count ("25"), 0u);
    }

    TEST (GTPRoundTrip, Gp3KeepsLatin1Texts)
    {
        GpFixture fx;
        GpSongFixture builder (*fx.factory);
        auto song = builder.build();
        song->setName (juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));

        const auto bytes = fx.write (3, *song);
        const juce::uint8 expected[] = { 5, 0, 0, 0, 4, 'C', 'a', 'f', 0xe9 };
        EXPECT_EQ (std::memcmp (static_cast<const juce::uint8*> (bytes.getData()) + 31, expected, sizeof (expected)), 0);
        EXPECT_EQ (fx.read (3, bytes)->getName(), song->getName());
    }
}
