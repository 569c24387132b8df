#include "score/model/SongFactory.h"
#include "score/model/AudioTrack.h"
#include "score/model/AudioTrackData.h"
#include "score/model/ChannelInfo.h"
#include "score/model/CountDownTrack.h"
#include "score/model/FxSet.h"
#include "score/model/GSarnset.h"
#include "score/model/MasterTrack.h"
#include "score/model/MetronomeTrack.h"
#include "score/model/ModelDspHook.h"
#include "score/model/MovieTrack.h"
#include "score/model/PHostTrack.h"
#include "score/model/VornTrack.h"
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
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/Scale.h"
#include "score/model/ScoreText.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Stroke.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "score/model/Voice.h"

namespace pvl
{
    std::shared_ptr<Song> SongFactory::createSong()
    {
        return std::make_shared<Song> (*this);
    }

    std::shared_ptr<AudioTrackData> SongFactory::createAudioTrackData()
    {
        return std::make_shared<AudioTrackData>();
    }

    std::shared_ptr<cmn::MultiBandEQ> SongFactory::createEqualizer()
    {
        auto* hook = ModelDspHook::get();
        return hook != nullptr ? hook->createEqualizer() : nullptr;
    }

    std::shared_ptr<ScoreTrack> SongFactory::createScoreTrack()
    {
        auto track = std::make_shared<ScoreTrack> (createLyric());
        track->resetToDefaults();
        track->updateRowHeights();
        return track;
    }

    namespace
    {
        template <typename TrackKind>
        std::shared_ptr<TrackKind> prepare (std::shared_ptr<TrackKind> track)
        {
            track->resetToDefaults();
            track->updateRowHeights();
            return track;
        }
    }

    std::shared_ptr<CountDownTrack> SongFactory::createCountInTrack()     { return prepare (std::make_shared<CountDownTrack> (*this)); }
    std::shared_ptr<MetronomeTrack> SongFactory::createMetronomeTrack()   { return prepare (std::make_shared<MetronomeTrack> (*this)); }
    std::shared_ptr<VornTrack> SongFactory::createVornTrack()             { return prepare (std::make_shared<VornTrack>()); }
    std::shared_ptr<PHostTrack> SongFactory::createPluginHostTrack()      { return prepare (std::make_shared<PHostTrack>()); }
    std::shared_ptr<MovieTrack> SongFactory::createMovieTrack()           { return prepare (std::make_shared<MovieTrack>()); }
    std::shared_ptr<AudioTrack> SongFactory::createAudioTrack()           { return prepare (std::make_shared<AudioTrack>()); }
    std::shared_ptr<MasterTrack> SongFactory::createMasterTrack()         { return prepare (std::make_shared<MasterTrack>()); }

    std::shared_ptr<FxSet> SongFactory::createFxSet (juce::uint64 id)     { return std::make_shared<FxSet> (id); }
    std::shared_ptr<GSarnset> SongFactory::createPluginSet()              { return std::make_shared<GSarnset>(); }
    std::shared_ptr<ChannelInfo> SongFactory::createChannelInfo()         { return std::make_shared<ChannelInfo>(); }

    //==============================================================================
    std::shared_ptr<MeasureHeader> SongFactory::createMeasureHeader()
    {
        return std::make_shared<MeasureHeader> (createTimeSignature(), createTempo());
    }

    std::shared_ptr<Measure> SongFactory::createMeasure (std::shared_ptr<MeasureHeader> header)
    {
        return std::make_shared<Measure> (std::move (header));
    }

    std::shared_ptr<Beat> SongFactory::createBeat()
    {
        return std::make_shared<Beat> (createVoice (0));
    }

    std::shared_ptr<Voice> SongFactory::createVoice (int index)
    {
        return std::make_shared<Voice> (index);
    }

    std::shared_ptr<Note> SongFactory::createNote()
    {
        return makeWithPart<Note, NoteEffect> ([] (std::shared_ptr<NoteEffect> effect) { return Note (std::move (effect)); });
    }

    std::shared_ptr<Duration> SongFactory::createDuration()
    {
        return std::make_shared<Duration>();
    }

    std::shared_ptr<DivisionType> SongFactory::createDivisionType()
    {
        return std::make_shared<DivisionType>();
    }

    //==============================================================================
    std::shared_ptr<NoteEffect> SongFactory::createNoteEffect()                   { return std::make_shared<NoteEffect>(); }
    std::shared_ptr<EffectBend> SongFactory::createEffectBend()                   { return std::make_shared<EffectBend>(); }
    std::shared_ptr<EffectTremoloBar> SongFactory::createEffectTremoloBar()       { return std::make_shared<EffectTremoloBar>(); }
    std::shared_ptr<EffectGrace> SongFactory::createEffectGrace()                 { return std::make_shared<EffectGrace>(); }
    std::shared_ptr<EffectHarmonic> SongFactory::createEffectHarmonic()           { return std::make_shared<EffectHarmonic>(); }
    std::shared_ptr<EffectTrill> SongFactory::createEffectTrill()                 { return std::make_shared<EffectTrill>(); }
    std::shared_ptr<EffectTremoloPicking> SongFactory::createEffectTremoloPicking() { return std::make_shared<EffectTremoloPicking>(); }

    //==============================================================================
    std::shared_ptr<Marker> SongFactory::createMarker()     { return std::make_shared<Marker>(); }
    std::shared_ptr<Scale> SongFactory::createScale()       { return std::make_shared<Scale>(); }
    std::shared_ptr<Stroke> SongFactory::createStroke()     { return std::make_shared<Stroke>(); }

    std::shared_ptr<ScoreText> SongFactory::createScoreText (const juce::String& text)
    {
        return std::make_shared<ScoreText> (text);
    }

    std::shared_ptr<Tempo> SongFactory::createTempo (int value)
    {
        auto tempo = std::make_shared<Tempo>();

        if (value != 0)
            tempo->setValue (value);

        return tempo;
    }

    std::shared_ptr<TimeSignature> SongFactory::createTimeSignature (int numerator, int denominatorValue)
    {
        auto timeSignature = std::make_shared<TimeSignature>();

        if (numerator != 0)
            timeSignature->setNumerator (numerator);

        if (denominatorValue != 0)
            timeSignature->getDenominator().setValue (denominatorValue);

        return timeSignature;
    }

    //==============================================================================
    std::shared_ptr<Chord> SongFactory::createChord (int numStrings)
    {
        return std::make_shared<Chord> (numStrings);
    }

    std::shared_ptr<Lyric> SongFactory::createLyric()                       { return std::make_shared<Lyric>(); }
    std::shared_ptr<InstrString> SongFactory::createInstrString()           { return std::make_shared<InstrString>(); }
    std::shared_ptr<ChannelInfoParam> SongFactory::createChannelInfoParam() { return std::make_shared<ChannelInfoParam>(); }
}
