#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace cmn
{
    class MultiBandEQ;
}

namespace pvl
{
    class Song;
    class AudioTrackData;
    class ScoreTrack;
    class CountDownTrack;
    class MetronomeTrack;
    class VornTrack;
    class PHostTrack;
    class MovieTrack;
    class AudioTrack;
    class MasterTrack;
    class FxSet;
    class GSarnset;
    class ChannelInfo;
    class MeasureHeader;
    class Measure;
    class Beat;
    class Voice;
    class Note;
    class Duration;
    class DivisionType;
    class NoteEffect;
    class EffectBend;
    class EffectTremoloBar;
    class EffectGrace;
    class EffectHarmonic;
    class EffectTrill;
    class EffectTremoloPicking;
    class Marker;
    class Scale;
    class Stroke;
    class ScoreText;
    class Tempo;
    class TimeSignature;
    class Chord;
    class Lyric;
    class InstrString;
    class ChannelInfoParam;

    /** Creates every object of the score model.

        Model objects are made only here, so that the layout side can substitute its own
        implementation classes by overriding the creation of each kind. This class creates the
        plain model classes with their defaults; creation fails only when memory runs out.
    */
    class SongFactory
    {
    public:
        SongFactory() = default;
        virtual ~SongFactory() = default;

        //==============================================================================
        /** A new, empty song made with this factory. */
        virtual std::shared_ptr<Song> createSong();

        /** New, empty backing-audio data. */
        virtual std::shared_ptr<AudioTrackData> createAudioTrackData();

        /** A new ten-band equaliser for backing audio, made through the installed
            ModelDspHook; empty while no hook is installed. */
        virtual std::shared_ptr<cmn::MultiBandEQ> createEqualizer();

        /** A new score track with its defaults and row heights; it belongs to no song yet. */
        virtual std::shared_ptr<ScoreTrack> createScoreTrack();

        /** New special tracks of each kind, reset to their defaults (and to the settings where
            the kind reads them), with their row heights; they belong to no song yet. */
        virtual std::shared_ptr<CountDownTrack> createCountInTrack();
        virtual std::shared_ptr<MetronomeTrack> createMetronomeTrack();
        virtual std::shared_ptr<VornTrack> createVornTrack();
        virtual std::shared_ptr<PHostTrack> createPluginHostTrack();
        virtual std::shared_ptr<MovieTrack> createMovieTrack();
        virtual std::shared_ptr<AudioTrack> createAudioTrack();
        virtual std::shared_ptr<MasterTrack> createMasterTrack();

        /** A new Vorn preset attachment with the given id (0 asks for a new random id). */
        virtual std::shared_ptr<FxSet> createFxSet (juce::uint64 id);

        /** A new, empty plug-in set. */
        virtual std::shared_ptr<GSarnset> createPluginSet();

        /** A new channel description with its reset values. */
        virtual std::shared_ptr<ChannelInfo> createChannelInfo();

        //==============================================================================
        /** A new measure header (4/4 at 120, starting at tick 960). */
        virtual std::shared_ptr<MeasureHeader> createMeasureHeader();

        /** A new measure of the given header. */
        virtual std::shared_ptr<Measure> createMeasure (std::shared_ptr<MeasureHeader> header);

        /** A new beat with one empty voice and a default stroke. */
        virtual std::shared_ptr<Beat> createBeat();

        /** A new, empty voice with the given index. */
        virtual std::shared_ptr<Voice> createVoice (int index);

        /** A new note with an empty effect. */
        virtual std::shared_ptr<Note> createNote();

        /** A new plain quarter. */
        virtual std::shared_ptr<Duration> createDuration();

        /** A new normal 1:1 division. */
        virtual std::shared_ptr<DivisionType> createDivisionType();

        //==============================================================================
        virtual std::shared_ptr<NoteEffect> createNoteEffect();
        virtual std::shared_ptr<EffectBend> createEffectBend();
        virtual std::shared_ptr<EffectTremoloBar> createEffectTremoloBar();
        virtual std::shared_ptr<EffectGrace> createEffectGrace();
        virtual std::shared_ptr<EffectHarmonic> createEffectHarmonic();
        virtual std::shared_ptr<EffectTrill> createEffectTrill();
        virtual std::shared_ptr<EffectTremoloPicking> createEffectTremoloPicking();

        //==============================================================================
        virtual std::shared_ptr<Marker> createMarker();
        virtual std::shared_ptr<Scale> createScale();
        virtual std::shared_ptr<Stroke> createStroke();

        /** A new beat text holding the given string. */
        virtual std::shared_ptr<ScoreText> createScoreText (const juce::String& text);

        /** A new tempo; a value of 0 keeps the default 120. */
        virtual std::shared_ptr<Tempo> createTempo (int value = 0);

        /** A new time signature; a numerator or denominator note value of 0 keeps the default 4/4. */
        virtual std::shared_ptr<TimeSignature> createTimeSignature (int numerator = 0, int denominatorValue = 0);

        //==============================================================================
        /** A new chord diagram for the given number of strings, every string not played. */
        virtual std::shared_ptr<Chord> createChord (int numStrings);
        virtual std::shared_ptr<Lyric> createLyric();
        virtual std::shared_ptr<InstrString> createInstrString();
        virtual std::shared_ptr<ChannelInfoParam> createChannelInfoParam();

    protected:
        /** Makes an object that holds a part of its own (a note its effect) with the part in
            the same allocation, just before the object: walking the model then finds both on
            neighbouring cache lines instead of on two heap blocks. The object is constructed by
            calling construct with the part's pointer, which does not own the part: the part
            lives exactly as long as the object. */
        template <typename Object, typename Part, typename Construct>
        static std::shared_ptr<Object> makeWithPart (Construct&& construct)
        {
            struct Block
            {
                explicit Block (Construct& c) : object (c (std::shared_ptr<Part> (std::shared_ptr<Part>(), &part))) {}

                Part part;
                Object object;
            };

            auto block = std::make_shared<Block> (construct);
            return std::shared_ptr<Object> (block, &block->object);
        }

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongFactory)
    };
}
